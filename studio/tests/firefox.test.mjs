// The authoring page's main flows in Firefox ESR, whose JPEG decoder, canvas, timers and
// downloads are not Chromium's: frames in, the preview playing them, the saver downloaded
// byte for byte as scrpack makes it, and a saver opened and listed as scrpack info lists it.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { addFrames, downloadSaver, openSaver, setChecked } from './browser.mjs';
import { closeWork, colours, openWork, scrpack } from './fixtures.mjs';

let work, frames, studio, page;

before(async () => {
  ({ work, frames, studio, page } = await openWork('firefox', 'firefox'));
});

after(() => closeWork({ work, studio }));

const pixel = (x, y) => page.evaluate((x, y) =>
  [...document.getElementById('display').getContext('2d').getImageData(x, y, 1, 1).data.slice(0, 3)], x, y);

test('frames come in through the file chooser', async () => {
  await addFrames(page, frames);
  assert.deepEqual(await page.evaluate(() => window.studio.list.frames.map((f) => [f.name, f.decodable])),
    [['frame1.jpg', true], ['frame2.jpg', true], ['frame3.jpg', true]]);
});

test('Play shows the frames one after another, centred on black, on the page\'s own timer', async () => {
  await setChecked(page, '#set-moving', false);
  await setChecked(page, '#set-stretch', false);
  await page.select('#screen', '1024x768');
  await page.click('#play');
  // Frames of 187 x 199 centred on 1024 x 768 cover (418, 284) to (604, 482).
  for (const colour of colours) {
    await page.waitForFunction((colour) => {
      const d = document.getElementById('display').getContext('2d').getImageData(511, 383, 1, 1).data;
      return colour.every((v, i) => Math.abs(v - d[i]) <= 24);
    }, { timeout: 5000 }, colour).catch(async () => assert.fail(`no frame of ${colour}: ${await pixel(511, 383)}`));
    assert.deepEqual(await pixel(415, 383), [0, 0, 0], 'black left of the frame');
  }
  await page.click('#stop');
  assert.equal(await page.evaluate(() => window.studio.preview.playing), false);
});

test('the downloaded saver is byte for byte what scrpack pack makes', async () => {
  const saver = await downloadSaver(page, studio.downloads, 'from-firefox', 64);
  const packed = scrpack(['pack', '-o', 'scrpack.scr', ...frames], work);
  assert.equal(packed.status, 0, packed.err);
  assert.ok(saver.equals(fs.readFileSync(path.join(work, 'scrpack.scr'))), 'the saver differs from scrpack\'s');
});

test('an opened saver is listed as scrpack info lists it', async () => {
  await openSaver(page, path.join(work, 'scrpack.scr'));
  const info = scrpack(['info', 'scrpack.scr'], work);
  assert.equal(info.status, 0, info.err);
  assert.equal(await page.$eval('#saver-listing', (e) => e.textContent), info.out);
  assert.deepEqual(studio.errors, []);
});
