// How long frames stay: "Show each frame for" on the chosen frame or all of them, each frame's
// time on its tile and in its name, the length of a pass; the preview holds each frame for its
// ticks as the players do; the download is scrpack's frame records with the core's durations
// record after them; an opened saver keeps its durations; the slideshow setting for pictures.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { checkAccessibility, describeViolations } from './accessibility.mjs';
import { addFrames, downloadSaver, openSaver, showFrameOptions } from './browser.mjs';
import { closeWork, colours, near, openWork, scrpack } from './fixtures.mjs';
import { makeAnimatedGif } from './motion-fixtures.mjs';
import { expectedOverTicks, pixelsOverTicks, playByHand } from './preview-steps.mjs';

let work, frames, studio, page;

before(async () => {
  ({ work, frames, studio, page } = await openWork('durations'));
});

after(() => closeWork({ work, studio }));

const frameTicks = () => page.evaluate(() => window.studio.list.frames.map((f) => f.ticks));
const tiles = () => page.$$eval('#frame-list li', (items) =>
  items.map((li) => [li.querySelector('.duration').textContent, li.getAttribute('aria-label')]));
const spoken = (start) => page.waitForFunction((start) =>
  document.getElementById('announcer').textContent.startsWith(start), { timeout: 5000 }, start);

// The durations record after the frame records: its signature and each frame's ticks.
function durationsRecord(saver, frameCount) {
  const record = saver.subarray(saver.length - (10 + 2 * frameCount + 4));
  return { signature: record.subarray(0, 4).toString('latin1'), version: record.readUInt16LE(4),
    count: record.readInt32LE(6), ticks: Array.from({ length: frameCount }, (_, i) => record.readUInt16LE(10 + 2 * i)) };
}

// Which of the three frames, or black, a pixel of the preview shows.
const whichFrame = (p) => colours.findIndex((c) => near(p, c)) + 1;

test('"Show each frame for" sets the chosen frames, then all frames; tiles, names and the length say it', async () => {
  await addFrames(page, frames);
  assert.equal(await page.$eval('#show-length', (e) => e.textContent),
    'One pass through the frames plays in 0.20 s at the default speed (3 ticks).');
  await page.click('#frame-list li:nth-child(2) canvas');
  assert.equal(await page.$eval('#apply-duration', (e) => e.textContent), 'Apply to frame 2');
  await page.locator('#frame-seconds').fill('1');
  await page.click('#apply-duration');
  assert.deepEqual(await frameTicks(), [1, 15, 1]);
  await spoken('Frame 2 now shows for 1.0 s (15 ticks). One pass through the frames plays in 1.1 s');
  assert.deepEqual((await tiles())[1], ['1.0 s', 'Frame 2 of 3: frame2.jpg, 187 x 199, shown for 1.0 s']);
  // With Shift, a click chooses the run from the frame chosen before.
  await page.keyboard.down('Shift');
  await page.click('#frame-list li:nth-child(3) canvas');
  await page.keyboard.up('Shift');
  assert.equal(await page.$eval('#apply-duration', (e) => e.textContent), 'Apply to frames 2 to 3');
  await page.locator('#frame-seconds').fill('0.5');
  await page.click('#apply-duration');
  assert.deepEqual(await frameTicks(), [1, 8, 8]);
  await spoken('Frames 2 to 3 now show for 0.54 s (8 ticks).');
  assert.deepEqual((await tiles())[2], ['0.54 s', 'Frame 3 of 3: frame3.jpg, 187 x 199, shown for 0.54 s, chosen']);

  // Refused values leave the frames as they were.
  for (const wrong of ['0', '-1', '2184.6', '']) {
    await page.locator('#frame-seconds').fill(wrong);
    await page.click('#apply-duration-all');
    assert.equal(await page.$eval('#notice-text', (e) => e.textContent),
      'Show each frame for: a number of seconds from 0.067 to 2184.467 seconds.', wrong);
    assert.deepEqual(await frameTicks(), [1, 8, 8]);
  }

  await page.locator('#frame-seconds').fill('2');
  await page.click('#apply-duration-all');
  assert.deepEqual(await frameTicks(), [30, 30, 30]);
  assert.deepEqual((await tiles()).map(([shown]) => shown), ['2.0 s', '2.0 s', '2.0 s']);
  await page.locator('#hold-ticks').fill('15');
  await page.$eval('#hold-ticks', (e) => e.dispatchEvent(new Event('change')));
  assert.equal(await page.$eval('#show-length', (e) => e.textContent),
    'One pass through the frames plays in 8.0 s at the default speed (120 ticks, with the rests).');
  await page.locator('#hold-ticks').fill('0');
  await page.$eval('#hold-ticks', (e) => e.dispatchEvent(new Event('change')));
  const { violations } = await checkAccessibility(page);
  assert.deepEqual(violations.map((v) => v.id), [], describeViolations(violations));
});

