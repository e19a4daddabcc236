// Pictures made into frames in Chromium: still pictures of every kind the browser decodes,
// photos whose EXIF orientation turns them (turned upright, or kept as stored, with the
// thumbnail, the preview and the saver agreeing), frames fitted to a screen, and the memory
// the frames need when played, with the question before a download the player cannot hold.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { addFrames, downloaded, downloadSaver, showFrameOptions } from './browser.mjs';
import { checkAccessibility, describeViolations } from './accessibility.mjs';
import { closeWork, convert, openWork } from './fixtures.mjs';
import { clickInView, frameFacts as facts, orientations, saverFrames, stillsBecomeFrames, turnedPhotoAgrees, withOrientation }
  from './picture-fixtures.mjs';

let work, frames, studio, page;

before(async () => {
  ({ work, frames, studio, page } = await openWork('pictures'));
});

after(() => closeWork({ work, studio }));

const file = (name) => path.join(work, name);
const text = (selector) => page.$eval(selector, (e) => e.textContent);
const removeAll = () => clickInView(page, '#remove-all');
// What the page said last through its live region.
const spoken = () => page.waitForFunction(() => document.getElementById('announcer').textContent !== '')
  .then(() => text('#announcer'));

test('still pictures the browser decodes become frames named for what they came from, in a saver scrpack accepts', async () => {
  await stillsBecomeFrames({ page, studio, work });
});

test('the JPEG quality chosen is the quality pictures are encoded at', async () => {
  convert('-size', '200x150', 'plasma:', '-seed', '7', file('plasma.png'));
  const sizes = [];
  await showFrameOptions(page);
  for (const quality of ['95', '30']) {
    await page.locator('#jpeg-quality').fill(quality);
    await addFrames(page, [file('plasma.png')]);
    sizes.push(await page.evaluate(() => window.studio.list.frames.at(-1).bytes.length));
  }
  assert.ok(sizes[1] < sizes[0] * 0.6, `quality 30 gives ${sizes[1]} bytes, 95 gives ${sizes[0]}`);
  await page.locator('#jpeg-quality').fill('250');
  await page.$eval('#jpeg-quality', (e) => e.dispatchEvent(new Event('change')));
  assert.equal(await page.$eval('#jpeg-quality', (e) => e.value), '100');
  await page.locator('#jpeg-quality').fill('90');
  await removeAll();
});

test('animations and videos are not this converter\'s; a picture the browser cannot decode is refused as what it is', async () => {
  const ffmpeg = (args, name) => execFileSync('ffmpeg', ['-v', 'error', '-y', '-f', 'lavfi', '-i', 'testsrc=size=32x32:rate=5', '-t', '0.6', ...args, file(name)]);
  convert('-delay', '10', '-size', '40x30', 'xc:red', 'xc:blue', 'xc:lime', '-loop', '0', file('moving.gif'));
  ffmpeg(['-plays', '0', '-f', 'apng'], 'moving.png');
  ffmpeg(['-loop', '0'], 'moving.webp');
  ffmpeg([], 'clip.webm');
  const made = await page.evaluate(async (files) => {
    const results = {};
    for (const [name, bytes] of Object.entries(files)) {
      const data = new Uint8Array(bytes);
      results[name] = { made: await window.studio.pictures.converter(name, data, window.studio.core.inspectJpeg(data)),
        byHeader: window.studio.helpers.PictureFrameCount.byHeader(data) };
    }
    return results;
  }, Object.fromEntries(['moving.gif', 'moving.png', 'moving.webp', 'clip.webm'].map((n) => [n, [...fs.readFileSync(file(n))]])));
  for (const name of ['moving.gif', 'moving.png', 'moving.webp', 'clip.webm']) assert.equal(made[name].made, null, name);
  // Where a browser has no ImageDecoder, the files' own structure gives the count.
  assert.deepEqual(['moving.gif', 'moving.png', 'moving.webp'].map((n) => made[n].byHeader), [3, 3, 3]);

  fs.writeFileSync(file('broken.png'), Buffer.concat([Buffer.from('89504e470d0a1a0a', 'hex'), Buffer.alloc(300, 7)]));
  await addFrames(page, [file('broken.png')]);
  assert.equal(await page.evaluate(() => window.studio.list.frames.length), 0);
  assert.match(await page.$eval('#refused-list li:last-child', (e) => e.textContent),
    /^broken\.png: a PNG picture, not a JPEG: this browser cannot decode it\b/);
  await clickInView(page, '#clear-refusals');
});

