// The EXIF orientation of a JPEG: how a camera says its stored pixels are to be turned to
// stand upright (tag 0x0112 of the first image directory in the APP1 "Exif" segment). Browsers
// turn the picture as the tag says when they decode it, whatever createImageBitmap is asked
// (its imageOrientation 'none' turns it too); the player's decoder ignores the tag. So where the
// page must show what the player shows, it decodes a copy whose tag says "as stored".

export const kAsStored = 1;
const kTag = 0x0112;
const kShort = 3;

// Where the orientation's value lies in the bytes, with the byte order, or null.
function find(bytes) {
  if (bytes.length < 4 || bytes[0] !== 0xFF || bytes[1] !== 0xD8) return null;
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let at = 2;
  // The marker segments before the image data; EXIF comes among the first of them.
  while (at + 4 <= bytes.length && bytes[at] === 0xFF) {
    const marker = bytes[at + 1];
    if (marker === 0xDA || marker === 0xD9) return null;  // image data or the end: no EXIF
    const length = view.getUint16(at + 2);
    if (length < 2 || at + 2 + length > bytes.length) return null;
    if (marker === 0xE1 && length >= 8 + 8 &&
        String.fromCharCode(...bytes.subarray(at + 4, at + 10)) === 'Exif\0\0') {
      return findInTiff(view, at + 10, at + 2 + length);
    }
    at += 2 + length;
  }
  return null;
}

// The TIFF structure that the EXIF segment holds: byte order, 42, the first directory.
function findInTiff(view, tiff, end) {
  const order = view.getUint16(tiff);
  if (order !== 0x4949 && order !== 0x4D4D) return null;
  const little = order === 0x4949;
  if (view.getUint16(tiff + 2, little) !== 42) return null;
  const directory = tiff + view.getUint32(tiff + 4, little);
  if (directory + 2 > end) return null;
  const entries = view.getUint16(directory, little);
  for (let i = 0; i < entries; i++) {
    const entry = directory + 2 + i * 12;
    if (entry + 12 > end) return null;
    if (view.getUint16(entry, little) !== kTag) continue;
    if (view.getUint16(entry + 2, little) !== kShort || view.getUint32(entry + 4, little) !== 1) return null;
    return { at: entry + 8, little, value: view.getUint16(entry + 8, little) };
  }
  return null;
}

// 1 to 8; 1 (as stored) when the bytes carry no orientation or one out of range.
export function read(bytes) {
  const found = find(bytes);
  return found && found.value >= 1 && found.value <= 8 ? found.value : kAsStored;
}

// The bytes whose pixels any browser draws as stored: a copy with the tag set to 1 when
// it says otherwise, else the bytes themselves.
export function asStored(bytes) {
  const found = find(bytes);
  if (!found || found.value === kAsStored) return bytes;
  const copy = bytes.slice();
  new DataView(copy.buffer, copy.byteOffset, copy.byteLength).setUint16(found.at, kAsStored, found.little);
  return copy;
}
