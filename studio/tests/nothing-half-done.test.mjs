// Nothing half done: while files are added or frames fitted, Download and Play say what runs and
// make nothing of it, the work's progress shows in the bar in view, with the options folded; a
// fit cancelled leaves every frame as it was, one finished is downloaded whole. The frames are
// photo-like pictures with real detail, which take their time to decode, scale and encode.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { addFrames, downloadSaver } from './browser.mjs';
import { closeWork, convert, openWork, scrpack } from './fixtures.mjs';

let work, frames, studio, page;
const photos = [];

before(async () => {
  ({ work, frames, studio, page } = await openWork('half-done'));
  // Fractal clouds under fine noise: about 1 MB of JPEG each, as a camera's 6 MP photo is.
  for (const seed of [1, 2, 3]) {
    const file = path.join(work, `photo-${seed}.jpg`);
    convert('-seed', String(seed), '-size', '600x400', 'plasma:fractal', '-resize', '3000x2000!',
      '-attenuate', '0.3', '+noise', 'Uniform', '-quality', '90', file);
    photos.push(file);
  }
  for (let i = 4; i <= 12; i++) {
    photos.push(path.join(work, `photo-${i}.jpg`));
    fs.copyFileSync(photos[(i - 1) % 3], photos[i - 1]);
  }
});

after(() => closeWork({ work, studio }));

const text = (selector) => page.$eval(selector, (e) => e.textContent);
const savers = () => fs.existsSync(studio.downloads) ? fs.readdirSync(studio.downloads).filter((f) => /\.scr/.test(f)) : [];
// The photos' frames: the small frame added first is never fitted.
const frameFacts = () => page.evaluate(() => window.studio.list.frames.filter((f) => f.name.startsWith('photo')).map((f) =>
  ({ name: f.name, key: f.key, width: f.width, height: f.height, thumbAlive: Boolean(f.thumb && f.thumb.width > 0) })));

// The bar's progress line as the author sees it: its words, and whether it is whole in the window.
const busyLine = () => page.evaluate(() => {
  const line = document.getElementById('busy-line');
  const r = line.getBoundingClientRect();
  return { hidden: line.hidden, text: document.getElementById('busy-text').textContent,
    inView: r.height > 0 && r.top >= 0 && r.bottom <= window.innerHeight };
});

// Presses Download and Play while work runs; each must say so in the banner and do nothing.
async function downloadAndPlaySay(sentence) {
  for (const [button, action] of [['#download', 'download'], ['#play', 'play']]) {
    await page.click(button);
    assert.match(await text('#notice-text'), sentence(action), button);
  }
  assert.equal(await page.evaluate(() => window.studio.preview.active), false, 'nothing plays');
}

test('while files are added, Download and Play say so and make nothing', async () => {
  await page.setViewport({ width: 1366, height: 768 });
  await addFrames(page, [frames[0]]);  // Download and Play are there to press
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#add-frames')]);
  await chooser.accept(photos);
  await page.waitForFunction(() => window.studio.busy.current() !== null);
  const line = await busyLine();
  assert.match(line.text, /^Adding \d+ of 12 files…$/);
  assert.ok(line.inView, 'the progress is in view');
  await downloadAndPlaySay((action) => new RegExp(`^Still adding \\d+ of 12 files: ${action} when that is done, so that no frame is half made\\.$`));
  await page.waitForFunction(() => !window.studio.list.busy && window.studio.list.frames.length === 13, { timeout: 120000 });
  assert.equal((await busyLine()).hidden, true);
  assert.deepEqual(savers(), []);
});

test('Cancel during a fit leaves every frame as it was', async () => {
  const before = await frameFacts();
  assert.equal(before.length, 12);
  assert.ok(before.every((f) => f.width === 3000 && f.thumbAlive));
  assert.equal(await page.$eval('#frame-options', (e) => e.open), false);
  await page.click('#fit-prompt-button');
  await page.waitForFunction(() => Number(document.getElementById('busy-progress').value) >= 2, { timeout: 60000 });
  assert.match((await busyLine()).text, /^Fitting \d+ of 12 frames to 1920 x 1080…$/);
  await page.click('#busy-cancel');
  await page.waitForFunction(() => !window.studio.list.busy);
  assert.equal(await text('#fit-result'), 'Fitting cancelled: the frames are as they were.');
  assert.deepEqual(await frameFacts(), before);
  assert.equal((await busyLine()).hidden, true);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'download', 'the focus stays in the bar');
});

test('during a fit, Download and Play say so, the frames stay as they were, and the saver after it holds every frame fitted', async () => {
  await page.click('#fit-prompt-button');
  await page.waitForFunction(() => Number(document.getElementById('busy-progress').value) >= 1, { timeout: 60000 });
  const line = await busyLine();
  assert.match(line.text, /^Fitting \d+ of 12 frames to 1920 x 1080…$/);
  assert.ok(line.inView, 'the fit\'s progress is in view while its options are folded');
  await downloadAndPlaySay((action) => new RegExp(`^Still fitting \\d+ of 12 frames to 1920 x 1080: ${action} when that is ` +
    'done, so that no frame is half made, or press Cancel to stop it\\.$'));
  assert.ok((await frameFacts()).every((f) => f.width === 3000), 'no frame is fitted before all are');
  await page.waitForFunction(() => /^Fitted/.test(document.getElementById('fit-result').textContent), { timeout: 120000 });
  assert.deepEqual(savers(), [], 'nothing was saved meanwhile');
  assert.ok((await frameFacts()).every((f) => f.width === 1620 && f.height === 1080 && f.thumbAlive));
  const saver = await downloadSaver(page, studio.downloads, 'fitted', 64);
  fs.writeFileSync(path.join(work, 'fitted-copy.scr'), saver);
  const info = scrpack(['info', 'fitted-copy.scr'], work);
  assert.equal(info.status, 0, info.err);
  assert.equal(info.out.match(/^frame \d+: \d+ bytes, 1620 x 1080 pixels/gm).length, 12, info.out);
  assert.match(info.out, /^frame 1: \d+ bytes, 187 x 199 pixels/m);
  assert.deepEqual(studio.errors, []);
});
