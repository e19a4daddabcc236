// A saver made with the keyboard alone, from the top of the page: Tab, Enter and the arrow
// keys add the frames (through the file chooser), move one, play, stop and download; the
// focus stays where the author was and every result is spoken.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { downloaded } from './browser.mjs';
import { closeWork, openWork, scrpack } from './fixtures.mjs';

let work, frames, studio, page;

before(async () => {
  ({ work, frames, studio, page } = await openWork('keyboard'));
});

after(() => closeWork({ work, studio }));

// What has the focus, as a short text: its id, or for a frame its spoken name.
const focused = () => page.evaluate(() => {
  const e = document.activeElement;
  if (!e || e === document.body) return 'body';
  return e.id ? '#' + e.id : e.tagName.toLowerCase() + ' ' + (e.getAttribute('aria-label') || e.textContent.trim());
});

// Presses Tab until `wanted` has the focus; gives back every stop on the way.
async function tabTo(wanted) {
  const stops = [];
  for (let i = 0; i < 60; i++) {
    await page.keyboard.press('Tab');
    const now = await focused();
    stops.push(now);
    if (typeof wanted === 'string' ? now === wanted : wanted.test(now)) return stops;
  }
  throw new Error('Tab never reached ' + wanted + ': ' + stops.join(', '));
}

async function withAlt(key) {
  await page.keyboard.down('Alt');
  await page.keyboard.press(key);
  await page.keyboard.up('Alt');
}

const frameNames = () => page.evaluate(() => window.studio.list.frames.map((f) => f.name));
const spoken = (words) => page.waitForFunction((w) => document.getElementById('announcer').textContent.includes(w),
  { timeout: 5000 }, words);

test('a saver is made and downloaded with the keyboard alone', async () => {
  await page.evaluate(() => document.activeElement.blur());
  await tabTo('#add-frames');
  const chooserOpens = page.waitForFileChooser();
  await page.evaluate(() => 0);  // the browser has taken the request to catch the chooser
  await page.keyboard.press('Enter');
  await (await chooserOpens).accept(frames);
  await page.waitForFunction(() => !window.studio.list.busy && window.studio.list.frames.length === 3);
  await spoken('Added 3 frames.');
  assert.equal(await focused(), '#add-frames');

  // The whole list is one stop; its buttons are named for the frame they act on.
  const toList = await tabTo(/^li Frame/);
  assert.deepEqual(toList, ['#sort-by-name', '#remove-all', '#undo', '#frame-options-toggle',
    'li Frame 1 of 3: frame1.jpg, 187 x 199, shown for 0.067 s']);
  assert.deepEqual(await page.$$eval('#frame-list li:nth-child(3) button', (bs) => bs.map((b) => b.getAttribute('aria-label'))),
    ['Move frame 3 earlier', 'Move frame 3 later', 'Remove frame 3']);
  await page.keyboard.press('ArrowRight');
  assert.equal(await focused(), 'li Frame 2 of 3: frame2.jpg, 187 x 199, shown for 0.067 s');
  await withAlt('ArrowLeft');
  assert.deepEqual(await frameNames(), ['frame2.jpg', 'frame1.jpg', 'frame3.jpg']);
  assert.equal(await focused(), 'li Frame 1 of 3: frame2.jpg, 187 x 199, shown for 0.067 s', 'the moved frame keeps the focus');
  await withAlt('End');
  assert.deepEqual(await frameNames(), ['frame1.jpg', 'frame3.jpg', 'frame2.jpg']);
  await withAlt('Home');
  assert.deepEqual(await frameNames(), ['frame2.jpg', 'frame1.jpg', 'frame3.jpg']);

  const toPlay = await tabTo('#play');
  assert.ok(!toPlay.some((stop) => stop.startsWith('li ') || stop.startsWith('button ')),
    'no frame or frame button between the list and Play: ' + toPlay.join(', '));
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.studio.preview.playing);
  await spoken('Playing 3 frames.');
  assert.equal(await focused(), '#play');
  assert.deepEqual(await tabTo('#stop'), ['#stop']);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !window.studio.preview.playing);
  assert.equal(await focused(), '#stop', 'Stop keeps the focus');

  await tabTo('#download');
  await page.keyboard.press('Enter');
  const saver = await downloaded(path.join(studio.downloads, 'my-saver.scr'));
  assert.equal(await focused(), '#download');
  await spoken('Saved my-saver.scr');
  const reference = path.join(work, 'reference.scr');
  const packed = scrpack(['pack', '-o', reference, frames[1], frames[0], frames[2]]);
  assert.equal(packed.status, 0, packed.err);
  assert.ok(saver.equals(fs.readFileSync(reference)), 'the download is what scrpack pack makes');
  assert.deepEqual(studio.errors, []);
});

test('Delete removes the chosen frame and the focus goes to the next one, then to Add frames', async () => {
  await page.focus('#frame-list li[tabindex="0"]');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('Delete');
  assert.deepEqual(await frameNames(), ['frame2.jpg', 'frame3.jpg']);
  assert.equal(await focused(), 'li Frame 2 of 2: frame3.jpg, 187 x 199, shown for 0.067 s');
  await page.keyboard.press('Delete');
  await page.keyboard.press('Delete');
  assert.deepEqual(await frameNames(), []);
  assert.equal(await focused(), '#add-frames');
});
