// The preview with frames larger than its screen: it starts while their pictures decode and
// says so, tells what the player shows of them, says when it cannot hold their pictures
// (never that the saver is corrupt), and gives the pictures back on Stop and Remove all,
// with the WebAssembly memory left at its first size since frames never go into it.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { addFrames, setChecked } from './browser.mjs';
import { closeWork, convert, openWork } from './fixtures.mjs';

let work, studio, page, large, firstHeap;

// Three photos of 2000 x 1500 with bytes of their own (about 2 MB each): one noisy picture
// copied with its comment changed, so that each is decoded on its own.
function largeFrames() {
  const model = path.join(work, 'model.jpg');
  convert('-comment', 'preview memory frame 0', '-size', '2000x1500', 'gradient:#3060a0-#e0a040',
    '-attenuate', '0.7', '+noise', 'Gaussian', '-quality', '92', model);
  const bytes = fs.readFileSync(model);
  const at = bytes.indexOf('frame 0') + 'frame '.length;
  return [1, 2, 3].map((n) => {
    const file = path.join(work, `large${n}.jpg`);
    bytes[at] = 0x30 + n;
    fs.writeFileSync(file, bytes);
    return file;
  });
}

before(async () => {
  ({ work, studio, page } = await openWork('preview-memory'));
  large = largeFrames();
  firstHeap = await page.evaluate(() => window.studio.core.m.HEAPU8.length);
  await addFrames(page, large);
  await setChecked(page, '#set-moving', false);
  await setChecked(page, '#set-stretch', false);
  await page.select('#screen', '1024x768');
});

after(() => closeWork({ work, studio }));

const shown = () => page.evaluate(() => {
  const text = (id) => { const e = document.getElementById(id); return e.hidden ? '' : e.textContent; };
  const preview = window.studio.preview;
  return { status: text('show-status'), message: text('show-message'), note: text('show-note'),
    active: preview.active, bitmaps: preview.backEnd.bitmapCount(), file: preview.backEnd.file !== null,
    heap: window.studio.core.m.HEAPU8.length };
});

async function playToTheEnd() {
  await page.click('#play');
  await page.waitForFunction(() => window.studio.preview.playing ||
    !document.getElementById('show-message').hidden, { timeout: 30000 });
}

test('Play says "Preparing n of N" with its progress until every picture is there, never "Not playing."', async () => {
  await page.evaluate(() => {
    const status = document.getElementById('show-status');
    window.statusesSeen = [];
    new MutationObserver(() => window.statusesSeen.push(status.textContent))
      .observe(status, { childList: true, characterData: true, subtree: true });
  });
  await playToTheEnd();
  const seen = await page.evaluate(() => window.statusesSeen);
  assert.match(seen[0], /^Preparing 0 of 3 pictures…$/);
  assert.ok(seen.includes('Preparing 2 of 3 pictures…'), seen.join(' | '));
  assert.ok(!seen.includes('Not playing.'), seen.join(' | '));
  assert.match(seen[seen.length - 1], /^Playing in the window /);
  await page.click('#stop');
});

test('frames larger than the screen with Stretch off are noted: the player shows the middle of each', async () => {
  await playToTheEnd();
  const playing = await shown();
  assert.match(playing.note, /drawn at 2000 x 1500 pixels, larger than this 1024 x 768 screen: the player shows the middle of each frame\./);
  await page.waitForFunction(() => /^Playing 3 frames\. One pass through the frames plays in 0\.20 s at the default speed \(3 ticks\)\. The frames are drawn at 2000 x 1500/
    .test(document.getElementById('announcer').textContent));
  await setChecked(page, '#set-stretch', true);  // plays again, the frames fitted to the screen
  await page.waitForFunction(() => window.studio.preview.playing);
  assert.equal((await shown()).note, '');
  await setChecked(page, '#set-stretch', false);
  await page.click('#stop');
});

test('Stop and Remove all give the pictures back; the frames never go into the WebAssembly memory', async () => {
  await playToTheEnd();
  const playing = await shown();
  assert.equal(playing.bitmaps, 3, 'the middle of each frame, decoded once');
  assert.equal(playing.heap, firstHeap, 'the WebAssembly memory is as it was when the page opened');
  await page.click('#stop');
  const stopped = await shown();
  assert.deepEqual([stopped.bitmaps, stopped.file, stopped.active, stopped.status, stopped.note],
    [0, false, false, 'Not playing.', '']);

  await playToTheEnd();
  assert.equal((await shown()).bitmaps, 3);
  await page.click('#remove-all');
  await page.waitForFunction(() => !window.studio.preview.active);
  const removed = await shown();
  assert.deepEqual([removed.bitmaps, removed.file, removed.heap], [0, false, firstHeap]);
  await addFrames(page, large);  // for the next test
});

test('a moving frame larger than the screen: the parts the show draws are decoded before "Playing"', async () => {
  await page.evaluate(() => {  // the ticks are the test's
    const backEnd = window.studio.preview.backEnd;
    backEnd.setTimer = (ms, enabled) => { backEnd.interval = enabled ? ms : 0; };
  });
  await setChecked(page, '#set-moving', true);
  await playToTheEnd();
  // Frame 1's part where the show started, and each frame's part where its first step put it.
  assert.equal((await shown()).bitmaps, 1 + 3, 'the parts the show draws first');
  for (let tick = 1; tick <= 6; tick++) {
    await page.evaluate(() => window.studio.core.tick());
    await page.waitForFunction(() => window.studio.preview.backEnd.waiting.length === 0, { timeout: 20000 });
    const centre = await page.evaluate(() => [...document.getElementById('display').getContext('2d')
      .getImageData(512, 384, 1, 1).data.slice(0, 3)]);
    assert.ok(centre[0] + centre[1] + centre[2] > 100, `tick ${tick} drew a frame over the window: ${centre}`);
  }
  assert.equal((await shown()).bitmaps, 1 + 3, 'every tick drew parts decoded before "Playing"');
  await page.click('#stop');
  await page.evaluate(() => { delete window.studio.preview.backEnd.setTimer; });
  await setChecked(page, '#set-moving', false);
  assert.equal((await shown()).bitmaps, 0);
});

test('pictures the preview cannot hold get "too much memory for the preview" and the figure, not the corrupt message', async () => {
  // The middle 1024 x 768 of three frames: 9 MB, over a budget of 8 MB.
  await page.evaluate(() => { window.studio.preview.pictureBudget = 8 * 1024 * 1024; });
  await playToTheEnd();
  const refused = await shown();
  assert.match(refused.message, /^Too much memory for the preview: the pictures of 3 frames need 9 MB at the size this screen shows them, more than the 8 MB the preview holds\./);
  assert.doesNotMatch(refused.message, /corrupt/);
  assert.deepEqual([refused.active, refused.bitmaps, refused.status], [false, 0, 'Not playing.']);
  assert.equal(await page.$eval('#stop', (e) => e.getAttribute('aria-disabled')), 'true');

  // With Stretch each frame is drawn at 1024 x 768 as a whole: the same 9 MB. At 152 x 112
  // the pictures are small enough.
  await page.select('#screen', 'preview');
  await playToTheEnd();
  assert.deepEqual([(await shown()).message, (await shown()).bitmaps], ['', 3]);
  await page.click('#stop');
  assert.deepEqual(studio.errors, []);
});
