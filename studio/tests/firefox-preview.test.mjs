// The preview with photos of real detail in Firefox ESR, whose workers, decoders and Fullscreen
// API are its own: "Preparing n of N", then a frame a tick; Stop and Remove all end the
// workers; Play full screen.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { addFrames } from './browser.mjs';
import { closeWork, openWork } from './fixtures.mjs';
import { makeDetailedPhotos } from './photo-fixtures.mjs';
import { checkFullScreen, checkPreparingThenPace, checkStopAndRemoveAllRelease } from './preview-pace-checks.mjs';

let work, studio, page, photos;

before(async () => {
  ({ work, studio, page } = await openWork('firefox-preview', 'firefox'));
  photos = makeDetailedPhotos(work);
  await addFrames(page, photos);
});

after(() => closeWork({ work, studio }));

test('"Preparing n of N" while the workers decode the photos, then "Playing" with a frame a tick', async () => {
  await checkPreparingThenPace(page, photos.length);
});

test('Stop and Remove all end the decoding workers and give their pictures back', async () => {
  await checkStopAndRemoveAllRelease(page, () => addFrames(page, photos));
});

test('Play full screen: Escape, any key or a click ends it and the show', async () => {
  await checkFullScreen(page);
  const outside = studio.requests.filter((url) => !/^(file|data|blob):/.test(url));
  assert.deepEqual(outside, []);
  assert.deepEqual(studio.errors, []);
});
