// Animations and clips made into frames in Firefox ESR, whose image and video decoders, seeking
// and canvas are its own: an animated GIF with its timing kept and played, a WebM clip's chosen part, and
// the saver made of them sound by scrpack's reading.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { addFrames, downloadSaver } from './browser.mjs';
import { closeWork, openWork, scrpack } from './fixtures.mjs';
import { animationColours, clipColours, makeAnimatedGif, makeClip, nearestColour } from './motion-fixtures.mjs';
import { addClip, chooseClipRange, frameColours, frameFacts, makeClipFrames, notes } from './motion-steps.mjs';
import { expectedOverTicks, pixelsOverTicks, playByHand } from './preview-steps.mjs';

let work, studio, page;

before(async () => {
  ({ work, studio, page } = await openWork('firefox-motion', 'firefox'));
});

after(() => closeWork({ work, studio }));

test('an animated GIF keeps its timing: its 10 frames, each its 100 or 300 ms in ticks, played so', async () => {
  await addFrames(page, [makeAnimatedGif(work)]);
  assert.deepEqual(await frameColours(page, 5, 5), animationColours);
  assert.deepEqual(await frameColours(page, 35, 15, ['grey', 'black', ...animationColours]), Array(10).fill('grey'));
  assert.deepEqual(await page.evaluate(() => window.studio.list.frames.map((f) => f.ticks)), [2, 2, 2, 2, 2, 4, 4, 4, 4, 4]);
  assert.match((await notes(page))[0], /^anim\.gif: 10 frames of 100 and 300 ms, 2\.0 s: made 10 frames, each shown for its own time in whole ticks, which play in 2\.0 s/);
  // Inside the coloured square of the 40 x 30 frames in the middle of 1024 x 768, ticks 1 to 40.
  assert.equal(await playByHand(page, { moving: false, stretch: false, reverse: false }, '1024x768'), 67);
  const seen = (await pixelsOverTicks(page, 497, 374, 40)).map((p) => nearestColour(p));
  assert.deepEqual(seen, expectedOverTicks([2, 2, 2, 2, 2, 4, 4, 4, 4, 4], 41, (i) => animationColours[i]).slice(1));
  await page.click('#stop');
});

test('a WebM clip\'s chosen part becomes frames at their times, and the saver is sound', async () => {
  await addClip(page, makeClip(work, 'clip.webm', 'libvpx-vp9'));
  assert.equal(await chooseClipRange(page, { start: 0.3, end: 1.9, rate: 4 }),
    'That makes 7 frames, which play in 0.47 s at the default speed; with the 10 frames already here, 17 of at most 1024.');
  await makeClipFrames(page, 7);
  assert.deepEqual((await frameFacts(page))[10], ['clip.webm #1', 'from video at 0.3 s']);
  assert.deepEqual((await frameColours(page, 30, 20, clipColours)).slice(10), [0, 1, 1, 2, 2, 3, 3].map((i) => clipColours[i]));
  const saver = await downloadSaver(page, studio.downloads, 'motion', 64);
  fs.writeFileSync(path.join(work, 'motion.scr'), saver);
  const info = scrpack(['info', 'motion.scr'], work);
  assert.equal(info.status, 0, info.out + info.err);
  assert.deepEqual(studio.errors, []);
});
