// How many frames a picture file holds: one for a still picture, more for an animated GIF,
// WebP or PNG. The browser's ImageDecoder counts them where it has one; elsewhere the file's
// own structure is read. (A one-frame GIF is "animated" to some browsers, so only the count
// tells.)

const ascii = (bytes, at, text) =>
  bytes.length >= at + text.length && [...text].every((c, i) => bytes[at + i] === c.charCodeAt(0));

// GIF: its image descriptors, walked past the colour tables and data sub-blocks.
function gifFrames(bytes) {
  const tableSize = (flags) => (flags & 0x80 ? 3 << ((flags & 7) + 1) : 0);
  const skipBlocks = (at) => {
    while (at < bytes.length && bytes[at] !== 0) at += bytes[at] + 1;
    return at + 1;
  };
  let at = 13 + tableSize(bytes[10]);
  let frames = 0;
  while (at < bytes.length) {
    const block = bytes[at];
    if (block === 0x2C) {
      frames++;
      at = skipBlocks(at + 10 + tableSize(bytes[at + 9]) + 1);  // + the LZW code size
    } else if (block === 0x21) {
      at = skipBlocks(at + 2);
    } else {
      break;  // the trailer, or bytes that are not GIF blocks
    }
  }
  return frames;
}

// PNG: the animation control chunk's frame count, when it comes before the image data.
function pngFrames(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  for (let at = 8; at + 12 <= bytes.length; at += 12 + view.getUint32(at)) {
    if (ascii(bytes, at + 4, 'acTL')) return view.getUint32(at + 8);
    if (ascii(bytes, at + 4, 'IDAT')) return 1;
  }
  return 1;
}

// WebP: its animation frame chunks, or one picture.
function webpFrames(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let frames = 0;
  for (let at = 12; at + 8 <= bytes.length; at += 8 + view.getUint32(at + 4, true) + (view.getUint32(at + 4, true) & 1))
    if (ascii(bytes, at, 'ANMF')) frames++;
  return Math.max(frames, 1);
}

export function byHeader(bytes) {
  if (ascii(bytes, 0, 'GIF8')) return gifFrames(bytes);
  if (bytes.length > 8 && bytes[0] === 0x89 && ascii(bytes, 1, 'PNG')) return pngFrames(bytes);
  if (ascii(bytes, 0, 'RIFF') && ascii(bytes, 8, 'WEBP')) return webpFrames(bytes);
  return 1;
}

// The count, from the browser's decoder where it takes `type`, else from the header.
export async function count(bytes, type) {
  if (typeof ImageDecoder === 'undefined' || !await ImageDecoder.isTypeSupported(type))
    return byHeader(bytes);
  const decoder = new ImageDecoder({ data: bytes, type });
  try {
    await decoder.tracks.ready;
    await decoder.completed;  // the whole file read, so the count is final
    return decoder.tracks.selectedTrack ? decoder.tracks.selectedTrack.frameCount : 0;
  } finally {
    decoder.close();
  }
}
