// Frames of different sizes: the page says so before Play and Download, and "Make all frames
// one size" places each frame whole on black, or cut to fill, at frame 1's size, so a portrait
// photo after a landscape one plays unsquashed.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { checkAccessibility, describeViolations } from './accessibility.mjs';
import { addFrames } from './browser.mjs';
import { closeWork, convert, openWork } from './fixtures.mjs';
import { nearestColour } from './motion-fixtures.mjs';
import { frameColours } from './motion-steps.mjs';
import { pixel, playByHand, tick } from './preview-steps.mjs';

let work, studio, page, landscape, portrait;

before(async () => {
  ({ work, studio, page } = await openWork('one-size'));
  landscape = path.join(work, 'landscape.jpg');
  convert('-size', '240x160', 'xc:yellow', '-quality', '92', landscape);
  // Green, blue and red bands from top to bottom, 80 pixels each.
  portrait = path.join(work, 'portrait.jpg');
  convert('-size', '160x80', 'xc:green', 'xc:blue', 'xc:red', '-append', '-quality', '92', portrait);
});

after(() => closeWork({ work, studio }));

const names = ['green', 'blue', 'red', 'yellow', 'black'];
const sizes = () => page.evaluate(() => window.studio.list.frames.map((f) => [f.width, f.height]));
// Frame 2 in the preview, 240 x 160 in the middle of 1024 x 768: the colour at (x, y) of it.
async function secondFrameAt(points) {
  assert.equal(await playByHand(page, { moving: false, stretch: false, reverse: false }, '1024x768'), 67);
  await tick(page);
  const seen = [];
  for (const [x, y] of points) seen.push(nearestColour(await pixel(page, 392 + x, 304 + y), names));
  await page.click('#stop');
  return seen;
}

test('a portrait photo after a landscape one is warned of before Play and Download, and plays squashed', async () => {
  await addFrames(page, [landscape, portrait]);
  const warning = 'Frames of different sizes: the player draws every frame at frame 1\'s size, 240 x 160, so frame 2 is ' +
    'squashed or stretched to it. "Make all frames one size" under Frames keeps their proportions.';
  for (const id of ['#play-size-warning', '#download-size-warning', '#one-size-text'])
    assert.equal(await page.$eval(id, (e) => (e.closest('[hidden]') ? null : e.textContent)), warning, id);
  assert.deepEqual(await page.$$eval('#one-size-target option', (os) => os.map((o) => o.textContent)),
    ['Frame 1\'s, 240 x 160', 'The screen\'s under "Fit to a screen", 1920 x 1080']);
  assert.equal(await page.$eval('#one-size-target', (e) => e.value), 'frame-1');
  // Squashed: the portrait's bands fill the whole width.
  assert.deepEqual(await secondFrameAt([[20, 80], [120, 10], [120, 150]]), ['blue', 'green', 'red']);
  const { violations } = await checkAccessibility(page);
  assert.deepEqual(violations.map((v) => v.id), [], describeViolations(violations));
});

test('made one size whole, the portrait sits unsquashed on black at frame 1\'s size', async () => {
  await page.click('#one-size-make');
  await page.waitForFunction(() => !window.studio.list.busy && window.studio.list.frames[1].width === 240);
  assert.deepEqual(await sizes(), [[240, 160], [240, 160]]);
  assert.equal(await page.$eval('#one-size-result', (e) => e.textContent), 'Made 1 frame 240 x 160, each whole on black.');
  assert.equal(await page.evaluate(() => window.studio.list.frames[1].origin), 'placed whole on 240 x 160');
  for (const id of ['#one-size', '#play-size-warning', '#download-size-warning'])
    assert.equal(await page.$eval(id, (e) => e.hidden), true, id);
  // 160 x 240 scaled to 107 x 160 in the middle: black beside it, its bands a third each.
  assert.deepEqual(await secondFrameAt([[20, 80], [220, 80], [120, 10], [120, 80], [120, 150]]),
    ['black', 'black', 'green', 'blue', 'red']);
});

test('cut to fill, the portrait covers the frame and loses its top and bottom', async () => {
  await addFrames(page, [portrait]);
  await page.click('#one-size-fill');
  await page.click('#one-size-make');
  await page.waitForFunction(() => !window.studio.list.busy && window.studio.list.frames[2].width === 240);
  assert.deepEqual(await sizes(), [[240, 160], [240, 160], [240, 160]]);
  // The middle 107 rows of it, scaled by 1.5: mostly blue, green and red only near the edges.
  assert.deepEqual((await frameColours(page, 20, 80, names))[2], 'blue');
  assert.deepEqual((await frameColours(page, 120, 40, names))[2], 'blue');
  assert.deepEqual((await frameColours(page, 120, 3, names))[2], 'green');
  assert.deepEqual(studio.errors, []);
});
