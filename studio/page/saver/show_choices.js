// The author's show as the page holds it: how each frame is placed, how it moves, the order
// and the fade between frames (in ticks; 0 is a cut). Each of the first three is either left
// to the viewer's setting ('viewer') or fixed. The saver's show record numbers the choices in
// the order of these lists (common/show_choices.h).
export const kPlacements = ['viewer', 'whole', 'fill'];
export const kMotions = ['viewer', 'still', 'panzoom'];
export const kOrders = ['viewer', 'forward', 'shuffle'];

export const viewerShow = () => ({ placement: 'viewer', motion: 'viewer', order: 'viewer', fadeTicks: 0 });

// A show that leaves everything to the viewer: the saver carries no show record.
export const allViewer = (show) => !show ||
  (show.placement === 'viewer' && show.motion === 'viewer' && show.order === 'viewer' && !show.fadeTicks);

// The record's numbers: [placement, motion, order, fadeTicks].
export const recordValues = (show) =>
  [kPlacements.indexOf(show.placement), kMotions.indexOf(show.motion), kOrders.indexOf(show.order), show.fadeTicks];

// The show of a record as the core read it from a saver ({ placement, motion, order, fadeTicks }
// as numbers).
export const fromRecord = (record) => ({ placement: kPlacements[record.placement], motion: kMotions[record.motion],
  order: kOrders[record.order], fadeTicks: record.fadeTicks });

// Whether the frames move in this show with these viewer's settings: panning, or bouncing as
// Moving says.
export const moves = (show, settings) => show.motion === 'panzoom' || (show.motion === 'viewer' && settings.moving);
