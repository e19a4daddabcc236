// The author's show in the page, shared by the Chromium and Firefox ESR tests: the "Show"
// options and what sets them, the preview's canvas sampled as the core places, fades, pans
// and orders the frames, and the show record the downloaded saver carries and an opened one
// keeps.
import assert from 'node:assert/strict';
import path from 'node:path';
import zlib from 'node:zlib';
import { after, before, test } from 'node:test';
import { addFrames, downloadSaver, openSaver, setChecked } from './browser.mjs';
import { closeWork, convert, openWork } from './fixtures.mjs';
import { animationColours, makeAnimatedGif, nearestColour } from './motion-fixtures.mjs';
import { clickInView } from './picture-fixtures.mjs';

const rgb = { red: [255, 0, 0], blue: [0, 0, 255], lime: [0, 255, 0] };

// Solid frames: [name, width, height, colour] in `dir`.
function solidFrames(dir, specs) {
  return specs.map(([name, w, h, colour]) => {
    const file = path.join(dir, name);
    convert('-size', `${w}x${h}`, `xc:${colour}`, '-quality', '95', file);
    return file;
  });
}

// Frames of fine noise, where a shift of one pixel changes what a pixel shows.
function noiseFrames(dir, count) {
  return Array.from({ length: count }, (_, i) => {
    const file = path.join(dir, `noise${i + 1}.jpg`);
    convert('-size', '640x480', '-seed', String(5 + i), 'xc:gray50', '+noise', 'Random', '-quality', '92', file);
    return file;
  });
}

async function useFrames(page, files, staySeconds) {
  await clickInView(page, '#remove-all');
  await addFrames(page, files);
  if (staySeconds) {
    await page.locator('#frame-seconds').fill(String(staySeconds));
    await clickInView(page, '#apply-duration-all');
  }
}

// The Show part as the author sets it: { placement, motion, order, fade } (fade: seconds, or 0
// for a cut).
async function chooseShow(page, show) {
  await page.select('#show-placement', show.placement);
  await page.select('#show-motion', show.motion);
  await page.select('#show-order', show.order);
  if (show.fade) {
    await page.locator('#show-fade-seconds').fill(String(show.fade));
    await page.$eval('#show-fade-seconds', (e) => e.dispatchEvent(new Event('change')));
  } else {
    await clickInView(page, '#show-cut');
  }
}

const shown = (page) => page.evaluate(() => ({
  placement: document.getElementById('show-placement').value, motion: document.getElementById('show-motion').value,
  order: document.getElementById('show-order').value, fade: document.getElementById('show-fade').checked,
  seconds: document.getElementById('show-fade-seconds').value }));

// Plays on a 1024 x 768 screen with these viewer's settings. `byHand`: both of the page's
// timers are held, so each tick is the test's.
async function play(page, { moving = false, stretch = false, reverse = false } = {}, byHand = false) {
  await clickInView(page, '#stop');
  await page.evaluate((byHand) => {
    const backEnd = window.studio.preview.backEnd;
    const proto = Object.getPrototypeOf(backEnd);
    backEnd.setTimer = byHand ? (ms, enabled) => { backEnd.interval = enabled ? ms : 0; } : proto.setTimer;
    backEnd.setSmoothTimer = byHand ? () => {} : proto.setSmoothTimer;
  }, byHand);
  await setChecked(page, '#set-moving', moving);
  await setChecked(page, '#set-stretch', stretch);
  await setChecked(page, '#set-reverse', reverse);
  await page.select('#screen', '1024x768');
  await clickInView(page, '#play');
  await page.waitForFunction(() => window.studio.preview.playing);
}

const pixelAt = (page, x, y) => page.evaluate((x, y) => [...document.getElementById('display').getContext('2d')
  .getImageData(x, y, 1, 1).data.slice(0, 3)], x, y);

// The colour names the middle of the canvas shows as the show starts and after each of
// `count` ticks.
const coloursOverTicks = (page, count, names) => page.evaluate((count) => {
  const context = document.getElementById('display').getContext('2d');
  const out = [[...context.getImageData(512, 384, 1, 1).data.slice(0, 3)]];
  for (let k = 0; k < count; k++) {
    window.studio.core.tick();
    out.push([...context.getImageData(512, 384, 1, 1).data.slice(0, 3)]);
  }
  return out;
}, count).then((pixels) => pixels.map((p) => nearestColour(p, names)));

