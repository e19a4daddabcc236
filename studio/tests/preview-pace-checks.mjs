// What the preview does with photos of real detail, checked alike in every browser: it says
// "Preparing n of N" while its workers decode them ahead of the show, then "Playing", and from
// then on every tick shows the next frame at once (no tick waits for a picture); Stop and
// Remove all end the workers with the pictures; Play full screen ends on a key or a click.
import assert from 'node:assert/strict';
import { expectedOverTicks, pixelsOverTicks, playByHand } from './preview-steps.mjs';
import { makeDetailedPhotos, nearestMark } from './photo-fixtures.mjs';
import { after, before, test } from 'node:test';
import { addFrames } from './browser.mjs';
import { closeWork, openWork } from './fixtures.mjs';

const held = (page) => page.evaluate(() => {
  const preview = window.studio.preview;
  return { workers: preview.pictures ? preview.pictures.workers.workers.length : 0, bitmaps: preview.backEnd.bitmapCount(),
    cores: navigator.hardwareConcurrency, active: preview.active, status: document.getElementById('show-status').textContent };
});

// `count` photos in the list, made by makeDetailedPhotos.
export async function checkPreparingThenPace(page, count) {
  await page.evaluate(() => {
    const status = document.getElementById('show-status');
    const preview = window.studio.preview;
    window.statusesSeen = [];
    new MutationObserver(() => window.statusesSeen.push([status.textContent, preview.backEnd.bitmapCount()]))
      .observe(status, { childList: true, characterData: true, subtree: true });
  });
  await playByHand(page, { moving: false, stretch: false, reverse: false }, '1024x768');
  const seen = await page.evaluate(() => window.statusesSeen);
  const texts = seen.map(([text]) => text).join(' | ');
  const playing = seen.findIndex(([text]) => text.startsWith('Playing in the window'));
  assert.equal(seen[0][0], `Preparing 0 of ${count} pictures…`, texts);
  assert.ok(playing > 0, texts);
  for (const [text] of seen.slice(0, playing)) assert.match(text, new RegExp(`^Preparing [0-${count}] of ${count} pictures…$`), texts);
  assert.ok(seen.some(([text]) => text === `Preparing ${count - 1} of ${count} pictures…`), texts);
  assert.equal(seen[playing][1], count, 'every picture is there when it says "Playing"');
  const { workers, cores } = await held(page);
  assert.ok(workers >= 1 && workers <= Math.max(1, cores), `${workers} workers on ${cores} cores`);
  // The middle of 1024 x 768 shows the middle of each photo, its mark, after ticks 1 to 3 passes.
  const marks = (await pixelsOverTicks(page, 512, 384, 3 * count)).map(nearestMark);
  assert.deepEqual(marks, expectedOverTicks(Array(count).fill(1), 3 * count + 1, (i) => i).slice(1));
}

// Playing (by checkPreparingThenPace or otherwise) with frames in the list.
export async function checkStopAndRemoveAllRelease(page, addAgain) {
  await page.click('#stop');
  assert.deepEqual(await held(page), { ...await held(page), workers: 0, bitmaps: 0, active: false, status: 'Not playing.' });
  await page.click('#play');
  await page.waitForFunction(() => window.studio.preview.playing, { timeout: 60000 });
  assert.ok((await held(page)).workers >= 1);
  await page.click('#remove-all');
  await page.waitForFunction(() => !window.studio.preview.active);
  const removed = await held(page);
  assert.deepEqual([removed.workers, removed.bitmaps], [0, 0]);
  await addAgain();
}

// Each way of ending full screen: the preview leaves it and stops, as the show ends.
export async function checkFullScreen(page) {
  await page.evaluate(() => { delete window.studio.preview.backEnd.setTimer; });
  const enders = [
    ['Escape', () => page.keyboard.press('Escape')],
    ['a letter key', () => page.keyboard.press('KeyA')],
    ['a click', () => page.mouse.click(200, 200)],
  ];
  for (const [name, end] of enders) {
    await page.click('#play-full-screen');
    await page.waitForFunction(() => document.fullscreenElement === document.getElementById('display') &&
      window.studio.preview.active, { timeout: 30000 });
    await end();
    await page.waitForFunction(() => !document.fullscreenElement && !window.studio.preview.active, { timeout: 10000 })
      .catch(() => assert.fail(`${name} did not end full screen`));
    assert.equal((await held(page)).status, 'Not playing.', name);
  }
}

// The tests, in the browser given.
export function previewPaceTests(browser) {
  let work, studio, page, photos;
  before(async () => {
    ({ work, studio, page } = await openWork(browser === 'firefox' ? 'firefox-preview' : 'preview-pace', browser));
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
}
