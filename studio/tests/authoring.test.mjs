// What the page tells an author: each refused file named for what it is, a summary up front,
// duplicates noted, scrpack's verdict on every opened file, nothing replaced or left behind
// without asking, a layout that keeps the preview beside the frames, and the WCAG 2.2 A and AA
// rules that axe-core checks in every state of the work.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { checkAccessibility, describeIncomplete, describeViolations, unreviewed } from './accessibility.mjs';
import { addFrames, downloadSaver, openSaver, root } from './browser.mjs';
import { closeWork, convert, openWork, scrpack } from './fixtures.mjs';

let work, frames, studio, page;
const file = (name) => path.join(work, name);

before(async () => {
  ({ work, frames, studio, page } = await openWork('authoring'));
});

after(() => closeWork({ work, studio }));

const frameNames = () => page.evaluate(() => window.studio.list.frames.map((f) => f.name));
const text = (selector) => page.$eval(selector, (e) => e.textContent);
const refusals = () => page.$$eval('#refused-list li', (items) => items.map((li) => li.textContent));

const accessibilityRuns = [];
async function assertAccessible(state) {
  const { violations, incomplete, rules } = await checkAccessibility(page);
  assert.ok(rules.length > 0, 'axe-core ran no rule');
  assert.deepEqual(violations.map((v) => v.id), [], `${state}: violations:\n` + describeViolations(violations));
  const open = unreviewed(incomplete);
  assert.deepEqual(open.map((v) => v.id), [], `${state}: needs review:\n` + describeIncomplete(open));
  accessibilityRuns.push({ state, rules: rules.length, reviewed: describeIncomplete(incomplete) });
  return rules;
}

// Files people have that cannot be frames, each with what its refusal must say.
function strangeFiles() {
  const made = [];
  const write = (name, bytes, reason) => {
    fs.writeFileSync(file(name), bytes);
    made.push([name, reason]);
  };
  write('empty.jpg', Buffer.alloc(0), /^an empty file\b/);
  write('notes.jpg', 'a shopping list\n', /^a text file\b/);
  // The first bytes of the containers are what tells them; the rest is filler, which no
  // browser decodes (pictures it decodes become frames).
  write('picture.png', Buffer.concat([Buffer.from('89504e470d0a1a0a', 'hex'), Buffer.alloc(200)]), /^a PNG picture, not a JPEG\b/);
  write('picture.bmp', Buffer.concat([Buffer.from('BM', 'latin1'), Buffer.alloc(200)]), /^a BMP picture, not a JPEG\b/);
  const box = (brand) => Buffer.concat([Buffer.from([0, 0, 0, 24]), Buffer.from('ftyp' + brand + '\0\0\0\0' + brand + 'mp41'), Buffer.alloc(200)]);
  write('picture.webp', Buffer.concat([Buffer.from('RIFF\x40\0\0\0WEBPVP8 ', 'latin1'), Buffer.alloc(200)]), /^a WebP picture, not a JPEG\b/);
  write('clip.mp4', box('isom'), /^a video \(MP4\) this browser cannot play: convert it to WebM \(VP9\) or MP4 \(H\.264\)/);
  write('clip.mov', box('qt  '), /^a video \(QuickTime\) this browser cannot play\b/);
  write('clip.webm', Buffer.concat([Buffer.from([0x1A, 0x45, 0xDF, 0xA3]), Buffer.alloc(200)]), /^a video \(WebM or Matroska\) this browser cannot play\b/);
  write('photo.avif', box('avif'), /^an AVIF picture, not a JPEG\b/);
  // A CMYK JPEG with its image data taken out: one the browser cannot make a frame of either.
  convert('-size', '40x30', 'xc:red', '-colorspace', 'CMYK', file('cmyk.jpg'));
  const cmyk = fs.readFileSync(file('cmyk.jpg'));
  write('cmyk.jpg', Buffer.concat([cmyk.subarray(0, cmyk.indexOf(Buffer.from([0xFF, 0xDA]))), Buffer.from([0xFF, 0xD9])]),
    /^a JPEG the player cannot show: it has 4 colour components; only greyscale \(1\) and colour \(3\) play$/);
  const whole = fs.readFileSync(frames[0]);
  write('cut.jpg', whole.subarray(0, whole.length >> 1), /^a JPEG the player cannot show: it is cut short/);
  write('noise.bin.jpg', Buffer.from([0x00, 0x01, 0x02, 0x03, 0xF0, 0xF1]),
    /^not a JPEG picture: it does not begin with the JPEG start marker FF D8$/);
  return made;
}

