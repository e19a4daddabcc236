// Steps the motion tests take in either browser: adding a clip, making its frames, reading
// which colour each frame is.
import { nearestColour } from './motion-fixtures.mjs';

// The colour name of every frame at (x, y), decoded by the browser from the frame's JPEG.
export async function frameColours(page, x, y, names) {
  const pixels = await page.evaluate(async (x, y) => {
    const out = [];
    for (const frame of window.studio.list.frames) {
      const bitmap = await createImageBitmap(new Blob([frame.bytes], { type: 'image/jpeg' }));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      out.push([...context.getImageData(x, y, 1, 1).data.slice(0, 3)]);
    }
    return out;
  }, x, y);
  return pixels.map((p) => nearestColour(p, names));
}

// Chooses a clip in the file chooser; resolves once it opened the clip part or was refused.
export async function addClip(page, file) {
  const refused = await page.evaluate(() => window.studio.list.refused.length);
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#add-frames')]);
  await chooser.accept([file]);
  await page.waitForFunction((n) => !window.studio.list.busy &&
    (!document.getElementById('clip-panel').hidden || window.studio.list.refused.length > n), { timeout: 30000 }, refused);
}

// Types the part of the clip and the rate, as a user does; gives back what the page says the
// choice makes.
export async function chooseClipRange(page, { start, end, rate }) {
  for (const [id, value] of [['#clip-start', start], ['#clip-end', end], ['#clip-rate', rate]]) {
    if (value === undefined) continue;
    await page.locator(id).fill(String(value));
  }
  return page.$eval('#clip-count', (e) => e.textContent);
}

// Presses "Make frames" and waits until `count` more frames are in the list.
export async function makeClipFrames(page, count) {
  const before = await page.evaluate(() => window.studio.list.frames.length);
  await page.click('#clip-make');
  await page.waitForFunction((n) => !window.studio.list.busy && window.studio.list.frames.length >= n,
    { timeout: 60000 }, before + count);
}

export const frameFacts = (page) => page.evaluate(() => window.studio.list.frames.map((f) => [f.name, f.origin]));
export const notes = (page) => page.$$eval('#conversion-notes li', (items) => items.map((li) => li.textContent));