// The pixel at (x, y) every `every` ms for `ms` ms, while the show runs on its own timers.
const sampleOverTime = (page, x, y, ms, every) => page.evaluate((x, y, ms, every) => new Promise((resolve) => {
  const context = document.getElementById('display').getContext('2d');
  const out = [];
  const start = performance.now();
  const timer = setInterval(() => {
    out.push([...context.getImageData(x, y, 1, 1).data.slice(0, 3)]);
    if (performance.now() - start >= ms) {
      clearInterval(timer);
      resolve(out);
    }
  }, every);
}), x, y, ms, every);

const near = (p, c, tolerance = 40) => p.every((v, i) => Math.abs(v - c[i]) <= tolerance);
// Between red and blue, clearly both.
const blend = (p) => p[0] > 50 && p[2] > 50 && p[0] < 205 && p[2] < 205;
const changes = (samples) => samples.slice(1).filter((p, i) => p.some((v, c) => Math.abs(v - samples[i][c]) > 3)).length;

const whole = { placement: 'whole', motion: 'still', order: 'forward', fade: 0 };

// What the preview draws, one case a row: the frames, the show, the viewer's settings and
// what the canvas must show.
const previewCases = [
  {
    name: 'a portrait frame after a landscape one is drawn whole at its own shape, not in the first one\'s box',
    frames: (dir) => solidFrames(dir, [['land.jpg', 400, 200, 'red'], ['port.jpg', 200, 400, 'blue']]),
    show: whole, byHand: true,
    async check(page) {
      // The landscape frame fits 1024 x 512, centred; the portrait one 384 x 768.
      assert.ok(near(await pixelAt(page, 512, 140), rgb.red), 'the landscape frame inside its box');
      assert.ok(near(await pixelAt(page, 512, 110), [0, 0, 0]), 'black above the landscape frame');
      await page.evaluate(() => window.studio.core.tick());
      for (const [x, y] of [[330, 384], [694, 384], [512, 5], [512, 762]])
        assert.ok(near(await pixelAt(page, x, y), rgb.blue), `the portrait frame at ${x}, ${y}`);
      for (const [x, y] of [[310, 384], [714, 384], [100, 50]])
        assert.ok(near(await pixelAt(page, x, y), [0, 0, 0]), `black beside the portrait frame at ${x}, ${y}`);
    },
  },
  {
    name: 'a fade of 1 s from red into blue passes through blends of the two',
    frames: (dir) => solidFrames(dir, [['red.jpg', 320, 240, 'red'], ['blue.jpg', 320, 240, 'blue']]),
    stay: 2, show: { ...whole, fade: 1 },
    async check(page) {
      const samples = await sampleOverTime(page, 512, 384, 3500, 10);
      const blends = samples.filter(blend);
      assert.ok(blends.length >= 10, `${blends.length} blends of red and blue in ${samples.length} samples`);
      // Red gives way to blue as the fade goes on, never the other way.
      for (let i = 1; i < blends.length; i++) assert.ok(blends[i][0] <= blends[i - 1][0] + 8, 'the fade goes one way');
      assert.ok(near(samples.at(-1), rgb.blue), 'blue once the fade is over');
    },
  },
  {
    name: 'a fade into a narrower frame darkens what lies outside it, step by step, to black',
    frames: (dir) => solidFrames(dir, [['land.jpg', 400, 300, 'red'], ['port.jpg', 200, 400, 'blue']]),
    stay: 2, show: { ...whole, fade: 1 },
    async check(page) {
      // Left of the portrait frame's box (320 to 704), inside the landscape one's.
      const samples = await sampleOverTime(page, 100, 384, 3500, 10);
      const darker = samples.filter((p) => p[0] > 40 && p[0] < 200 && p[2] < 40);
      assert.ok(darker.length >= 10, `${darker.length} darkened reds in ${samples.length} samples`);
      assert.ok(near(samples.at(-1), [0, 0, 0]), 'black once the fade is over');
    },
  },
  {
    name: 'a cut from red to blue shows no blend',
    frames: (dir) => solidFrames(dir, [['red.jpg', 320, 240, 'red'], ['blue.jpg', 320, 240, 'blue']]),
    stay: 2, show: whole,
    async check(page) {
      const samples = await sampleOverTime(page, 512, 384, 3000, 10);
      assert.equal(samples.filter(blend).length, 0);
      assert.ok(samples.some((p) => near(p, rgb.red)) && samples.some((p) => near(p, rgb.blue)), 'both frames shown');
    },
  },
  {
    name: 'pan and zoom moves the frame many times within its stay',
    frames: (dir) => noiseFrames(dir, 2),
    stay: 5, show: { ...whole, motion: 'panzoom' },
    async check(page) {
      const samples = await sampleOverTime(page, 512, 384, 1500, 30);
      assert.ok(changes(samples) >= 10, `the pixel changed ${changes(samples)} times in ${samples.length} samples`);
    },
  },
  {
    name: 'a still frame does not move within its stay',
    frames: (dir) => noiseFrames(dir, 2),
    stay: 5, show: whole,
    async check(page) {
      assert.equal(changes(await sampleOverTime(page, 512, 384, 1500, 30)), 0);
    },
  },
  {
    name: 'forward loops forward even with the viewer\'s Reverse on',
    frames: (dir) => solidFrames(dir, [['1.jpg', 64, 48, 'red'], ['2.jpg', 64, 48, 'lime'], ['3.jpg', 64, 48, 'blue']]),
    show: whole, settings: { reverse: true }, byHand: true,
    async check(page) {
      assert.deepEqual(await coloursOverTicks(page, 6, ['red', 'lime', 'blue']),
        ['red', 'lime', 'blue', 'red', 'lime', 'blue', 'red']);
    },
  },
  {
    name: 'left to the viewer, the order goes back and forth as Reverse says',
    frames: (dir) => solidFrames(dir, [['1.jpg', 64, 48, 'red'], ['2.jpg', 64, 48, 'lime'], ['3.jpg', 64, 48, 'blue']]),
    show: { ...whole, order: 'viewer' }, settings: { reverse: true }, byHand: true,
    async check(page) {
      assert.deepEqual(await coloursOverTicks(page, 6, ['red', 'lime', 'blue']),
        ['red', 'lime', 'blue', 'lime', 'red', 'lime', 'blue']);
    },
  },
  {
    name: 'two shuffled shows of 10 frames play different orders, each frame once a pass',
    frames: (dir) => solidFrames(dir, animationColours.map((c, i) => [`c${i}.jpg`, 64, 48, c])),
    show: { ...whole, order: 'shuffle' }, byHand: true,
    async check(page, again) {
      const orders = [];
      for (let show = 0; show < 2; show++) {
        if (show > 0) await again();
        const seen = await coloursOverTicks(page, 19, animationColours);
        for (const pass of [seen.slice(0, 10), seen.slice(10)])
          assert.deepEqual([...pass].sort(), [...animationColours].sort(), 'every frame once a pass: ' + pass);
        orders.push(seen.join());
      }
      assert.notEqual(orders[0], orders[1]);
    },
  },
];

