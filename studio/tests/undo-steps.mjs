// Undo and redo of changes to the frames, driven as an author does (the list's keys, the
// buttons, Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y), shared by the Chromium and Firefox ESR tests. The
// pictures are small photo-like JPEGs (plasma), named out of order so that sorting moves them.
import assert from 'node:assert/strict';
import path from 'node:path';
import { addFrames, openSaver } from './browser.mjs';
import { closeWork, convert, openWork, scrpack } from './fixtures.mjs';
import { clickInView } from './picture-fixtures.mjs';
import { after, before, test } from 'node:test';

export const names = (page) => page.evaluate(() => window.studio.list.frames.map((f) => f.name));
export const ticks = (page) => page.evaluate(() => window.studio.list.frames.map((f) => f.ticks));
const buttons = (page) => page.evaluate(() => ['undo', 'redo'].map((id) => {
  const b = document.getElementById(id);
  return b.disabled ? '(' + b.textContent + ')' : b.textContent;
}));

// Waits until the live region says exactly `words`.
export const spoken = (page, words) => page.waitForFunction((w) => document.getElementById('announcer').textContent === w,
  { timeout: 5000 }, words).catch(async () => {
  assert.equal(await page.$eval('#announcer', (e) => e.textContent), words);
});

// Photo-like JPEGs `name` (w x h) in `dir`, each of its own seed.
export function makePhotos(dir, specs) {
  return specs.map(([name, w, h], i) => {
    const file = path.join(dir, name);
    convert('-size', `${w}x${h}`, '-seed', String(11 + i), 'plasma:', '-quality', '88', file);
    return file;
  });
}

async function key(page, combo) {
  const keys = combo.split('+');
  for (const k of keys.slice(0, -1)) await page.keyboard.down(k);
  await page.keyboard.press(keys[keys.length - 1]);
  for (const k of keys.slice(0, -1).reverse()) await page.keyboard.up(k);
}

async function removeAll(page) {
  await clickInView(page, '#remove-all');
}

// A move, a sort, a duration and Remove all, each spoken and named on the Undo button; undone
// one by one back to no frames, and redone, with the frame objects themselves coming back.
export async function undoAndRedoEachChange(page, work) {
  await removeAll(page);
  const photos = makePhotos(work, [['c.jpg', 160, 120], ['a.jpg', 120, 160], ['d.jpg', 160, 120], ['b.jpg', 100, 100]]);
  await addFrames(page, photos);
  assert.deepEqual(await names(page), ['c.jpg', 'a.jpg', 'd.jpg', 'b.jpg']);
  assert.deepEqual(await buttons(page), ['Undo add 4 frames', '(Redo)']);

  await page.focus('#frame-list li:first-child');
  await key(page, 'Alt+ArrowRight');
  await spoken(page, 'Moved frame 1 to 2.');
  assert.deepEqual(await names(page), ['a.jpg', 'c.jpg', 'd.jpg', 'b.jpg']);
  await clickInView(page, '#sort-by-name');
  await spoken(page, 'Sorted 4 frames by name.');
  assert.deepEqual(await names(page), ['a.jpg', 'b.jpg', 'c.jpg', 'd.jpg']);
  await page.click('#frame-list li:nth-child(2) canvas');
  await page.locator('#frame-seconds').fill('1');
  await page.click('#apply-duration');
  assert.deepEqual(await ticks(page), [1, 15, 1, 1]);
  await page.evaluate(() => { window.keptFrames = window.studio.list.frames.slice(); });
  await removeAll(page);
  await spoken(page, 'Removed 4 frames. Ctrl+Z brings them back.');
  assert.deepEqual(await buttons(page), ['Undo remove all', '(Redo)']);

  // The focus is on Remove all: the keys work anywhere but in a text field.
  const steps = [
    ['Control+z', ['a.jpg', 'b.jpg', 'c.jpg', 'd.jpg'], [1, 15, 1, 1], 'Undid remove all; 4 frames now.',
      ['Undo duration of frame 2', 'Redo remove all']],
    ['Control+z', ['a.jpg', 'b.jpg', 'c.jpg', 'd.jpg'], [1, 1, 1, 1], 'Undid duration of frame 2; 4 frames now.',
      ['Undo sort by name', 'Redo duration of frame 2']],
    ['Control+z', ['a.jpg', 'c.jpg', 'd.jpg', 'b.jpg'], [1, 1, 1, 1], 'Undid sort by name; 4 frames now.',
      ['Undo move frame 1 to 2', 'Redo sort by name']],
    ['Control+z', ['c.jpg', 'a.jpg', 'd.jpg', 'b.jpg'], [1, 1, 1, 1], 'Undid move frame 1 to 2; 4 frames now.',
      ['Undo add 4 frames', 'Redo move frame 1 to 2']],
    ['Control+Shift+Z', ['a.jpg', 'c.jpg', 'd.jpg', 'b.jpg'], [1, 1, 1, 1], 'Redid move frame 1 to 2; 4 frames now.',
      ['Undo move frame 1 to 2', 'Redo sort by name']],
    ['Control+y', ['a.jpg', 'b.jpg', 'c.jpg', 'd.jpg'], [1, 1, 1, 1], 'Redid sort by name; 4 frames now.',
      ['Undo sort by name', 'Redo duration of frame 2']],
    ['#redo', ['a.jpg', 'b.jpg', 'c.jpg', 'd.jpg'], [1, 15, 1, 1], 'Redid duration of frame 2; 4 frames now.',
      ['Undo duration of frame 2', 'Redo remove all']],
    ['#undo', ['a.jpg', 'b.jpg', 'c.jpg', 'd.jpg'], [1, 1, 1, 1], 'Undid duration of frame 2; 4 frames now.',
      ['Undo sort by name', 'Redo duration of frame 2']],
  ];
  for (const [how, order, times, words, named] of steps) {
    if (how.startsWith('#')) await clickInView(page, how);
    else await key(page, how);
    assert.deepEqual(await names(page), order, how);
    assert.deepEqual(await ticks(page), times, how);
    await spoken(page, words);
    assert.deepEqual(await buttons(page), named, how);
  }
  // The frames that came back are the ones removed, not copies, and their thumbnails still show.
  assert.equal(await page.evaluate(() => window.studio.list.frames.every((f, i) => f === window.keptFrames[i])), true);
  const lit = await page.$$eval('#frame-list canvas', (canvases) => canvases.map((c) =>
    c.getContext('2d').getImageData(0, 0, c.width, c.height).data.some((v, i) => i % 4 !== 3 && v > 16)));
  assert.deepEqual(lit, [true, true, true, true]);

  // A new change leaves nothing to redo.
  await page.focus('#frame-list li:first-child');
  await page.keyboard.press('Delete');
  await spoken(page, 'Removed frame 1.');
  assert.deepEqual(await buttons(page), ['Undo remove frame 1', '(Redo)']);
  // Undoing every step leaves the buttons disabled, the focus on the other one.
  for (let i = 0; i < 10 && !await page.$eval('#undo', (b) => b.disabled); i++) await clickInView(page, '#undo');
  assert.deepEqual(await names(page), []);
  assert.deepEqual(await buttons(page), ['(Undo)', 'Redo add 4 frames']);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'redo');
}

