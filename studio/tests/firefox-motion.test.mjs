// Animations and clips made into frames in Firefox ESR, whose image and video decoders, seeking
// and canvas are its own: an animated GIF with its timing kept, a WebM clip's chosen part, and
// the saver made of them sound by scrpack's reading.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { addFrames, downloadSaver } from './browser.mjs';
import { closeWork, openWork, scrpack } from './fixtures.mjs';
import { animationColours, clipColours, makeAnimatedGif, makeClip } from './motion-fixtures.mjs';
import { addClip, chooseClipRange, frameColours, frameFacts, makeClipFrames, notes } from './motion-steps.mjs';

let work, studio, page;

before(async () => {
  ({ work, studio, page } = await openWork('firefox-motion', 'firefox'));
});

after(() => closeWork({ work, studio }));

test('an animated GIF keeps its timing: 30 frames in the order of its 100 and 300 ms frames', async () => {
  await addFrames(page, [makeAnimatedGif(work)]);
  const ticksPerFrame = [2, 1, 2, 1, 2, 4, 5, 4, 5, 4];  // as in motion.test.mjs
  assert.deepEqual(await frameColours(page, 5, 5), ticksPerFrame.flatMap((n, i) => Array(n).fill(animationColours[i])));
  assert.deepEqual(await frameColours(page, 35, 15, ['grey', 'black', ...animationColours]), Array(30).fill('grey'));
  assert.match((await notes(page))[0], /^anim\.gif: 10 frames of 100 and 300 ms, 2\.0 s: made 30 frames, which play in 2\.0 s/);
});

test('a WebM clip\'s chosen part becomes frames at their times, and the saver is sound', async () => {
  await addClip(page, makeClip(work, 'clip.webm', 'libvpx-vp9'));
  assert.equal(await chooseClipRange(page, { start: 0.3, end: 1.9, rate: 4 }),
    'That makes 7 frames, which play in 0.47 s at the default speed; with the 30 frames already here, 37 of at most 1024.');
  await makeClipFrames(page, 7);
  assert.deepEqual((await frameFacts(page))[30], ['clip.webm #1', 'from video at 0.3 s']);
  assert.deepEqual((await frameColours(page, 30, 20, clipColours)).slice(30), [0, 1, 1, 2, 2, 3, 3].map((i) => clipColours[i]));
  const saver = await downloadSaver(page, studio.downloads, 'motion', 64);
  fs.writeFileSync(path.join(work, 'motion.scr'), saver);
  const info = scrpack(['info', 'motion.scr'], work);
  assert.equal(info.status, 0, info.out + info.err);
  assert.deepEqual(studio.errors, []);
});
