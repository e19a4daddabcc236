// Animations and video clips made into frames: the animation's frames composed as a browser
// shows them, one for each, each keeping its delay as its duration or one tick each, and the
// preview holding each for its ticks;
// the part of a clip the author chooses, at the rate chosen, counted before it is made; a
// making that is cancelled adds nothing; a clip the browser cannot play is refused with what
// to do; and the savers made of them are sound by scrpack's reading.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { checkAccessibility, describeIncomplete, describeViolations, unreviewed } from './accessibility.mjs';
import { addFrames, downloadSaver, showFrameOptions } from './browser.mjs';
import { closeWork, convert, openWork, scrpack } from './fixtures.mjs';
import { animationColours, clipColours, makeAnimatedGif, makeClip, makeOtherAnimations, makeSoundOnly, nearestColour } from './motion-fixtures.mjs';
import { addClip, chooseClipRange, frameColours, frameFacts, makeClipFrames, notes } from './motion-steps.mjs';
import { expectedOverTicks, pixelsOverTicks, playByHand } from './preview-steps.mjs';

let work, studio, page, gif, others;

before(async () => {
  ({ work, studio, page } = await openWork('motion'));
  gif = makeAnimatedGif(work);
  others = makeOtherAnimations(work, gif);
});

after(() => closeWork({ work, studio }));

const removeAll = () => page.click('#remove-all');

async function assertSaverSound(name) {
  const saver = await downloadSaver(page, studio.downloads, name, 64);
  fs.writeFileSync(path.join(work, name + '.check.scr'), saver);
  const info = scrpack(['info', name + '.check.scr'], work);
  assert.equal(info.status, 0, info.out + info.err);
}

// The ticks of the default speed (200/3 ms) each frame of anim.gif stays: 100 ms is 1.5 ticks
// and 300 ms 4.5, each the even count of the two nearest.
const keptTicks = [2, 2, 2, 2, 2, 4, 4, 4, 4, 4];

test('an animation gives one frame for each of its frames, composed, in every format the browser reads', async () => {
  await showFrameOptions(page);
  await page.click('#animation-each-frame');
  for (const [file, label] of [[gif, 'GIF'], [others.png, 'PNG'], [others.webp, 'WebP']]) {
    await removeAll();
    await addFrames(page, [file]);
    const name = path.basename(file);
    assert.deepEqual(await frameFacts(page), animationColours.map((_, i) => [`${name} #${i + 1}`, `from ${label}, frame ${i + 1}`]));
    assert.deepEqual(await frameColours(page, 5, 5), animationColours, name);
    // Frames 2 to 10 of the GIF hold only their changed part: the grey comes from frame 1.
    assert.deepEqual(await frameColours(page, 35, 15, ['grey', 'black', ...animationColours]), Array(10).fill('grey'), name);
  }
  await removeAll();
  await addFrames(page, [gif]);
  assert.deepEqual(await notes(page), ['anim.gif: 10 frames of 100 and 300 ms, 2.0 s: made 10 frames of one tick each, ' +
    'which play in 0.67 s at the default speed instead of 2.0 s.']);
  assert.deepEqual(await page.evaluate(() => window.studio.list.frames.map((f) => f.ticks)), Array(10).fill(1));
  // The live region says it too, after its pause.
  await page.waitForFunction(() => document.getElementById('announcer').textContent.startsWith(
    'Added 10 frames. anim.gif: 10 frames of 100 and 300 ms'), { timeout: 5000 });
  await assertSaverSound('gif-each');
});

test('keeping the timing gives each frame of the animation its delay as a duration, and the preview plays it', async () => {
  await page.click('#animation-keep-timing');
  for (const file of [gif, others.png]) {
    await removeAll();
    await addFrames(page, [file]);
    assert.deepEqual(await frameColours(page, 5, 5), animationColours, path.basename(file));
    assert.deepEqual(await page.evaluate(() => window.studio.list.frames.map((f) => f.ticks)), keptTicks, path.basename(file));
  }
  assert.deepEqual(await notes(page), ['anim.png: 10 frames of 100 and 300 ms, 2.0 s: made 10 frames, each shown for ' +
    'its own time in whole ticks, which play in 2.0 s at the default speed.']);
  // The 40 x 30 frames in the middle of 1024 x 768, sampled inside their coloured square
  // after ticks 1 to 60: two passes.
  assert.equal(await playByHand(page, { moving: false, stretch: false, reverse: false }, '1024x768'), 67);
  const seen = (await pixelsOverTicks(page, 497, 374, 60)).map((p) => nearestColour(p));
  assert.deepEqual(seen, expectedOverTicks(keptTicks, 61, (i) => animationColours[i]).slice(1));
  await page.click('#stop');
  await assertSaverSound('gif-kept');
});

test('an animation longer than the room left is cut at the 1024-frame limit, and says so', async () => {
  await removeAll();
  // 1030 frames of 100 ms, after the 10 of anim.gif.
  const long = path.join(work, 'long.gif');
  convert('-delay', '10', '-size', '8x8', ...Array.from({ length: 1030 }, (_, i) => (i % 2 ? 'xc:blue' : 'xc:red')), '-loop', '0', long);
  await addFrames(page, [gif, long]);
  const count = await page.evaluate(() => window.studio.list.frames.length);
  assert.equal(count, 1024);
  assert.equal((await notes(page))[1], 'long.gif: 1030 frames of 100 ms, 103.0 s: only 1014 more frames fit in the saver, ' +
    'so made the first 1014 of 1030, each shown for its own time in whole ticks, which play in 135.9 s at the default speed.');
  // And a clip has no room left, which the page says before making anything.
  await addClip(page, makeClip(work, 'full.webm', 'libvpx-vp9'));
  assert.match(await page.$eval('#clip-count', (e) => e.textContent), /That makes 30 frames, which play in 2\.0 s at the default speed, but only 0 more frames fit \(a saver holds at most 1024\)/);
  await page.click('#clip-make');
  assert.equal(await page.evaluate(() => window.studio.list.frames.length), 1024);
  await page.click('#clip-cancel');
  await removeAll();
});

