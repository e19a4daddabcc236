// The authoring page in a real browser, opened from disk: frames in and refused, the preview
// drawn by the core's layout and tick, downloads against scrpack's own output, savers opened.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { addFrames, downloaded, downloadSaver, openSaver, root, setChecked } from './browser.mjs';
import { closeWork, colours, convert, near, openWork, scrpack } from './fixtures.mjs';
import { pixel as pixelIn, playByHand as playByHandIn, tick as tickIn } from './preview-steps.mjs';

let work, frames, studio, page;

before(async () => {
  ({ work, frames, studio, page } = await openWork('studio'));
  fs.writeFileSync(path.join(work, 'notes.txt'), 'not a picture\n');
  const noisy = path.join(work, 'noisy.jpg');
  convert('-size', '187x199', 'xc:gray', '+noise', 'Random', '-quality', '90', noisy);
  const bytes = fs.readFileSync(noisy);
  fs.writeFileSync(path.join(work, 'cut.jpg'), bytes.subarray(0, bytes.length >> 1));
});

after(() => closeWork({ work, studio }));

const frameNames = () => page.evaluate(() => window.studio.list.frames.map((f) => f.name));

test('frames come in through the file chooser; a text file and a cut JPEG are refused with their reasons', async () => {
  await addFrames(page, [...frames, path.join(work, 'notes.txt'), path.join(work, 'cut.jpg')]);
  assert.deepEqual(await frameNames(), ['frame1.jpg', 'frame2.jpg', 'frame3.jpg']);
  const refused = await page.evaluate(() => [...document.querySelectorAll('#refused-list li')].map((li) => li.textContent));
  assert.equal(refused.length, 2);
  assert.match(refused[0], /^notes\.txt: .*\bnot a JPEG\b/);
  assert.match(refused[1], /^cut\.jpg: .*\bcut short\b/);
});

test('the speed range, the longest rest and the version are the core\'s', async () => {
  const attributes = (selector) => page.$eval(selector, (e) => ({ min: e.min, max: e.max, value: e.value }));
  assert.deepEqual(await attributes('#set-speed'), { min: '1', max: '150', value: '75' });
  assert.equal(await page.$eval('#speed-value', (e) => e.textContent), '75');
  assert.equal((await attributes('#hold-ticks')).max, '32767');
  const version = /LUMENWEAVE_VERSION_TEXT "([^"]+)"/.exec(fs.readFileSync(path.join(root, 'common/product_info.h'), 'utf8'))[1];
  assert.equal(await page.$eval('#version', (e) => e.textContent), 'Version ' + version);

  await page.locator('#hold-ticks').fill('32768');
  await page.click('#download');
  assert.equal(await page.$eval('#notice-text', (e) => e.textContent), 'The rest must be a whole number of ticks from 0 to 32767.');
  await page.locator('#hold-ticks').fill('0');
});

test('frames are reordered by keyboard and by drag, removed, and sorted by file name', async () => {
  await page.click('#frame-list li:nth-child(1) canvas');
  await page.keyboard.down('Alt');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.up('Alt');
  assert.deepEqual(await frameNames(), ['frame2.jpg', 'frame1.jpg', 'frame3.jpg']);
  const [first, , third] = await page.$$('#frame-list li');
  await first.drop(third);
  assert.deepEqual(await frameNames(), ['frame3.jpg', 'frame2.jpg', 'frame1.jpg']);
  await page.click('#frame-list li:nth-child(1) canvas');
  await page.keyboard.press('Delete');
  assert.deepEqual(await frameNames(), ['frame2.jpg', 'frame1.jpg']);
  await addFrames(page, [frames[2]]);
  await page.click('#sort-by-name');
  assert.deepEqual(await frameNames(), ['frame1.jpg', 'frame2.jpg', 'frame3.jpg']);
  assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#frame-list li .index')].map((d) => d.textContent)), ['1', '2', '3']);
});

const playByHand = (settings, screen) => playByHandIn(page, settings, screen);
const tick = () => tickIn(page);
const pixel = (x, y) => pixelIn(page, x, y);

