// Undo and redo of every change to the frames, and the sentences the live region speaks of
// changes and of files added.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { addFrames } from './browser.mjs';
import { makeAnimatedGif } from './motion-fixtures.mjs';
import { clickInView } from './picture-fixtures.mjs';
import { makePhotos, names, spoken, undoTests } from './undo-steps.mjs';

undoTests('chromium', (context) => {
  // The page's own sentences: the same in every browser, so checked here only.
  test('files added again, or refused alike, are spoken in one sentence for each kind, not one for each frame', async () => {
    const { page, work } = context;
    await clickInView(page, '#remove-all');
    const gif = makeAnimatedGif(work);
    const [photo] = makePhotos(work, [['photo.jpg', 120, 90]]);
    await addFrames(page, [gif, photo]);
    const again = ['again1.jpg', 'again2.jpg'].map((name) => path.join(work, name));
    for (const file of again) fs.copyFileSync(photo, file);
    const empty = ['e1.jpg', 'e2.jpg', 'e3.jpg', 'e4.jpg'].map((name) => path.join(work, name));
    for (const file of empty) fs.writeFileSync(file, '');
    await addFrames(page, [gif, ...again, ...empty]);
    assert.equal((await names(page)).length, 23);
    const note = await page.$eval('#conversion-notes li', (e) => e.textContent);
    await spoken(page, 'Added 12 frames. 4 of 7 files were not added: e1.jpg, e2.jpg, e3.jpg and 1 more, an empty file, not a JPEG picture. ' +
      'anim.gif: 10 of its frames are the same as frames already here; they were added anyway. ' +
      '2 JPEG files are the same as frames already here (again1.jpg and again2.jpg); they were added anyway. ' + note);
    await addFrames(page, [again[0]]);
    await spoken(page, 'Added 1 frame. again1.jpg is the same as frame 11; it was added anyway.');
  });
});