const kShowRecordSize = 18;
const durationsRecordSize = (frames) => 10 + 2 * frames + 4;

// The show record at the end of a saver of `frames` frames, after its durations record.
function showRecordOf(saver, frames) {
  const record = saver.subarray(saver.length - kShowRecordSize);
  const durations = saver.subarray(saver.length - kShowRecordSize - durationsRecordSize(frames));
  assert.equal(Buffer.from(durations.subarray(0, 4)).toString('latin1'), 'LWFD', 'a durations record first');
  assert.equal(Buffer.from(record.subarray(0, 4)).toString('latin1'), 'LWSH');
  const view = new DataView(record.buffer, record.byteOffset, record.length);
  assert.equal(view.getUint16(4, true), 1, 'version');
  assert.equal(view.getUint16(6, true), 6, 'length of the choices');
  assert.equal(view.getUint32(14, true), zlib.crc32(record.subarray(0, 14)), 'checksum');
  return { placement: record[8], motion: record[9], order: record[10], fades: record[11], fadeTicks: view.getUint16(12, true) };
}

export function authorShowTests(browser) {
  const context = {};
  before(async () => Object.assign(context, await openWork('author-show', browser)));
  after(() => closeWork(context));

  // First, while the author has chosen nothing: what the page sets by itself.
  test('an animation added sets forward and still, a slideshow whole, still, forward and a 1 s fade, each only where the author has not chosen', async () => {
    const { page, work } = context;
    assert.deepEqual(await shown(page), { placement: 'viewer', motion: 'viewer', order: 'viewer', fade: false, seconds: '1' });
    await addFrames(page, [makeAnimatedGif(work)]);
    assert.deepEqual(await shown(page), { placement: 'viewer', motion: 'still', order: 'forward', fade: false, seconds: '1' });
    await page.select('#show-order', 'shuffle');
    const before = await page.$eval('#bar-length', (e) => e.textContent);
    await page.$eval('#frame-options', (e) => { e.open = true; });
    await page.select('#picture-duration', '5');
    assert.deepEqual(await shown(page), { placement: 'whole', motion: 'still', order: 'shuffle', fade: true, seconds: '1' });
    assert.match(await page.$eval('#show-preset', (e) => e.textContent), /Each frame: whole at its own shape/);
    // A fade runs inside the next frame's stay: one pass lasts as long as before.
    assert.equal(await page.$eval('#bar-length', (e) => e.textContent), before.replace(/\.$/, ', fades included.'));
    assert.match(await page.$eval('#show-length', (e) => e.textContent), /fades included/);
    await page.select('#picture-duration', 'tick');
  });

  test('the Show part is reached with Tab and set with the arrow keys', async () => {
    const { page } = context;
    await page.focus('#hide-credit');
    const stops = [];
    for (const key of ['Tab', 'Tab', 'Tab', 'Tab', 'ArrowLeft', 'Tab']) {
      await page.keyboard.press(key);
      stops.push(await page.evaluate(() => document.activeElement.id));
    }
    assert.deepEqual(stops, ['show-placement', 'show-motion', 'show-order', 'show-fade', 'show-cut', 'show-fade-seconds']);
    assert.equal(await page.$eval('#show-cut', (e) => e.checked), true);
    assert.equal(await page.$eval('#show-fade-seconds', (e) => e.getAttribute('aria-labelledby')), 'show-fade-words');
  });

  for (const c of previewCases) {
    test('preview: ' + c.name, async () => {
      const { page, work } = context;
      await useFrames(page, c.frames(work), c.stay);
      await chooseShow(page, c.show);
      const start = () => play(page, c.settings, c.byHand);
      await start();
      await c.check(page, start);
      await clickInView(page, '#stop');
    });
  }

  test('the downloaded saver carries the show after its durations, an opened one keeps it, and a show left to the viewer writes neither', async () => {
    const { page, work, studio } = context;
    await useFrames(page, solidFrames(work, [['1.jpg', 64, 48, 'red'], ['2.jpg', 64, 48, 'lime'], ['3.jpg', 64, 48, 'blue']]));
    await chooseShow(page, { placement: 'fill', motion: 'panzoom', order: 'shuffle', fade: 1 });
    // Frames of one tick each, and still a durations record before the show record.
    const authored = await downloadSaver(page, studio.downloads, 'authored', 64);
    assert.deepEqual(showRecordOf(authored, 3), { placement: 2, motion: 2, order: 2, fades: 1, fadeTicks: 15 });
    await chooseShow(page, { placement: 'viewer', motion: 'viewer', order: 'viewer', fade: 0 });
    const plain = await downloadSaver(page, studio.downloads, 'plain', 64);
    assert.deepEqual(plain, authored.subarray(0, authored.length - kShowRecordSize - durationsRecordSize(3)));

    await openSaver(page, path.join(studio.downloads, 'authored.scr'));
    await clickInView(page, '#edit-opened');
    await clickInView(page, '#edit-replace');
    await page.waitForFunction(() => window.studio.list.frames.length === 3 && !window.studio.list.busy);
    assert.deepEqual(await shown(page), { placement: 'fill', motion: 'panzoom', order: 'shuffle', fade: true, seconds: '1' });
    const again = await downloadSaver(page, studio.downloads, 'again', 64);
    assert.deepEqual(again, authored);
  });
}
