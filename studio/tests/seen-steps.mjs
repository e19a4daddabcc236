// What the author sees, checked in either browser: the action bar in view however far a long
// list is scrolled, frame buttons large enough to hit, the clip's pictures at the start and end
// chosen, and an opened saver's frames as thumbnails.
import assert from 'node:assert/strict';
import path from 'node:path';
import { addFrames, openSaver } from './browser.mjs';
import { closeWork, colours, near, openWork, scrpack } from './fixtures.mjs';
import { clipColours, makeClip, nearestColour } from './motion-fixtures.mjs';
import { addClip, chooseClipRange } from './motion-steps.mjs';
import { after, before, test } from 'node:test';

// With 300 frames at 1366 x 768: the bar stays whole in the window at the top, the middle and
// the end of the page, nothing covers its Download, it counts the frames and their length, and
// every frame button is at least 24 x 24 CSS pixels.
export async function barStaysInView(page, frames) {
  await page.setViewport({ width: 1366, height: 768 });
  await addFrames(page, Array.from({ length: 300 }, (_, i) => frames[i % frames.length]));
  assert.equal(await page.$eval('#bar-count', (e) => e.textContent), '300 frames,');
  assert.equal(await page.$eval('#bar-length', (e) => e.textContent), 'one pass plays in 20.1 s.');
  for (const where of [0, 0.5, 1]) {
    const seen = await page.evaluate((where) => {
      const root = document.documentElement;
      window.scrollTo(0, where * (root.scrollHeight - window.innerHeight));
      const bar = document.getElementById('action-bar').getBoundingClientRect();
      const download = document.getElementById('download').getBoundingClientRect();
      const hit = document.elementFromPoint(download.left + download.width / 2, download.top + download.height / 2);
      return { top: bar.top, bottom: bar.bottom, height: window.innerHeight, scrolled: root.scrollTop,
        pageHeight: root.scrollHeight, downloadOnTop: hit && hit.id === 'download' };
    }, where);
    assert.ok(seen.top >= 0 && seen.bottom <= seen.height, `the bar in view at ${where}: ${JSON.stringify(seen)}`);
    assert.ok(seen.downloadOnTop, `nothing covers Download at ${where}`);
    if (where === 0.5) assert.ok(seen.pageHeight > 3 * seen.height && seen.scrolled > seen.height, 'a long page, scrolled');
  }
  const sizes = await page.$$eval('#frame-list button', (buttons) => buttons.map((b) => {
    const r = b.getBoundingClientRect();
    return [r.width, r.height];
  }));
  assert.equal(sizes.length, 900);
  const small = sizes.filter(([w, h]) => w < 24 || h < 24);
  assert.deepEqual(small, [], 'frame buttons under 24 x 24 px');
  await page.evaluate(() => window.scrollTo(0, 0));
}

// The clip's two pictures, each read from its <video> once it has found its time.
async function stills(page) {
  await page.waitForFunction(() => ['clip-start-still', 'clip-end-still'].every((id) => {
    const video = document.getElementById(id);
    return video.readyState >= 2 && !video.seeking;
  }), { timeout: 15000 });
  return page.evaluate(() => ['clip-start-still', 'clip-end-still'].map((id) => {
    const video = document.getElementById(id);
    const canvas = document.createElement('canvas');
    canvas.width = video.videoWidth;
    canvas.height = video.videoHeight;
    const context = canvas.getContext('2d');
    context.drawImage(video, 0, 0);
    return { time: video.currentTime, pixel: [...context.getImageData(32, 24, 1, 1).data.slice(0, 3)],
      caption: video.nextElementSibling.textContent };
  }));
}

// The clip changes colour every half second: the stills show the colour at the start and end
// typed, and follow them as they change; the clip's part closed, they let the clip go.
export async function clipStillsFollow(page, work) {
  await addClip(page, makeClip(work, 'stills.webm', 'libvpx-vp9'));
  for (const [start, end, colours, captions] of [
    [0.2, 1.8, ['red', 'yellow'], ['At the start, 0.20 s', 'At the end, 1.8 s']],
    [0.7, 1.2, ['lime', 'blue'], ['At the start, 0.70 s', 'At the end, 1.2 s']],
  ]) {
    await chooseClipRange(page, { start, end });
    const shown = await stills(page);
    assert.deepEqual(shown.map((s) => Number(s.time.toFixed(2))), [start, end]);
    assert.deepEqual(shown.map((s) => nearestColour(s.pixel, clipColours)), colours, `${start} to ${end}`);
    assert.deepEqual(shown.map((s) => s.caption), captions);
  }
  await page.click('#clip-cancel');
  assert.equal(await page.$eval('#clip-panel', (e) => e.hidden), true);
  assert.deepEqual(await page.$$eval('#clip-stills video', (videos) => videos.map((v) => v.getAttribute('src'))), [null, null]);
}

// An opened saver's frames: a thumbnail each, of that frame's colour, beside its Save button.
export async function openedThumbnails(page, work, frames) {
  const file = path.join(work, 'thumbs.scr');
  const packed = scrpack(['pack', '-o', file, frames[2], frames[0], frames[1]]);
  assert.equal(packed.status, 0, packed.err);
  await openSaver(page, file);
  const centre = () => page.$$eval('#opened-frames li canvas', (canvases) => canvases.map((c) =>
    [...c.getContext('2d').getImageData(c.width >> 1, c.height >> 1, 1, 1).data.slice(0, 3)]));
  await page.waitForFunction(() => [...document.querySelectorAll('#opened-frames li canvas')].every((c) =>
    c.getContext('2d').getImageData(c.width >> 1, c.height >> 1, 1, 1).data[3] > 0), { timeout: 10000 });
  const seen = await centre();
  const expected = [colours[2], colours[0], colours[1]];
  assert.equal(seen.length, 3);
  seen.forEach((pixel, i) => assert.ok(near(pixel, expected[i]), `thumbnail ${i + 1}: ${pixel}`));
  assert.deepEqual(await page.$$eval('#opened-frames li', (items) => items.map((li) => li.textContent)),
    ['Save frame-0001.jpg shown for 0.067 s', 'Save frame-0002.jpg shown for 0.067 s', 'Save frame-0003.jpg shown for 0.067 s']);
}

// The tests, in the browser given.
export function seenTests(browser) {
  let work, frames, studio, page;
  before(async () => {
    ({ work, frames, studio, page } = await openWork((browser === 'firefox' ? 'firefox-' : '') + 'seen', browser));
  });
  after(() => closeWork({ work, studio }));

  test('the action bar stays in view over 300 frames, and every frame button is at least 24 x 24 px', async () => {
    await barStaysInView(page, frames);
  });
  test('the clip\'s part shows the pictures at the start and the end chosen', async () => {
    await clipStillsFollow(page, work);
  });
  test('an opened saver shows its frames as thumbnails', async () => {
    await openedThumbnails(page, work, frames);
    assert.deepEqual(studio.errors, []);
  });
}
