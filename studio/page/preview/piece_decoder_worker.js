// What a preview decoding worker runs: it decodes the part of a frame that the show draws, at
// the size drawn, and hands the bitmap back. The page makes its workers of this function's
// source (a Blob URL: the page is one file, opened from disk), so it names nothing outside it.
//
// A message { id, bytes, width, height, need } asks for the part need.rect of the JPEG `bytes`
// (width x height, its EXIF orientation already "as stored") drawn at need.drawW x need.drawH;
// the answer is { id, piece } (piece.bitmap transferred) or { id, error }.
export function pieceDecoderWorker() {
  // The size of the whole frame in a piece: as drawn, but never more than the JPEG's own.
  const resolution = (frame, need) => ({ w: Math.min(need.drawW, frame.width), h: Math.min(need.drawH, frame.height) });

  // A frame drawn smaller than it is, is decoded by ImageDecoder at the smallest eighth of its
  // size that is not smaller than needed, which JPEG decoders do at a fraction of the work; one
  // drawn at its size or larger comes from createImageBitmap, which cuts out the part seen
  // without turning the whole frame into a bitmap first.
  async function decodePiece(frame, need) {
    const { drawW, drawH, rect } = need;
    const full = resolution(frame, need);
    const eighths = Math.min(8, Math.ceil(8 * Math.max(full.w / frame.width, full.h / frame.height)));
    let source, sourceW, sourceH;
    if (eighths < 8 && typeof ImageDecoder === 'function') {
      const decoder = new ImageDecoder({ data: frame.bytes, type: 'image/jpeg',
        desiredWidth: Math.ceil(frame.width * eighths / 8), desiredHeight: Math.ceil(frame.height * eighths / 8) });
      try {
        source = (await decoder.decode()).image;
      } finally {
        decoder.close();
      }
      sourceW = source.displayWidth;
      sourceH = source.displayHeight;
    } else {
      const blob = new Blob([frame.bytes], { type: 'image/jpeg' });
      const smaller = full.w < frame.width || full.h < frame.height;
      source = smaller ? await createImageBitmap(blob, { resizeWidth: full.w, resizeHeight: full.h, resizeQuality: 'high' }) : blob;
      sourceW = smaller ? full.w : frame.width;
      sourceH = smaller ? full.h : frame.height;
    }
    try {
      // The part seen, in whole pixels of the source, and its size at the piece's resolution.
      const sx = Math.max(0, Math.floor(rect.left * sourceW / drawW));
      const sy = Math.max(0, Math.floor(rect.top * sourceH / drawH));
      const sw = Math.min(sourceW, Math.ceil(rect.right * sourceW / drawW)) - sx;
      const sh = Math.min(sourceH, Math.ceil(rect.bottom * sourceH / drawH)) - sy;
      const width = Math.max(1, Math.round(sw * full.w / sourceW));
      const height = Math.max(1, Math.round(sh * full.h / sourceH));
      const options = width === sw && height === sh ? {} :
        { resizeWidth: width, resizeHeight: height, resizeQuality: 'high' };
      const bitmap = await createImageBitmap(source, sx, sy, sw, sh, options);
      return { bitmap, drawW, drawH, left: sx * drawW / sourceW, top: sy * drawH / sourceH,
        width: sw * drawW / sourceW, height: sh * drawH / sourceH };
    } finally {
      if (source.close) source.close();
    }
  }

  self.onmessage = async (event) => {
    const { id, bytes, width, height, need } = event.data;
    try {
      const piece = await decodePiece({ bytes, width, height }, need);
      self.postMessage({ id, piece }, [piece.bitmap]);
    } catch (e) {
      self.postMessage({ id, error: String(e && e.message ? e.message : e) });
    }
  };
}