// Ctrl+Z in a text or number field is the field's own: the frames stay as they are.
export async function textFieldsKeepTheirUndo(page, work) {
  await removeAll(page);
  await addFrames(page, makePhotos(work, [['e.jpg', 80, 60]]));
  for (const field of ['#saver-name', '#frame-seconds']) {
    await page.locator(field).fill('');
    await page.focus(field);
    await page.keyboard.type('12');
    await key(page, 'Control+z');
    assert.deepEqual(await names(page), ['e.jpg'], field);
    assert.notEqual(await page.$eval(field, (e) => e.value), '12', field + ' undid its own typing');
    await page.locator(field).fill(field === '#saver-name' ? 'my-saver' : '2');
  }
}

// Fitting to a screen and taking in an opened saver's frames are undone and redone.
export async function undoFitAndOpenedSaver(page, work) {
  await removeAll(page);
  const [large] = makePhotos(work, [['large.jpg', 1600, 1200]]);
  await addFrames(page, [large]);
  const sizes = () => page.evaluate(() => window.studio.list.frames.map((f) => f.width + 'x' + f.height));
  await clickInView(page, '#fit-prompt-button');
  await page.waitForFunction(() => /^Fitted/.test(document.getElementById('fit-result').textContent), { timeout: 30000 });
  assert.deepEqual(await sizes(), ['1440x1080']);
  assert.equal(await page.$eval('#undo', (b) => b.textContent), 'Undo fit to 1920 x 1080');
  await clickInView(page, '#undo');
  assert.deepEqual(await sizes(), ['1600x1200']);
  assert.match(await page.$eval('#frame-list li', (e) => e.getAttribute('aria-label')), /large\.jpg, 1600 x 1200, shown for [^,]*$/);
  await clickInView(page, '#redo');
  assert.deepEqual(await sizes(), ['1440x1080']);

  const saver = path.join(work, 'opened.scr');
  const photos = makePhotos(work, [['s1.jpg', 90, 60], ['s2.jpg', 90, 60]]);
  assert.equal(scrpack(['pack', '-o', saver, ...photos]).status, 0);
  await openSaver(page, saver);
  await clickInView(page, '#edit-opened');
  await page.waitForSelector('#edit-replace', { visible: true });
  await clickInView(page, '#edit-replace');
  await page.waitForFunction(() => !window.studio.list.busy && window.studio.list.frames.length === 2);
  assert.equal(await page.$eval('#undo', (b) => b.textContent), 'Undo replace by opened.scr');
  await clickInView(page, '#undo');
  await spoken(page, 'Undid replace by opened.scr; 1 frame now.');
  assert.deepEqual(await sizes(), ['1440x1080']);
  await clickInView(page, '#redo');
  assert.deepEqual(await names(page), ['frame-0001.jpg', 'frame-0002.jpg']);
}

// The tests both browsers run; `more(context)` adds a browser's own, which find the page and
// its work folder in `context` once the tests run.
export function undoTests(browser, more = () => {}) {
  const context = {};
  before(async () => {
    const { work, studio, page } = await openWork((browser === 'firefox' ? 'firefox-' : '') + 'undo', browser);
    Object.assign(context, { work, studio, page });
  });
  after(() => closeWork(context));

  test('a move, a sort, a duration and Remove all are spoken, undone and redone by keys and buttons', async () => {
    await undoAndRedoEachChange(context.page, context.work);
  });
  test('Ctrl+Z in a text or number field undoes its text, not the frames', async () => {
    await textFieldsKeepTheirUndo(context.page, context.work);
  });
  test('fitting to a screen and taking in an opened saver are undone and redone', async () => {
    await undoFitAndOpenedSaver(context.page, context.work);
  });
  more(context);
}