test('the preview holds each of three photos for 2 s: 30 ticks of 67 ms, round and round', async () => {
  assert.equal(await playByHand(page, { moving: false, stretch: false, reverse: false }, '1024x768'), 67);
  // Tick 0 drew frame 1 as the show started; the middle of the frame after ticks 1 to 100.
  const seen = (await pixelsOverTicks(page, 511, 383, 100)).map(whichFrame);
  assert.deepEqual(seen, expectedOverTicks([30, 30, 30], 101, (i) => i + 1).slice(1));
  await page.click('#stop');
});

test('the download is scrpack pack\'s saver of the same frames with the durations record after them', async () => {
  const saver = await downloadSaver(page, studio.downloads, 'two-seconds', 64);
  fs.writeFileSync(path.join(work, 'two-seconds.scr'), saver);
  const reference = path.join(work, 'one-tick.scr');
  const packed = scrpack(['pack', '-o', reference, ...frames]);
  assert.equal(packed.status, 0, packed.err);
  const plain = fs.readFileSync(reference);
  assert.ok(saver.subarray(0, plain.length).equals(plain), 'the player, header and frame records are scrpack\'s');
  assert.equal(saver.length, plain.length + 10 + 2 * 3 + 4);
  assert.deepEqual(durationsRecord(saver, 3), { signature: 'LWFD', version: 1, count: 3, ticks: [30, 30, 30] });
});

test('an opened saver shows its durations, and editing and downloading it again keeps them', async () => {
  const file = path.join(work, 'two-seconds.scr');
  await openSaver(page, file);
  assert.deepEqual(await page.$$eval('#opened-frames li', (items) => items.map((li) => li.textContent)),
    ['Save frame-0001.jpg shown for 2.0 s', 'Save frame-0002.jpg shown for 2.0 s', 'Save frame-0003.jpg shown for 2.0 s']);
  await page.click('#edit-opened');
  await page.waitForSelector('#edit-replace', { visible: true });
  await page.click('#edit-replace');
  await page.waitForFunction(() => !window.studio.list.busy && window.studio.list.frames.length === 3);
  assert.deepEqual(await frameTicks(), [30, 30, 30]);
  assert.deepEqual((await tiles()).map(([shown]) => shown), ['2.0 s', '2.0 s', '2.0 s']);
  const again = await downloadSaver(page, studio.downloads, 'two-seconds-again', 64);
  assert.ok(again.equals(fs.readFileSync(file)), 'the saver downloaded again is the one opened');
});

test('the slideshow setting gives pictures added from then on 5 s each; an animation keeps its own timing', async () => {
  await page.click('#remove-all');
  await showFrameOptions(page);
  await page.select('#picture-duration', '5');
  await addFrames(page, frames.slice(0, 2));
  assert.deepEqual(await frameTicks(), [75, 75]);
  assert.equal(await page.$eval('#show-length', (e) => e.textContent),
    'One pass through the frames plays in 10.1 s at the default speed (150 ticks, fades included).');
  await addFrames(page, [makeAnimatedGif(work)]);
  assert.deepEqual((await frameTicks()).slice(2), [2, 2, 2, 2, 2, 4, 4, 4, 4, 4]);
  await page.select('#picture-duration', 'tick');
  await addFrames(page, frames.slice(2));
  assert.deepEqual((await frameTicks()).at(-1), 1);
  assert.deepEqual(studio.errors, []);
});