async function assertFrameAt(box, colour, label) {
  const [x, y, w, h] = box;
  for (const [px, py] of [[x + 2, y + 2], [x + w - 3, y + h - 3], [x + (w >> 1), y + (h >> 1)]])
    assert.ok(near(await pixel(px, py), colour), `${label}: frame colour at ${px},${py}: ${await pixel(px, py)}`);
  for (const [px, py] of [[x - 2, y + (h >> 1)], [x + w + 1, y + (h >> 1)], [x + (w >> 1), y - 2], [x + (w >> 1), y + h + 1]]) {
    if (px < 0 || py < 0 || px >= (await page.$eval('#display', (c) => c.width)) ||
        py >= (await page.$eval('#display', (c) => c.height))) continue;
    assert.deepEqual(await pixel(px, py), [0, 0, 0], `${label}: black at ${px},${py}`);
  }
}

// The credit line: white text in its place at 1024 x 768, none anywhere in the preview.
const creditShown = [800, 730, 214, 28], creditNowhere = [0, 0, 152, 112];
// Places worked out by the layout's own rules for frames of 187 x 199 pixels.
const layouts = [
  { name: '1024 x 768, centred', screen: '1024x768', stretch: false, box: [418, 284, 187, 199], credit: creditShown },
  { name: '1024 x 768 with Stretch: the height filled', screen: '1024x768', stretch: true, box: [151, 0, 722, 768], credit: creditShown },
  { name: 'the 152 x 112 preview', screen: 'preview', stretch: false, box: [62, 42, 28, 29], credit: creditNowhere },
  { name: 'the preview with Stretch', screen: 'preview', stretch: true, box: [22, 0, 108, 112], credit: creditNowhere },
];

for (const layout of layouts) {
  test(`preview without Moving, ${layout.name}: frame 1 at once, then the next frames in place`, async () => {
    const interval = await playByHand({ moving: false, stretch: layout.stretch, reverse: false }, layout.screen);
    assert.equal(interval, 67);  // Speed 75
    await assertFrameAt(layout.box, colours[0], 'frame 1 as the show starts');
    for (const frame of [1, 2, 0]) {
      await tick();
      await assertFrameAt(layout.box, colours[frame], `tick drawing frame ${frame + 1}`);
    }
    const white = await page.evaluate((region) => {
      const data = document.getElementById('display').getContext('2d').getImageData(...region).data;
      for (let i = 0; i < data.length; i += 4) if (data[i] > 200 && data[i + 1] > 200 && data[i + 2] > 200) return true;
      return false;
    }, layout.credit);
    assert.equal(white, layout.credit === creditShown, 'white credit text in ' + layout.credit);
  });
}

test('preview with Moving and Reverse: the frame moves each tick and the sequence turns at the last frame', async () => {
  const interval = await playByHand({ moving: true, stretch: false, reverse: true }, '1024x768');
  assert.equal(interval, 67);
  const seen = [];
  for (let i = 0; i < 5; i++) {
    if (i > 0) await tick();  // frame 1 shows as the show starts
    const g = await page.evaluate(() => {
      const c = document.getElementById('display').getContext('2d').getImageData(0, 0, 1024, 768).data;
      for (let y = 0; y < 768; y += 4) for (let x = 0; x < 1024; x += 4) {
        const i = (y * 1024 + x) * 4;
        if (c[i] + c[i + 1] + c[i + 2] > 150 && !(c[i] > 200 && c[i + 1] > 200)) return [x, y, c[i], c[i + 1], c[i + 2]];
      }
      return null;
    });
    assert.ok(g, 'a frame is drawn');
    seen.push(g);
  }
  const frameOf = (p) => colours.findIndex((c) => near(p.slice(2), c)) + 1;
  assert.deepEqual(seen.map(frameOf), [1, 2, 3, 2, 1]);
  assert.notDeepEqual(seen[0].slice(0, 2), seen[4].slice(0, 2), 'the frame has moved');
  await page.click('#stop');
});

test('the page\'s own timer runs the ticks at the player\'s interval', async () => {
  await page.evaluate(() => { delete window.studio.preview.backEnd.setTimer; });  // the class's own
  await setChecked(page, '#set-moving', false);
  await page.locator('#set-speed').fill('150');
  await page.click('#play');
  await page.waitForFunction(() => window.studio.preview.playing);
  assert.equal(await page.evaluate(() => window.studio.preview.backEnd.interval), 33);  // Speed 150
  await page.waitForFunction(() => {
    const d = document.getElementById('display').getContext('2d').getImageData(500, 380, 1, 1).data;
    return d[0] + d[1] + d[2] > 100;
  }, { timeout: 5000 });
  await page.click('#stop');
  assert.equal(await page.evaluate(() => window.studio.preview.backEnd.timer), null);
});

