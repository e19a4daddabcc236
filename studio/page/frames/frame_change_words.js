// What a change to the frames is called on the Undo and Redo buttons ("Undo remove all") and
// what the live region says of it ("Moved frame 3 to 4."), once and briefly. Files added, frames
// fitted or made one size and durations are spoken by their own parts of the page, which say
// more (what was refused, the sizes, the show's length).
import { announce } from '../common/announcements.js';
import { plural } from '../common/wording.js';

// "frame 2", "frames 1 to 3", "frames 1, 4 and 5", "all 3 frames".
export function framesText(indices, count) {
  const n = indices.map((i) => i + 1);
  if (n.length === 1) return 'frame ' + n[0];
  if (n.length === count) return 'all ' + count + ' frames';
  if (n[n.length - 1] - n[0] === n.length - 1) return 'frames ' + n[0] + ' to ' + n[n.length - 1];
  return 'frames ' + n.slice(0, -1).join(', ') + ' and ' + n[n.length - 1];
}

export function changeName(change) {
  switch (change.action) {
    case 'add': return 'add ' + plural(change.count, 'frame', 'frames');
    case 'move': return 'move frame ' + (change.from + 1) + ' to ' + (change.to + 1);
    case 'remove': return 'remove frame ' + (change.index + 1);
    case 'remove-all': return 'remove all';
    case 'sort': return 'sort by name';
    case 'duration': return 'duration of ' + framesText(change.indices, change.count);
    case 'fit': return 'fit to ' + change.size;
    case 'one-size': return 'make one size';
    case 'replace': return 'replace by ' + change.name;
    default: return 'change';
  }
}

export function spokenText(change) {
  switch (change.action) {
    case 'move': return 'Moved frame ' + (change.from + 1) + ' to ' + (change.to + 1) + '.';
    case 'remove': return 'Removed frame ' + (change.index + 1) + '.';
    case 'remove-all':
      return change.count === 0 ? '' : 'Removed ' + plural(change.count, 'frame', 'frames') + '. Ctrl+Z brings ' +
        (change.count === 1 ? 'it' : 'them') + ' back.';
    case 'sort': return 'Sorted ' + plural(change.count, 'frame', 'frames') + ' by name.';
    default: return '';
  }
}

// "Undid remove all; 30 frames now."
export function undoneText(verb, change, frameCount) {
  return verb + ' ' + changeName(change) + '; ' + (frameCount ? plural(frameCount, 'frame', 'frames') : 'no frames') + ' now.';
}

// Speaks each change the list reports that no other part speaks.
export function speakChanges(list) {
  list.addEventListener('change', (e) => {
    const text = e.detail ? spokenText(e.detail) : '';
    if (text) announce(text);
  });
}
