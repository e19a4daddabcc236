// Still pictures made into frames: PNG, WebP, BMP, one-frame GIF, AVIF, and JPEGs the player
// cannot decode (CMYK, 12-bit, arithmetic-coded...) are decoded by the browser and encoded
// anew as baseline JPEG. A photo whose EXIF orientation turns it is turned upright the same
// way, by choice, since the player draws JPEG pixels as stored. Animations and videos are left
// to the converters made for them; a file the browser cannot decode is left to the refusal
// that names what it is.
import * as ExifOrientation from './exif_orientation.js';
import * as FileKinds from './file_kinds.js';
import { JpegEncoding } from './jpeg_encoding.js';
import * as PictureFrameCount from './picture_frame_count.js';

const kMaxSide = 32767;  // the most the player's decoder takes on a side
const types = {
  PNG: 'image/png', GIF: 'image/gif', WebP: 'image/webp', BMP: 'image/bmp',
  AVIF: 'image/avif', TIFF: 'image/tiff', HEIC: 'image/heic',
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

// The picture drawn by the browser (turned as its EXIF says) and encoded as a frame.
async function encoded(bytes, type, quality) {
  const bitmap = await createImageBitmap(new Blob([bytes], { type }));
  try {
    const { width, height } = JpegEncoding.fit(bitmap.width, bitmap.height, kMaxSide, kMaxSide);
    return await JpegEncoding.encode(bitmap, width, height, quality);
  } finally {
    bitmap.close();
  }
}

async function fromJpeg(name, bytes, facts, { quality, upright }) {
  const turned = ExifOrientation.read(bytes) !== ExifOrientation.kAsStored;
  if (!facts.problem) {
    if (!turned) return null;  // taken as it is
    if (!upright) return { frames: [{ name, bytes, origin: 'as stored, not turned upright' }] };
    try {
      return { frames: [{ name, bytes: await encoded(bytes, 'image/jpeg', quality), origin: 'turned upright' }] };
    } catch (e) {
      return { frames: [{ name, bytes, origin: 'as stored: this browser could not turn it upright' }] };
    }
  }
  if (!wholeJpeg(bytes, facts)) return null;
  let made;
  try {
    made = await encoded(upright ? bytes : ExifOrientation.asStored(bytes), 'image/jpeg', quality);
  } catch (e) {
    return null;  // the browser cannot decode it either: scrpack's reason stands
  }
  return { frames: [{ name, bytes: made, origin: 'from ' + jpegKind(facts) + (turned && upright ? ', turned upright' : '') }] };
}

async function fromPicture(name, bytes, quality) {
  const { kind, name: what } = FileKinds.identify(bytes);
  if (kind !== 'picture') return null;
  const label = (/^an? (\S+) picture$/.exec(what) || [])[1];
  const type = types[label];
  if (!type) return null;
  try {
    // More than one frame is an animation; none, a file the decoder could not read.
    if (await PictureFrameCount.count(bytes, type) !== 1) return null;
    return { frames: [{ name, bytes: await encoded(bytes, type, quality), origin: 'from ' + label }] };
  } catch (e) {
    return null;  // not decodable here: refused as what it is
  }
}

// A converter for FrameList.converters; `settings()` gives { quality, upright } as they
// are when a file comes in.
export function make(settings) {
  return async (name, bytes, facts) =>
    isJpeg(bytes) ? fromJpeg(name, bytes, facts, settings()) : fromPicture(name, bytes, settings().quality);
}
