// One size for every frame: the player draws every frame at frame 1's size, so a frame of
// another size comes out squashed or stretched. Each frame of another size is drawn anew on a
// black picture of the size chosen, whole (scaled to fit inside it, the rest black) or filling
// it (scaled to cover it, the overflow cut off evenly on both sides), and encoded as JPEG. The
// pixels drawn are the frame's as stored, the ones the player draws. The drawing and encoding
// run in the picture worker.
import * as ExifOrientation from './exif_orientation.js';
import * as PictureWorker from './picture_worker.js';

export const FrameSizing = {
  // The frames whose size is not frame 1's.
  unlike(frames) {
    if (frames.length === 0) return [];
    const [first] = frames;
    return frames.filter((f) => f.width !== first.width || f.height !== first.height);
  },

  // Where a w x h picture goes on a width x height one: the part of it taken (sx, sy, sw, sh)
  // and where that is drawn (dx, dy, dw, dh). `fill`: cover the whole picture, cutting the
  // overflow; else show it whole.
  placement(w, h, width, height, fill) {
    if (fill) {
      const scale = Math.max(width / w, height / h);
      const sw = Math.min(w, width / scale), sh = Math.min(h, height / scale);
      return { sx: (w - sw) / 2, sy: (h - sh) / 2, sw, sh, dx: 0, dy: 0, dw: width, dh: height };
    }
    const scale = Math.min(width / w, height / h);
    const dw = Math.max(1, Math.round(w * scale)), dh = Math.max(1, Math.round(h * scale));
    return { sx: 0, sy: 0, sw: w, sh: h, dx: (width - dw) >> 1, dy: (height - dh) >> 1, dw, dh };
  },

  // Makes every frame of the list that is not `size` ({ width, height }) that size; reports
  // (done, total). Gives back how many were made and the frames that could not be:
  // { made, failed: [{ name, reason }] }.
  async makeOneSize(list, size, fill, quality, progress) {
    const frames = list.frames.filter((f) => f.width !== size.width || f.height !== size.height);
    const failed = [];
    let made = 0;
    for (let i = 0; i < frames.length; i++) {
      const frame = frames[i];
      try {
        // The frame's size is its pixels' as stored, the ones decoded here.
        const box = this.placement(frame.width, frame.height, size.width, size.height, fill);
        const { bytes } = await PictureWorker.encode(ExifOrientation.asStored(frame.bytes), 'image/jpeg',
          { size, box, maxSide: list.core.maxFrameSide, quality });
        const facts = list.core.inspectJpeg(bytes);
        if (facts.problem) throw new Error(facts.problem);
        Object.assign(frame, {
          bytes, key: facts.key, width: facts.width, height: facts.height, coding: facts.coding,
          thumb: null, origin: (frame.origin ? frame.origin + ', ' : '') + (fill ? 'cut to fill ' : 'placed whole on ') +
            size.width + ' x ' + size.height,
        });
        await list.makeThumb(frame);
        made++;
      } catch (e) {
        failed.push({ name: frame.name, reason: e && e.message ? e.message : String(e) });
      }
      progress(i + 1, frames.length);
    }
    return { made, failed };
  },
};