test('a refused file is named for what it is, counted at the top of the section, and a duplicate is noted and kept', async () => {
  const strange = strangeFiles();
  fs.copyFileSync(frames[0], file('again.jpg'));
  const names = [...frames, ...strange.map(([name]) => file(name)), file('again.jpg')];
  await addFrames(page, names);
  assert.deepEqual(await frameNames(), ['frame1.jpg', 'frame2.jpg', 'frame3.jpg', 'again.jpg']);
  const refused = await refusals();
  assert.equal(refused.length, strange.length, refused.join('\n'));
  strange.forEach(([name, reason], i) => {
    assert.ok(refused[i].startsWith(name + ': '), refused[i]);
    assert.match(refused[i].slice(name.length + 2), reason, name);
  });
  assert.equal(await text('#refusal-summary'), `${strange.length} of ${names.length} files were not added: see below.`);
  const [summaryY, listY] = await page.evaluate(() => ['refusal-summary', 'frame-list'].map((id) =>
    document.getElementById(id).getBoundingClientRect().top));
  assert.ok(summaryY < listY, 'the summary stands above the frames');
  assert.match(await text('#added-notes'), /again\.jpg \(frame 1\)\. It was added anyway/);
  const spoken = `Added 4 frames. ${strange.length} of ${names.length} files were not added: empty.jpg, an empty file`;
  await page.waitForFunction((words) => document.getElementById('announcer').textContent.startsWith(words),
    { timeout: 5000 }, spoken);
  assert.match(await text('#limits'), /Up to 1024 frames and 256 MB of pictures\./);
  assert.match(await text('#frame-count'), /^4 frames of at most 1024, .* of 256 MB of JPEG data/);
  await page.click('#clear-refusals');
  assert.equal(await page.$eval('#refusal-summary', (e) => e.hidden), true);
});

function withFrameCount(count) {
  const bytes = Buffer.concat([fs.readFileSync(path.join(root, 'build/win64/lumenweave.scr')), Buffer.alloc(10 + 64, 0x33)]);
  bytes.writeInt32LE(count, 45056);
  bytes.writeInt32LE(0, 45060);
  bytes.writeInt16LE(0, 45064);
  return bytes;
}

test('a file that is no saver, or a saver that shows nothing, gets scrpack\'s verdict, never "Opened"', async () => {
  let seed = 7;
  const random = Buffer.alloc(100 * 1024).map(() => (seed = (seed * 1103515245 + 12345) >>> 0) >>> 24);
  random[0] = 0x78;
  const cases = [
    ['x.scr', random, /^x\.scr is not a saver: it does not begin with a Windows program\.$/],
    ['bare.scr', fs.readFileSync(path.join(root, 'build/win64/lumenweave.scr')), /^bare\.scr shows nothing: no frames follow the player/],
    ['zero.scr', withFrameCount(0), /^zero\.scr shows nothing: FrameCount 0 is outside 1\.\.1024/],
  ];
  for (const [name, bytes, verdict] of cases) {
    fs.writeFileSync(file(name), bytes);
    await openSaver(page, file(name));
    const info = scrpack(['info', name], work);
    assert.equal(info.status, 1, name);
    assert.equal(await text('#saver-listing'), info.out + info.err, name);
    assert.doesNotMatch(await text('#saver-listing'), /no problems/, name);
    assert.match(await text('#opened-verdict'), verdict);
    assert.equal(await page.$eval('#notice', (e) => e.className), '', `${name}: not a green notice`);
    assert.doesNotMatch(await text('#notice'), /^Opened/, name);
  }
});

test('Edit asks before it replaces frames, and takes the opened saver\'s player and name', async () => {
  const old = file('holiday-32.scr');
  assert.equal(scrpack(['pack', '-o', old, '--player', '32', frames[2], frames[1]]).status, 0);
  await openSaver(page, old);
  assert.equal(await page.$eval('#notice', (e) => e.className), 'info');
  assert.match(await text('#notice'), /^Opened holiday-32\.scr: a saver with 2 frames\./);
  const before = await frameNames();
  await page.click('#edit-opened');
  assert.match(await text('#edit-confirm-text'), /^This replaces your 4 frames, which you have not downloaded, with the 2 frames of holiday-32\.scr\.$/);
  await page.click('#edit-keep');
  assert.deepEqual(await frameNames(), before);
  assert.equal(await page.$eval('#edit-confirm', (e) => e.hidden), true);
  await page.click('#edit-opened');
  await page.click('#edit-replace');
  await page.waitForFunction(() => !window.studio.list.busy && window.studio.list.frames.length === 2);
  assert.deepEqual(await frameNames(), ['frame-0001.jpg', 'frame-0002.jpg']);
  assert.equal(await page.$eval('#player-bits', (e) => e.value), '32');
  assert.equal(await page.$eval('#saver-name', (e) => e.value), 'holiday-32');
});

