// The same files through the page and through scrpack pack make the same frames: as many, in
// the same order, of the same sizes, with the same durations; JPEGs the player takes are the
// same bytes.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { addFrames, downloadSaver } from './browser.mjs';
import { closeWork, openWork, scrpack } from './fixtures.mjs';
import { makeAnimatedGif } from './motion-fixtures.mjs';
import { makeStills, makeTurnedPhoto, saverFrames } from './picture-fixtures.mjs';

let work, frames, studio, page;
before(async () => {
  ({ work, frames, studio, page } = await openWork('agreement'));
});
after(() => closeWork({ work, studio }));

// Each frame of scrpack info's listing as "W x H, T ticks".
const listed = (info) => [...info.matchAll(/^frame \d+: \d+ bytes, (\d+ x \d+) pixels.*?(?:, (\d+) ticks? \(.*)?$/gm)]
  .map((m) => `${m[1]}, ${m[2] || 1} ticks`);

test('a JPEG, a PNG, a photo on its side and an animated GIF make the same frames both ways', async () => {
  const files = [frames[0], makeStills(work)[0].file, makeTurnedPhoto(work), makeAnimatedGif(work)];
  await addFrames(page, files);
  await page.waitForFunction(() => !window.studio.list.busy && window.studio.list.frames.length === 13);
  const fromPage = saverFrames(await downloadSaver(page, studio.downloads, 'agreement', 64),
    path.join(work, 'from-page'));
  const packed = scrpack(['pack', '-o', path.join(work, 'packed.scr'), ...files]);
  assert.equal(packed.status, 0, packed.err);
  const fromScrpack = saverFrames(fs.readFileSync(path.join(work, 'packed.scr')), path.join(work, 'from-scrpack'));
  assert.equal(fromPage.info.status, 0, fromPage.info.err);
  assert.deepEqual(listed(fromPage.info.out), listed(fromScrpack.info.out));
  assert.equal(listed(fromScrpack.info.out).length, 13);
  assert.ok(fromPage.frames[0].equals(fromScrpack.frames[0]), 'the JPEG is the same bytes');
});
