// What the preview says when it cannot hold the pictures, and of frames larger than its screen.

const megabytes = (bytes) => Math.ceil(bytes / (1024 * 1024)).toLocaleString('en');

export function tooMuchMemory(bytes, budget, frameCount) {
  return 'Too much memory for the preview: the pictures of ' + frameCount + (frameCount === 1 ? ' frame' : ' frames') +
    ' need ' + megabytes(bytes) + ' MB at the size this screen shows them, more than the ' + megabytes(budget) +
    ' MB the preview holds. The saver is not changed; Stretch, a smaller screen or fewer frames need less.';
}

// A decode that failed while the show ran: beside what the preview held, or over its budget.
export function failure(what, budget, frames) {
  if (what.bytes !== undefined) return tooMuchMemory(what.bytes, budget, frames.length);
  const number = frames.indexOf(what.frame) + 1;
  return 'The preview stopped: the browser could not decode frame ' + number + ' (' + what.frame.name +
    ') for it, most likely too much memory for the preview' +
    (what.error && what.error.message ? ' (' + what.error.message + ')' : '') + '.';
}

// Frames are drawn at frame 1's size: larger than the window, the player shows part of each.
export function largerThanScreen(geometry, settings) {
  const g = geometry;
  if (settings.stretch || (g.frameW <= g.clientW && g.frameH <= g.clientH)) return '';
  return 'The frames are drawn at ' + g.frameW + ' x ' + g.frameH + ' pixels, larger than this ' + g.clientW +
    ' x ' + g.clientH + ' screen: the player shows ' +
    (g.moving ? 'one part of each frame at a time as it moves.' : 'the middle of each frame.') +
    ' With Stretch it shows them whole.';
}
