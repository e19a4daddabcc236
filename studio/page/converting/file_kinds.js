// What a file that cannot be a frame is, told from its first bytes, so a refusal names it
// ("a PNG picture", "a video") instead of only saying what it lacks. The kinds and their names
// are scrpack's (tools/scrpack/input_kinds.cpp).

const ascii = (bytes, at, text) =>
  bytes.length >= at + text.length && [...text].every((c, i) => bytes[at + i] === c.charCodeAt(0));
const startsWith = (bytes, values) => bytes.length >= values.length && values.every((v, i) => bytes[i] === v);

// ISO base media files share one box layout; their brand says picture or video.
function isoMediaKind(bytes) {
  if (!ascii(bytes, 4, 'ftyp')) return null;
  const brand = String.fromCharCode(...bytes.slice(8, 12));
  if (/^avi[fs]$/.test(brand)) return { kind: 'picture', name: 'an AVIF picture' };
  if (/^(heic|heix|heim|heis|mif1|msf1)$/.test(brand)) return { kind: 'picture', name: 'a HEIC picture' };
  if (brand === 'qt  ') return { kind: 'video', name: 'a video (QuickTime)' };
  if (/^3g/.test(brand)) return { kind: 'video', name: 'a video (3GP)' };
  return { kind: 'video', name: 'a video (MP4)' };
}

// Text: no NUL and no control bytes but the usual white space, in the first 4 KB.
function isText(bytes) {
  const head = bytes.subarray(0, 4096);
  for (const b of head) if (b === 0 || (b < 0x20 && b !== 9 && b !== 10 && b !== 13 && b !== 12)) return false;
  return true;
}

// An SVG picture is text with an svg element near its start, after any XML prologue.
const isSvg = (bytes) => /<svg[\s>]/.test(new TextDecoder().decode(bytes.subarray(0, 4096)));

const signatures = [
  [(b) => startsWith(b, [0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]), 'picture', 'a PNG picture'],
  [(b) => ascii(b, 0, 'GIF87a') || ascii(b, 0, 'GIF89a'), 'picture', 'a GIF picture'],
  [(b) => ascii(b, 0, 'RIFF') && ascii(b, 8, 'WEBP'), 'picture', 'a WebP picture'],
  [(b) => ascii(b, 0, 'BM') && b.length >= 26, 'picture', 'a BMP picture'],
  [(b) => startsWith(b, [0x49, 0x49, 0x2A, 0x00]) || startsWith(b, [0x4D, 0x4D, 0x00, 0x2A]), 'picture', 'a TIFF picture'],
  // JPEG XL: a bare codestream, or the ISO box container whose first box is 'JXL '.
  [(b) => startsWith(b, [0xFF, 0x0A]) || ascii(b, 4, 'JXL '), 'picture', 'a JPEG XL picture'],
  [(b) => startsWith(b, [0x1A, 0x45, 0xDF, 0xA3]), 'video', 'a video (WebM or Matroska)'],
  [(b) => ascii(b, 0, 'RIFF') && ascii(b, 8, 'AVI '), 'video', 'a video (AVI)'],
  [(b) => startsWith(b, [0x00, 0x00, 0x01, 0xBA]) || startsWith(b, [0x00, 0x00, 0x01, 0xB3]), 'video', 'a video (MPEG)'],
  [(b) => ascii(b, 0, 'MZ'), 'program', 'a Windows program'],
  [(b) => ascii(b, 0, '%PDF'), 'document', 'a PDF document'],
  [(b) => startsWith(b, [0x50, 0x4B, 0x03, 0x04]), 'archive', 'a ZIP archive'],
];

const advice = {
  picture: 'this browser cannot decode it to make a frame; save it as JPEG first',
  video: 'take its frames out as JPEG pictures first',
  program: 'to look inside a saver, use "Open a saver"',
};

// { kind, name } of bytes that are not a JPEG: empty, picture, video, program, document,
// archive, text or other.
export function identify(bytes) {
  if (bytes.length === 0) return { kind: 'empty', name: 'an empty file' };
  const media = isoMediaKind(bytes);
  if (media) return media;
  for (const [test, kind, name] of signatures) if (test(bytes)) return { kind, name };
  if (isText(bytes)) return isSvg(bytes) ? { kind: 'picture', name: 'an SVG picture' } : { kind: 'text', name: 'a text file' };
  return { kind: 'other', name: null };
}

// The refusal of a file whose JPEG check failed with `problem` (scrpack's own words).
export function refusal(bytes, problem) {
  if (bytes.length >= 2 && bytes[0] === 0xFF && bytes[1] === 0xD8)
    return 'a JPEG the player cannot show: ' + problem;
  const { kind, name } = identify(bytes);
  if (!name) return 'not a JPEG picture: ' + problem;
  return advice[kind] ? name + ', not a JPEG: ' + advice[kind] : name + ', not a JPEG picture';
}