test('the downloaded saver is byte for byte what scrpack pack makes, for 64-bit and 32-bit Windows', async () => {
  await page.locator('#hold-ticks').fill('3');
  await setChecked(page, '#hide-credit', true);
  for (const [bits, extra] of [[64, []], [32, ['--player', '32']]]) {
    const saver = await downloadSaver(page, studio.downloads, `page${bits}`, bits);
    const reference = path.join(work, `scrpack${bits}.scr`);
    const packed = scrpack(['pack', '-o', reference, '--hold', '3', '--hide-credit', ...extra, ...frames]);
    assert.equal(packed.status, 0, packed.err);
    assert.ok(saver.equals(fs.readFileSync(reference)), `${bits}-bit saver differs from scrpack's`);
  }
});

test('broken savers list the problems scrpack info lists, and the work so far stays', async () => {
  const good = fs.readFileSync(path.join(work, 'scrpack64.scr'));
  const recordOne = 45056 + 10 + 4;
  const broken = Buffer.from(good.subarray(0, good.length - 100));  // record 3 runs past the end
  broken[recordOne] = 0;  // and record 1 no longer starts a JPEG
  const cases = {
    'broken.scr': broken,
    'short.scr': good.subarray(0, 45060),
    'notes.scr': Buffer.from('just some text\n'),
  };
  for (const [name, bytes] of Object.entries(cases)) {
    fs.writeFileSync(path.join(work, name), bytes);
    await openSaver(page, path.join(work, name));
    const info = scrpack(['info', name], work);
    assert.equal(info.status, 1, name);
    const listing = await page.$eval('#saver-listing', (e) => e.textContent);
    assert.equal(listing, info.out + info.err, name);
    assert.match(listing, /^problem: /m);
    assert.deepEqual(await frameNames(), ['frame1.jpg', 'frame2.jpg', 'frame3.jpg'], `the frames stay after ${name}`);
  }
  assert.deepEqual(studio.errors, []);
});

test('an opened saver is edited and saved onto the other player', async () => {
  await openSaver(page, path.join(work, 'scrpack64.scr'));
  const info = scrpack(['info', 'scrpack64.scr'], work);
  assert.equal(await page.$eval('#saver-listing', (e) => e.textContent), info.out);
  await page.click('#opened-frames li:nth-child(2) button');
  const extracted = await downloaded(path.join(studio.downloads, 'frame-0002.jpg'));
  assert.ok(extracted.equals(fs.readFileSync(frames[1])), 'frame 2 saved as scrpack extract names it');
  await page.click('#edit-opened');
  // The frames in the work are replaced only once the author confirms.
  await page.waitForSelector('#edit-replace', { visible: true });
  assert.deepEqual(await frameNames(), ['frame1.jpg', 'frame2.jpg', 'frame3.jpg']);
  await page.click('#edit-replace');
  await page.waitForFunction(() => !window.studio.list.busy && window.studio.list.frames.length === 3);
  assert.deepEqual(await frameNames(), ['frame-0001.jpg', 'frame-0002.jpg', 'frame-0003.jpg']);
  assert.equal(await page.$eval('#hold-ticks', (e) => e.value), '3');
  assert.equal(await page.$eval('#hide-credit', (e) => e.checked), true);
  const saver = await downloadSaver(page, studio.downloads, 'renewed', 32);
  const renewed = scrpack(['retemplate', 'scrpack64.scr', '-o', 'renewed32.scr', '--player', '32'], work);
  assert.equal(renewed.status, 0, renewed.err);
  assert.ok(saver.equals(fs.readFileSync(path.join(work, 'renewed32.scr'))));
});

test('the page made no network request', () => {
  const outside = studio.requests.filter((url) => !/^(file|data|blob):/.test(url));
  assert.deepEqual(outside, []);
  assert.ok(studio.requests.length > 0);
  assert.deepEqual(studio.errors, []);
});
