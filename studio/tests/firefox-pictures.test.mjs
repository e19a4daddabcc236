// Pictures made into frames in Firefox ESR, whose decoders, EXIF handling, canvas encoding and
// scaling are not Chromium's: still pictures of every kind, a photo whose EXIF turns it (turned
// upright or kept as stored, the thumbnail, the preview and the saver agreeing), a frame fitted
// to a screen.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { addFrames, downloadSaver } from './browser.mjs';
import { closeWork, convert, openWork } from './fixtures.mjs';
import { clickInView, djpeg, frameFacts, orientations, saverFrames, stillsBecomeFrames, turnedPhotoAgrees } from './picture-fixtures.mjs';

let work, studio, page;

before(async () => {
  ({ work, studio, page } = await openWork('firefox-pictures', 'firefox'));
});

after(() => closeWork({ work, studio }));

test('still pictures Firefox decodes become frames named for what they came from, in a saver scrpack accepts', async () => {
  await stillsBecomeFrames({ page, studio, work });
});

for (const o of orientations) {
  test(`a photo whose EXIF turns it, ${o.name}: the thumbnail, the preview and the saver agree`, async () => {
    await turnedPhotoAgrees({ page, studio, work }, o);
  });
}

test('a frame larger than the screen is fitted to it, proportions kept', async () => {
  const wide = path.join(work, 'wide.jpg');
  convert('-size', '2400x1800', 'gradient:red-blue', '-quality', '85', wide);
  await clickInView(page, '#remove-all');
  await addFrames(page, [wide]);
  await clickInView(page, '#fit-prompt-button');
  await page.waitForFunction(() => /^Fitted/.test(document.getElementById('fit-result').textContent), { timeout: 30000 });
  assert.deepEqual(await frameFacts(page),
    [{ name: 'wide.jpg', origin: 'fitted to 1920 x 1080', width: 1440, height: 1080, coding: 'baseline' }]);
  const { info, frames } = saverFrames(await downloadSaver(page, studio.downloads, 'fitted', 64), path.join(work, 'fitted'));
  assert.equal(info.status, 0, info.err);
  // The gradient runs from red at the top to blue at the bottom, as it did before.
  const picture = djpeg(frames[0]);
  const [top, bottom] = [picture.at(720, 10), picture.at(720, 1069)];
  assert.ok(top[0] > 200 && top[2] < 40 && bottom[2] > 200 && bottom[0] < 40, `top ${top}, bottom ${bottom}`);
  assert.deepEqual(studio.errors, []);
});
