// Still pictures made into frames: PNG, WebP, BMP, one-frame GIF, AVIF, JPEG XL (where the
// browser decodes it), SVG, and JPEGs the player cannot decode (CMYK, 12-bit,
// arithmetic-coded...) are decoded by the browser and encoded anew as baseline JPEG. A photo
// whose EXIF orientation turns it is turned upright the same way, by choice, since the player
// draws JPEG pixels as stored. A picture with a side longer than the player takes is fitted to
// the screen chosen under "Fit to a screen", or refused before it is encoded. Animations and
// videos are left to the converters made for them; a file the browser cannot decode is left to
// the refusal that names what it is.
import * as ExifOrientation from './exif_orientation.js';
import * as FileKinds from './file_kinds.js';
import * as PictureFrameCount from './picture_frame_count.js';
import * as PictureWorker from './picture_worker.js';
import * as SvgPictures from './svg_pictures.js';

const types = {
  PNG: 'image/png', GIF: 'image/gif', WebP: 'image/webp', BMP: 'image/bmp',
  AVIF: 'image/avif', TIFF: 'image/tiff', HEIC: 'image/heic', 'JPEG XL': 'image/jxl',
};

const isJpeg = (bytes) => bytes.length >= 2 && bytes[0] === 0xFF && bytes[1] === 0xD8;

// A JPEG whose frame header was read and that ends with its end-of-image marker: one the
// player lacks a decoder for, not one cut short, which a browser would draw half grey.
function wholeJpeg(bytes, facts) {
  let end = bytes.length;
  while (end > 0 && bytes[end - 1] === 0) --end;  // some writers pad with zeros
  return facts.width > 0 && facts.height > 0 && end >= 2 && bytes[end - 2] === 0xFF && bytes[end - 1] === 0xD9;
}

// "CMYK JPEG", "12-bit JPEG", "arithmetic-coded JPEG": what the player cannot take.
function jpegKind(facts) {
  if (facts.components !== 1 && facts.components !== 3) return facts.components === 4 ? 'CMYK JPEG' : 'JPEG';
  const bits = /(\d+)-bit samples/.exec(facts.problem);
  if (bits) return bits[1] + '-bit JPEG';
  if (!['baseline', 'extended', 'progressive'].includes(facts.coding)) return facts.coding + ' JPEG';
  return 'JPEG';
}

// A picture with a side longer than the player takes, not encoded: its kind, size and what
// makes it a frame.
const tooLargeReason = (label, { width, height }, maxSide) =>
  (/^[aeiou]/i.test(label) ? 'an ' : 'a ') + label + ' picture of ' + width + ' x ' + height +
  ' pixels, more than the player\'s ' + maxSide + ' a side: choose a screen under "Fit to a screen" to fit it as it comes in';

const fittedTo = (made, settings) =>
  made.fitted ? ', fitted to ' + settings.fit.width + ' x ' + settings.fit.height : '';

// The picture drawn by the browser (turned as its EXIF says) and encoded as a frame, in
// the picture worker: { bytes, fitted } or { tooLarge }.
const encoded = (bytes, type, settings) => PictureWorker.encode(bytes, type,
  { fitIfTooLarge: settings.fit, maxSide: settings.maxSide, quality: settings.quality });

async function fromJpeg(name, bytes, facts, settings) {
  const turned = ExifOrientation.read(bytes) !== ExifOrientation.kAsStored;
  if (!facts.problem) {
    if (!turned) return null;  // taken as it is
    if (!settings.upright) return { frames: [{ name, bytes, origin: 'as stored, not turned upright' }] };
    try {
      return { frames: [{ name, bytes: (await encoded(bytes, 'image/jpeg', settings)).bytes, origin: 'turned upright' }] };
    } catch (e) {
      return { frames: [{ name, bytes, origin: 'as stored: this browser could not turn it upright' }] };
    }
  }
  if (!wholeJpeg(bytes, facts)) return null;
  let made;
  try {
    made = await encoded(settings.upright ? bytes : ExifOrientation.asStored(bytes), 'image/jpeg', settings);
  } catch (e) {
    return null;  // the browser cannot decode it either: scrpack's reason stands
  }
  if (made.tooLarge) return { reason: tooLargeReason(jpegKind(facts), made.tooLarge, settings.maxSide) };
  const from = 'from ' + jpegKind(facts) + (turned && settings.upright ? ', turned upright' : '');
  return { frames: [{ name, bytes: made.bytes, origin: from + fittedTo(made, settings) }] };
}

// The box an SVG picture is drawn to fill: the screen chosen, else this screen's pixels.
const svgBox = (settings) => settings.fit || {
  width: Math.round(screen.width * (window.devicePixelRatio || 1)),
  height: Math.round(screen.height * (window.devicePixelRatio || 1)),
};

async function fromPicture(name, bytes, settings) {
  const { kind, name: what } = FileKinds.identify(bytes);
  if (kind !== 'picture') return null;
  const label = (/^an? (.+) picture$/.exec(what) || [])[1];
  if (label === 'SVG') {
    const made = await SvgPictures.frame(bytes, svgBox(settings), settings.maxSide, settings.quality);
    return made && { frames: [{ name, bytes: made.bytes, origin: 'from SVG, drawn at ' + made.width + ' x ' + made.height }] };
  }
  const type = types[label];
  if (!type) return null;
  let made;
  try {
    // More than one frame is an animation; none, a file the decoder could not read.
    if (await PictureFrameCount.count(bytes, type) !== 1) return null;
    made = await encoded(bytes, type, settings);
  } catch (e) {
    return null;  // not decodable here: refused as what it is
  }
  if (made.tooLarge) return { reason: tooLargeReason(label, made.tooLarge, settings.maxSide) };
  return { frames: [{ name, bytes: made.bytes, origin: 'from ' + label + fittedTo(made, settings) }] };
}

// A converter for FrameList.converters; `settings()` gives { quality, upright, fit, maxSide }
// as they are when a file comes in (fit: the screen chosen, or null).
export function make(settings) {
  return async (name, bytes, facts) =>
    isJpeg(bytes) ? fromJpeg(name, bytes, facts, settings()) : fromPicture(name, bytes, settings());
}
