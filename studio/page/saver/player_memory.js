// The memory the player needs for the frames, and whether each player has it. The player
// decodes every frame to 4 bytes a pixel before the show, and its loader stops with "This scr
// file is corrupt!" when the frames do not fit the memory the process has left.

const MB = 1024 * 1024, GB = 1024 * MB;
// What the process itself takes: its code and the system's libraries, the screen's buffers,
// scaled copies of frames, and the margin the loader keeps free for decoding.
const kProcessUse = 200 * MB;
// The 32-bit player is large-address-aware: 4 GB of address space on 64-bit Windows, 2 GB
// on 32-bit Windows.
export const kOn32BitWindows = 2 * GB - kProcessUse;
export const kOn64BitWindows = 4 * GB - kProcessUse;
// The 64-bit player is bound only by the computer's free memory (physical memory and page
// file). A computer with 8 GB often has about 4 GB free; past that, many have not.
export const kOftenFree = 4 * GB;

export const amount = (bytes) => bytes >= GB ? (bytes / GB).toFixed(1) + ' GB' :
  (bytes / MB).toLocaleString('en', bytes < MB ? { maximumSignificantDigits: 2 } : { maximumFractionDigits: 1 }) + ' MB';

function player32(bytes) {
  if (bytes <= kOn32BitWindows)
    return { fits: true, text: 'fits (it has about ' + amount(kOn32BitWindows) + ' on 32-bit Windows, ' +
      amount(kOn64BitWindows) + ' on 64-bit Windows)' };
  if (bytes <= kOn64BitWindows)
    return { fits: false, text: 'fits on 64-bit Windows only (it has about ' + amount(kOn64BitWindows) +
      ' there, ' + amount(kOn32BitWindows) + ' on 32-bit Windows)' };
  return { fits: false, text: 'too much (it has at most about ' + amount(kOn64BitWindows) + ', on 64-bit Windows)' };
}

function player64(bytes) {
  if (bytes <= kOftenFree)
    return { fits: true, text: 'fits where the computer has ' + amount(bytes) + ' of memory free' };
  return { fits: false, text: 'fits only where the computer has ' + amount(bytes) +
    ' of memory free, more than many computers have' };
}

// Bytes the frames take when played: width x height x 4 each.
export function of(frames) { return frames.reduce((sum, f) => sum + f.width * f.height * 4, 0); }

export function verdict(bytes, bits) { return bits === 32 ? player32(bytes) : player64(bytes); }

// The line beside the frame count: the figure and both players' verdicts.
export function describe(bytes) {
  return 'Played, the frames need ' + amount(bytes) + ' of memory (' + bytes.toLocaleString('en') +
    ' bytes, 4 a pixel). 32-bit player: ' + player32(bytes).text + '. 64-bit player: ' + player64(bytes).text + '.';
}

// Why a download for the `bits`-bit player should be thought over, or null.
export function question(bytes, bits) {
  const need = 'These frames need ' + amount(bytes) + ' of memory when played';
  if (bits === 64) {
    return bytes <= kOftenFree ? null : need + ': the 64-bit player shows them only on a computer with that ' +
      'much memory free, more than many computers have; elsewhere it stops, saying the file is corrupt.';
  }
  if (bytes > kOn64BitWindows)
    return need + ', more than the 32-bit player can hold anywhere (at most about ' + amount(kOn64BitWindows) +
      ', on 64-bit Windows): it would stop, saying the file is corrupt.';
  if (bytes > kOn32BitWindows)
    return need + ': the 32-bit player holds them on 64-bit Windows (about ' + amount(kOn64BitWindows) +
      ') but not on 32-bit Windows (about ' + amount(kOn32BitWindows) + '), where it would stop, saying the file is corrupt.';
  return null;
}