// Whether leaving the page now would ask first.
const leavingAsks = () => page.evaluate(() => {
  const event = new Event('beforeunload', { cancelable: true });
  window.dispatchEvent(event);
  return event.defaultPrevented;
});

test('leaving the page asks first while frames were never downloaded as they are', async () => {
  assert.equal(await leavingAsks(), false, 'a saver just opened for editing is nothing to lose');
  await addFrames(page, [frames[0]]);
  assert.equal(await leavingAsks(), true);
  await downloadSaver(page, studio.downloads, 'kept', 64);
  assert.equal(await leavingAsks(), false);
  await page.click('#frame-list li:nth-child(1) button[data-action="later"]');
  assert.equal(await leavingAsks(), true, 'moved after the download');
  await page.click('#remove-all');
  assert.equal(await leavingAsks(), false, 'no frames, nothing to lose');
});

// Where the sections stand, in CSS pixels of the window.
const boxes = () => page.evaluate(() => Object.fromEntries(['frames-section', 'preview-section', 'display'].map((id) => {
  const r = document.getElementById(id).getBoundingClientRect();
  return [id, { left: r.left, right: r.right, top: r.top, bottom: r.bottom, width: r.width, height: r.height }];
})));

test('wide windows put the preview beside the frames and keep it in view; narrow ones use one column', async () => {
  await addFrames(page, Array.from({ length: 12 }, (_, i) => frames[i % 3]));
  for (const [width, height] of [[1366, 768], [1920, 1080]]) {
    await page.setViewport({ width, height });
    await page.evaluate(() => window.scrollTo(0, 0));
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), width, `no horizontal scrolling at ${width}`);
    let b = await boxes();
    assert.ok(b['preview-section'].left >= b['frames-section'].right, `side by side at ${width}`);
    await page.$eval('#frame-list li:last-child', (e) => e.scrollIntoView({ block: 'end' }));
    b = await boxes();
    assert.ok(b.display.top >= 0 && b.display.bottom <= height, `the preview in view at ${width}: ${JSON.stringify(b.display)}`);
    for (const [screen, ratio] of [['1024x768', 4 / 3], ['1920x1080', 16 / 9], ['preview', 152 / 112]]) {
      await page.select('#screen', screen);
      const { display } = await boxes();
      assert.ok(Math.abs(display.width / display.height - ratio) < 0.02, `${screen} at ${width}: ${display.width} x ${display.height}`);
      assert.ok(display.width > 400, `${screen} is scaled to its place at ${width}`);
    }
  }
  await page.setViewport({ width: 1000, height: 768 });
  const b = await boxes();
  assert.equal(b['preview-section'].left, b['frames-section'].left, 'one column');
  assert.ok(b['preview-section'].top > b['frames-section'].bottom);
  assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), 1000);
  await page.setViewport({ width: 1366, height: 768 });
});

test('the WCAG 2.2 A and AA rules that axe-core checks hold in every state of the work', async (t) => {
  await page.click('#remove-all');  // nothing to lose: the page leaves without asking
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => Boolean(window.studio));
  await assertAccessible('empty');
  await addFrames(page, frames);
  await assertAccessible('with frames');
  await addFrames(page, [file('notes.jpg'), file('picture.png')]);
  await assertAccessible('with refusals');
  await page.click('#play');
  await page.waitForFunction(() => window.studio.preview.playing);
  await assertAccessible('while playing');
  await page.click('#stop');
  await openSaver(page, file('holiday-32.scr'));
  const rules = await assertAccessible('with a saver opened');
  t.diagnostic('states: ' + accessibilityRuns.map((r) => `${r.state} (${r.rules} rules)`).join(', '));
  t.diagnostic('rules run: ' + rules.join(' '));
  for (const run of accessibilityRuns) if (run.reviewed) t.diagnostic(`reviewed (${run.state}): ${run.reviewed}`);
  assert.deepEqual(studio.errors, []);
});
