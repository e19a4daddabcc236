// What the author sees in Firefox ESR, whose layout, video seeking and decoders are its own: the
// action bar in view with 300 frames and frame buttons of at least 24 px, the clip's pictures at
// its start and end, an opened saver's thumbnails.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { closeWork, openWork } from './fixtures.mjs';
import { barStaysInView, clipStillsFollow, openedThumbnails } from './seen-steps.mjs';

let work, frames, studio, page;

before(async () => {
  ({ work, frames, studio, page } = await openWork('firefox-seen', 'firefox'));
});

after(() => closeWork({ work, studio }));

test('the action bar stays in view over 300 frames, and every frame button is at least 24 x 24 px', async () => {
  await barStaysInView(page, frames);
});

test('the clip\'s part shows the pictures at the start and the end chosen', async () => {
  await clipStillsFollow(page, work);
});

test('an opened saver shows its frames as thumbnails', async () => {
  await openedThumbnails(page, work, frames);
  assert.deepEqual(studio.errors, []);
});
