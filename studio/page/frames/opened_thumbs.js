// Thumbnails of an opened saver's frames, drawn like those of the frames added, so the author
// sees what the saver holds before saving or editing its frames. They are drawn one after
// another once the list is shown; a saver opened meanwhile stops the drawing for the last one.
import { kThumbHeight, kThumbWidth } from './frames.js';

let opening = 0;

// Puts a thumbnail at the start of each of `items`, the <li> of each frame in `records`
// ([offset, size] in `bytes`); `list` is the FrameList, whose thumbnails these match.
export async function addOpenedThumbs(items, bytes, records, list) {
  const mine = ++opening;
  const canvases = items.map((item) => {
    const canvas = document.createElement('canvas');
    canvas.width = kThumbWidth;
    canvas.height = kThumbHeight;
    canvas.setAttribute('aria-hidden', 'true');
    item.prepend(canvas);
    return canvas;
  });
  for (let i = 0; i < records.length && mine === opening; i++) {
    const [offset, size] = records[i];
    const frame = { bytes: bytes.subarray(offset, offset + size) };
    const facts = list.core.inspectJpeg(frame.bytes);
    if (facts.problem) continue;  // the listing names it; the thumbnail stays black
    Object.assign(frame, { width: facts.width, height: facts.height });
    await list.makeThumb(frame);
    if (!frame.thumb) continue;
    canvases[i].getContext('2d').drawImage(frame.thumb, (kThumbWidth - frame.thumbWidth) >> 1,
      (kThumbHeight - frame.thumbHeight) >> 1, frame.thumbWidth, frame.thumbHeight);
    frame.thumb.close();
  }
}