test('the EXIF orientation is read in both byte orders, and only its value changes in the copy drawn as stored', async () => {
  const photo = fs.readFileSync(frames[0]);
  const cases = [
    ['big-endian 6', withOrientation(photo, 6, 'MM'), 6],
    ['little-endian 8', withOrientation(photo, 8, 'II'), 8],
    ['little-endian 3', withOrientation(photo, 3, 'II'), 3],
    ['no EXIF', photo, 1],
    ['out of range', withOrientation(photo, 9, 'MM'), 1],
    ['EXIF segment cut short', withOrientation(photo, 6, 'MM').subarray(0, 24), 1],
  ];
  const read = await page.evaluate((cases) => cases.map(([, bytes]) => {
    const { ExifOrientation } = window.studio.helpers;
    const data = new Uint8Array(bytes);
    const stored = ExifOrientation.asStored(data);
    const changed = [...stored].map((b, i) => (b !== data[i] ? i : -1)).filter((i) => i >= 0);
    return { value: ExifOrientation.read(data), after: ExifOrientation.read(stored), changed };
  }), cases.map(([name, bytes, value]) => [name, [...bytes], value]));
  cases.forEach(([name, , value], i) => {
    assert.equal(read[i].value, value, name);
    assert.equal(read[i].after, 1, name);
    assert.ok(read[i].changed.length <= 1, `${name}: ${read[i].changed.length} bytes changed`);
  });
});

for (const o of orientations) {
  test(`a photo whose EXIF turns it, ${o.name}: the thumbnail, the preview and the saver agree`, async () => {
    await turnedPhotoAgrees({ page, studio, work }, o);
  });
}

test('frames larger than the chosen screen are offered to be fitted; fitted, they keep their place and name', async () => {
  await removeAll();
  convert('-size', '4000x3000', 'gradient:red-blue', '-quality', '85', file('wide.jpg'));
  convert('-size', '3000x4000', 'gradient:yellow-green', '-quality', '85', file('tall.jpg'));
  await addFrames(page, [file('wide.jpg'), frames[0], file('tall.jpg')]);
  const memory = (4000 * 3000 + 187 * 199 + 3000 * 4000) * 4;
  assert.match(await text('#frame-memory'), new RegExp(`need 91\\.7 MB of memory \\(${memory.toLocaleString('en')} bytes`));
  assert.equal(await page.$eval('#fit-prompt', (e) => e.hidden), false);
  assert.match(await text('#fit-prompt-text'), /^2 frames are larger than 1920 x 1080\. Fitted to it, the frames would need 9\.4 MB of memory when played, instead of 91\.7 MB\.$/);
  await showFrameOptions(page);
  await page.select('#fit-screen', '1280x720');
  assert.match(await text('#fit-prompt-text'), /^2 frames are larger than 1280 x 720\./);
  const small = await page.evaluate(() => window.studio.list.frames[1].bytes.length);

  await page.evaluate(() => { document.getElementById('announcer').textContent = ''; });
  await page.focus('#fit-prompt-button');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => /^Fitted/.test(document.getElementById('fit-result').textContent), { timeout: 30000 });
  assert.deepEqual(await facts(page), [
    { name: 'wide.jpg', origin: 'fitted to 1280 x 720', width: 960, height: 720, coding: 'baseline' },
    { name: 'frame1.jpg', origin: null, width: 187, height: 199, coding: 'baseline' },
    { name: 'tall.jpg', origin: 'fitted to 1280 x 720', width: 540, height: 720, coding: 'baseline' },
  ]);
  assert.equal(await page.evaluate(() => window.studio.list.frames[1].bytes.length), small, 'a frame that fits is left alone');
  const result = await text('#fit-result');
  assert.match(result, /^Fitted 2 frames to 1280 x 720: 4000 x 3000 became 960 x 720; 3000 x 4000 became 540 x 720\. Memory when played: 91\.7 MB before, 4\.3 MB now\./);
  assert.equal(await spoken(), result);
  assert.equal(await page.$eval('#fit-prompt', (e) => e.hidden), true);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'fit-frames');
  assert.match(await page.$eval('#frame-list li:first-child', (e) => e.getAttribute('aria-label')), /: wide\.jpg, 960 x 720, shown for 0\.067 s, fitted to 1280 x 720$/);

  const saver = await downloadSaver(page, studio.downloads, 'fitted', 64);
  const { info } = saverFrames(saver, file('fitted'));
  assert.equal(info.status, 0, info.err);
  assert.deepEqual([...info.out.matchAll(/(\d+) x (\d+) pixels/g)].map((m) => m[0]), ['960 x 720 pixels', '187 x 199 pixels', '540 x 720 pixels']);
  await page.select('#fit-screen', 'as-they-are');
  assert.equal(await page.$eval('#fit-frames', (e) => e.disabled), true);
  await page.select('#fit-screen', '1920x1080');
});

