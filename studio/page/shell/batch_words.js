// What the live region says of the files just added: the frames that came in, the files
// refused and the frames already here, then what the converters said. Refusals for the same
// reason, and duplicates among files of one kind, make one sentence each, so that adding the
// same animation twice does not name each of its frames.
import { plural } from '../common/wording.js';

const kNamesSpoken = 3;

// "a.gif", "a.gif and b.gif", "a.gif, b.gif, c.gif and 4 more".
export function spokenNames(names) {
  if (names.length === 1) return names[0];
  if (names.length <= kNamesSpoken) return names.slice(0, -1).join(', ') + ' and ' + names[names.length - 1];
  return names.slice(0, kNamesSpoken).join(', ') + ' and ' + (names.length - kNamesSpoken) + ' more';
}

// The kind of file by the end of its name, as its author knows it: "GIF", "JPEG".
function kindOf(name) {
  const ending = /\.([a-z0-9]+)$/i.exec(name);
  return ending ? ending[1].toUpperCase().replace(/^JPG$/, 'JPEG') : 'other';
}

function groupBy(items, keyOf) {
  const groups = new Map();
  for (const item of items) {
    const key = keyOf(item);
    if (!groups.has(key)) groups.set(key, []);
    groups.get(key).push(item);
  }
  return [...groups];
}

function refusalSentence(batch, refused) {
  return batch.refused + ' of ' + plural(batch.files, 'file was', 'files were') + ' not added: ' +
    groupBy(refused, (r) => r.reason).map(([reason, alike]) => spokenNames(alike.map((r) => r.name)) + ', ' + reason)
      .join('; ') + '.';
}

// `duplicates`: [{ name, file, of }] whose first frames are still in `frames`.
function duplicateSentence(kind, duplicates, frames) {
  const files = [...new Set(duplicates.map((d) => d.file))];
  if (files.length > 1)
    return files.length + ' ' + kind + ' files are the same as frames already here (' + spokenNames(files) +
      '); they were added anyway.';
  if (duplicates.length === 1)
    return files[0] + ' is the same as frame ' + (frames.indexOf(duplicates[0].of) + 1) + '; it was added anyway.';
  return files[0] + ': ' + duplicates.length + ' of its frames are the same as frames already here; they were added anyway.';
}

// `refused`: this batch's refusals ({ name, reason }); `duplicates`: this batch's duplicates
// of frames still in `frames`.
export function spokenBatch(batch, refused, duplicates, frames) {
  // A clip makes its frames later: its note says what to do, not "Added 0 frames".
  const words = batch.added || !batch.notes.length ? ['Added ' + plural(batch.added, 'frame', 'frames') + '.'] : [];
  if (refused.length) words.push(refusalSentence(batch, refused));
  for (const [kind, alike] of groupBy(duplicates, (d) => kindOf(d.file))) words.push(duplicateSentence(kind, alike, frames));
  words.push(...batch.notes);
  return words.join(' ');
}
