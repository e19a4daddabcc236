// Pictures the browser can draw made into frames: drawn on a canvas at the size asked, on the
// show's black ground (so transparent parts come out black), and encoded by the browser as a
// baseline JPEG, which the player's decoder takes.

export const JpegEncoding = {
  kDefaultQuality: 90,

  // `source`: anything drawImage takes (ImageBitmap, VideoFrame, video, canvas). Quality 1..100.
  // `box`, if given: the part of the source taken (sx, sy, sw, sh) and where it is drawn
  // (dx, dy, dw, dh); else the whole source fills the picture.
  async encode(source, width, height, quality = JpegEncoding.kDefaultQuality, box = null) {
    const canvas = new OffscreenCanvas(width, height);
    const context = canvas.getContext('2d');
    context.fillStyle = '#000';
    context.fillRect(0, 0, width, height);
    if (box) context.drawImage(source, box.sx, box.sy, box.sw, box.sh, box.dx, box.dy, box.dw, box.dh);
    else context.drawImage(source, 0, 0, width, height);
    const blob = await canvas.convertToBlob({ type: 'image/jpeg', quality: quality / 100 });
    return new Uint8Array(await blob.arrayBuffer());
  },

  // The size of a width x height picture scaled down, proportions kept, to fit maxW x maxH;
  // a picture that fits already keeps its size.
  fit(width, height, maxW, maxH) {
    const scale = Math.min(1, maxW / width, maxH / height);
    return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
  },
};
