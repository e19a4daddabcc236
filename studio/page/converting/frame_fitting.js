// Frames scaled down to fit a screen, proportions kept, and encoded anew: each stays in its
// place with its name, its bytes, size and thumbnail replaced. The pixels scaled are the
// frame's as stored, the ones the player draws. The scaling and encoding run in the picture
// worker, so the page answers while photos are fitted.
import * as ExifOrientation from './exif_orientation.js';
import { JpegEncoding } from './jpeg_encoding.js';
import * as PictureWorker from './picture_worker.js';

export const FrameFitting = {
  // "1920x1080" -> { width, height }; null for "as they are".
  screen(value) {
    const match = /^(\d+)x(\d+)$/.exec(value);
    return match ? { width: Number(match[1]), height: Number(match[2]) } : null;
  },

  larger(frames, screen) {
    return screen ? frames.filter((f) => f.width > screen.width || f.height > screen.height) : [];
  },

  // The size each frame would have fitted: { width, height }.
  fitted(frame, screen) {
    return JpegEncoding.fit(frame.width, frame.height, screen.width, screen.height);
  },

  // Memory the frames would need once fitted.
  memoryAfter(frames, screen) {
    return frames.reduce((sum, f) => {
      const { width, height } = screen ? this.fitted(f, screen) : f;
      return sum + width * height * 4;
    }, 0);
  },

  // Fits every frame of the list larger than the screen; reports (done, total). Gives back
  // the changes by size: [{ from: [w, h], to: [w, h], count }], and the frames it could not
  // fit: [{ name, reason }].
  async fit(list, screen, quality, progress) {
    const frames = this.larger(list.frames, screen);
    const changes = new Map(), failed = [];
    for (let i = 0; i < frames.length; i++) {
      const frame = frames[i];
      const { width, height } = this.fitted(frame, screen);
      try {
        const { bytes } = await PictureWorker.encode(ExifOrientation.asStored(frame.bytes), 'image/jpeg',
          { size: { width, height }, maxSide: list.core.maxFrameSide, quality });
        const facts = list.core.inspectJpeg(bytes);
        if (facts.problem) throw new Error(facts.problem);
        const size = frame.width + ' x ' + frame.height + ' -> ' + facts.width + ' x ' + facts.height;
        const change = changes.get(size) || { from: [frame.width, frame.height], to: [facts.width, facts.height], count: 0 };
        change.count++;
        changes.set(size, change);
        Object.assign(frame, {
          bytes, key: facts.key, width: facts.width, height: facts.height, coding: facts.coding,
          thumb: null, origin: (frame.origin ? frame.origin + ', ' : '') + 'fitted to ' + screen.width + ' x ' + screen.height,
        });
        await list.makeThumb(frame);
      } catch (e) {
        failed.push({ name: frame.name, reason: e && e.message ? e.message : String(e) });
      }
      progress(i + 1, frames.length);
    }
    return { changes: [...changes.values()], failed };
  },
};