test('frames the 32-bit player holds only on 64-bit Windows: the verdicts say so, and its download asks first', async (t) => {
  await removeAll();
  // 41 photos of 4000 x 3000 need 1.83 GB (1,968,000,000 bytes) when played: more than the
  // 1848 MB the 32-bit player has on 32-bit Windows.
  const copies = Array.from({ length: 41 }, (_, i) => file(`photo-${String(i + 1).padStart(2, '0')}.jpg`));
  for (const copy of copies) fs.copyFileSync(file('wide.jpg'), copy);
  await addFrames(page, copies);
  const memory = await text('#frame-memory');
  assert.match(memory, /need 1\.8 GB of memory \(1,968,000,000 bytes/);
  assert.match(memory, /32-bit player: fits on 64-bit Windows only \(it has about 3\.8 GB there, 1\.8 GB on 32-bit Windows\)/);
  assert.match(memory, /64-bit player: fits where the computer has 1\.8 GB of memory free\./);
  assert.match(await text('#fit-prompt-text'), /^41 frames are larger than 1920 x 1080\./);

  await page.select('#player-bits', '32');
  assert.match(await text('#download-memory'), /The 32-bit player: fits on 64-bit Windows only/);
  const target = path.join(studio.downloads, 'too-large.scr');
  fs.rmSync(target, { force: true });
  await page.locator('#saver-name').fill('too-large');
  await clickInView(page, '#download');
  assert.equal(await page.$eval('#download-confirm', (e) => e.hidden), false);
  assert.match(await text('#download-confirm-text'),
    /^These frames need 1\.8 GB of memory when played: the 32-bit player holds them on 64-bit Windows \(about 3\.8 GB\) but not on 32-bit Windows \(about 1\.8 GB\)/);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'download-cancel');
  assert.equal(await spoken(), await text('#download-confirm-text'));
  const { violations } = await checkAccessibility(page);
  assert.deepEqual(violations.map((v) => v.id), [], describeViolations(violations));
  await page.keyboard.press('Enter');  // "Do not download"
  assert.equal(await page.$eval('#download-confirm', (e) => e.hidden), true);
  await new Promise((r) => setTimeout(r, 500));
  assert.equal(fs.existsSync(target), false, 'nothing downloaded');

  await clickInView(page, '#download');
  await clickInView(page, '#download-anyway');
  const saver = await downloaded(target);
  t.diagnostic(`saver of ${saver.length} bytes`);
  assert.equal(saverFrames(saver, file('large')).info.status, 0);

  // The 64-bit player has the memory of the computer: no question.
  const again = await downloadSaver(page, studio.downloads, 'large-64', 64);
  assert.ok(again.length > 0);
  assert.equal(await page.$eval('#download-confirm', (e) => e.hidden), true);
});

test('the verdicts at the players\' limits', async () => {
  const GB = 2 ** 30, MB = 2 ** 20;
  const cases = [
    [1848 * MB, 32, /^fits \(/, null],
    [1848 * MB + 1, 32, /^fits on 64-bit Windows only/, /not on 32-bit Windows/],
    [3896 * MB + 1, 32, /^too much \(it has at most about 3\.8 GB, on 64-bit Windows\)/, /more than the 32-bit player can hold anywhere/],
    [4 * GB, 64, /^fits where the computer has 4\.0 GB of memory free$/, null],
    [4 * GB + 1, 64, /^fits only where the computer has 4\.0 GB of memory free, more than many computers have$/, /only on a computer with that much memory free/],
  ];
  const said = await page.evaluate((cases) => cases.map(([bytes, bits]) => {
    const { PlayerMemory } = window.studio.helpers;
    return [PlayerMemory.verdict(bytes, bits).text, PlayerMemory.question(bytes, bits)];
  }), cases.map(([b, bits]) => [b, bits]));
  cases.forEach(([bytes, bits, verdict, question], i) => {
    assert.match(said[i][0], verdict, `${bytes} bytes, ${bits}-bit`);
    if (question) assert.match(said[i][1], question, `${bytes} bytes, ${bits}-bit`);
    else assert.equal(said[i][1], null, `${bytes} bytes, ${bits}-bit`);
  });
  assert.deepEqual(studio.errors, []);
});