// A part of the clip, at a rate, and the colour each frame must be: the clip changes colour
// every half second.
const parts = [
  { file: 'vp9.webm', codec: 'libvpx-vp9', start: 0.3, end: 1.9, rate: 4, count: 7, second: '0.55', colours: [0, 1, 1, 2, 2, 3, 3] },
  { file: 'vp8.webm', codec: 'libvpx', start: 0.2, end: 1.3, rate: 3, count: 4, second: '0.533', colours: [0, 1, 1, 2] },
  { file: 'h264.mp4', codec: 'libx264', start: 1.15, end: 2, rate: 10, count: 9, second: '1.25', colours: [2, 2, 2, 2, 3, 3, 3, 3, 3] },
];

test('a clip opens its own part of the page; the frames chosen are counted first, then made at their times, a tick each', async () => {
  await removeAll();
  await page.select('#picture-duration', '5');  // a slideshow of pictures leaves a clip's motion alone
  await addFrames(page, [gif]);  // 10 frames already here count against the limit
  for (const part of parts) {
    await addClip(page, makeClip(work, part.file, part.codec));
    assert.equal(await page.evaluate(() => document.activeElement.id), 'clip-start', 'focus moves to the clip\'s part');
    assert.match((await notes(page))[0], new RegExp(`^${part.file.replace('.', '\\.')}: a video \\(.*\\) of 2\\.0 s, 64 x 48: choose the part of the clip below$`));
    // By default the whole clip at the player's 15 frames a second.
    assert.deepEqual(await page.evaluate(() => ['clip-start', 'clip-end', 'clip-rate'].map((id) => document.getElementById(id).value)), ['0', '2', '15']);
    const have = (await frameFacts(page)).length;
    assert.equal(await page.$eval('#clip-count', (e) => e.textContent),
      `That makes 30 frames, which play in 2.0 s at the default speed; with the ${have} frames already here, ${have + 30} of at most 1024.`);
    const said = await chooseClipRange(page, part);
    assert.match(said, new RegExp(`^That makes ${part.count} frames,`));
    const before = have;
    await makeClipFrames(page, part.count);
    const facts = (await frameFacts(page)).slice(before);
    assert.equal(facts.length, part.count, part.file);
    assert.deepEqual(facts[1], [`${part.file} #2`, `from video at ${part.second} s`]);
    const colours = (await frameColours(page, 30, 20, clipColours)).slice(before);
    assert.deepEqual(colours, part.colours.map((i) => clipColours[i]), part.file);
    assert.deepEqual((await page.evaluate(() => window.studio.list.frames.map((f) => f.ticks))).slice(before),
      Array(part.count).fill(1), part.file);
    assert.equal(await page.$eval('#clip-panel', (e) => e.hidden), true);
  }
  await assertSaverSound('clips');
  await page.select('#picture-duration', 'tick');
});

test('Cancel stops the making and adds none of its frames; pressed again it closes the clip\'s part', async () => {
  await removeAll();
  await addClip(page, path.join(work, 'vp9.webm'));
  await chooseClipRange(page, { rate: 60 });
  await page.click('#clip-make');
  await page.waitForFunction(() => Number(document.getElementById('clip-progress').value) >= 3);
  await page.click('#clip-cancel');
  await page.waitForFunction(() => !document.getElementById('clip-make').disabled);
  const said = await page.$eval('#clip-count', (e) => e.textContent);
  assert.match(said, /^Cancelled: none of the \d+ frames made so far were added\./);
  assert.ok(Number(said.match(/\d+/)[0]) < 120, said);
  assert.equal(await page.evaluate(() => window.studio.list.frames.length), 0);
  // The part stays open to choose again; the checks run with it open.
  const { violations, incomplete } = await checkAccessibility(page);
  assert.deepEqual(violations.map((v) => v.id), [], describeViolations(violations));
  assert.deepEqual(unreviewed(incomplete).map((v) => v.id), [], describeIncomplete(unreviewed(incomplete)));
  await page.click('#clip-cancel');
  assert.equal(await page.$eval('#clip-panel', (e) => e.hidden), true);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'add-frames');
});

test('a clip the browser cannot play is refused with its kind and what to do', async () => {
  const bad = path.join(work, 'broken.mp4');
  fs.writeFileSync(bad, Buffer.concat([Buffer.from([0, 0, 0, 24]), Buffer.from('ftypisom\0\0\0\0isommp41'), crypto.randomBytes(4000)]));
  for (const [file, reason] of [
    [bad, 'a video (MP4) this browser cannot play: convert it to WebM (VP9) or MP4 (H.264) and add it again, or take its frames out as JPEG pictures'],
    [makeSoundOnly(work), 'a video (WebM or Matroska) with sound but no pictures: convert it to WebM (VP9) or MP4 (H.264) and add it again, or take its frames out as JPEG pictures'],
  ]) {
    await addClip(page, file);
    const refused = await page.evaluate(() => window.studio.list.refused.at(-1));
    assert.deepEqual(refused, { name: path.basename(file), reason });
    assert.equal(await page.$eval('#clip-panel', (e) => e.hidden), true);
  }
  assert.deepEqual(studio.errors, []);
});
