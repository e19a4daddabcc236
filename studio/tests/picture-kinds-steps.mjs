// Files named for what they are, in either browser: SVG pictures drawn as frames at the size
// chosen, a picture with a side longer than the player takes fitted or refused before it is
// encoded, JPEG XL named; and the page's limits and tick read from the core, checked against
// the core's own headers.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { addFrames, root, showFrameOptions } from './browser.mjs';
import { clickInView, frameFacts } from './picture-fixtures.mjs';
import { after, before, test } from 'node:test';
import { closeWork, openWork } from './fixtures.mjs';

// A constant of the core's headers, as the C++ compiler reads it.
function headerValue(header, name) {
  const source = fs.readFileSync(path.join(root, header), 'utf8');
  const value = new RegExp(`\\b${name}\\s*=\\s*([A-Z0-9_]+);`).exec(source)[1];
  return value === 'INT16_MAX' ? 2 ** 15 - 1 : Number(value);
}

const lastRefusal = (page) => page.$eval('#refused-list li:last-child', (e) => e.textContent);

// The colour at the centre of the frame's pixels, decoded from its JPEG bytes.
const centreColour = (page, index) => page.evaluate(async (index) => {
  const frame = window.studio.list.frames[index];
  const bitmap = await createImageBitmap(new Blob([frame.bytes], { type: 'image/jpeg' }));
  const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
  const context = canvas.getContext('2d');
  context.drawImage(bitmap, 0, 0);
  return [...context.getImageData(bitmap.width >> 1, bitmap.height >> 1, 1, 1).data.slice(0, 3)];
}, index);

// Clicks the button when it is there to click.
async function clickIfShown(page, selector) {
  if (await page.$eval(selector, (e) => !e.disabled && e.getClientRects().length > 0)) await clickInView(page, selector);
}

async function startOver(page) {
  await clickIfShown(page, '#remove-all');
  await clickIfShown(page, '#clear-refusals');
  await showFrameOptions(page);
}

export async function limitsComeFromTheCore({ page }) {
  const shown = await page.evaluate(() => {
    const core = window.studio.core;
    const speed = document.getElementById('set-speed');
    return {
      maxFrameSide: core.maxFrameSide, maxFrames: core.maxFrames, maxHoldTicks: core.maxHoldTicks,
      maxFrameTicks: core.maxFrameTicks, speeds: core.speeds, speedTimesTickMs: core.speedTimesTickMs,
      input: { min: Number(speed.min), max: Number(speed.max), value: Number(speed.value) },
      tickText: document.getElementById('tick-ms').textContent, tickAtDefault: core.tickMs(core.speeds.default),
      holdMax: Number(document.getElementById('hold-ticks').max),
    };
  });
  const speeds = { slowest: headerValue('common/saver_settings.h', 'kSlowestSpeed'),
    fastest: headerValue('common/saver_settings.h', 'kFastestSpeed'), default: headerValue('common/saver_settings.h', 'kDefaultSpeed') };
  const speedTimesTickMs = headerValue('common/saver_settings.h', 'kSpeedTimesTickMs');
  const { input, tickText, tickAtDefault, holdMax, ...core } = shown;
  assert.deepEqual(core, {
    maxFrameSide: headerValue('payload/jpeg_frame_header.h', 'kMaxFrameSide'),
    maxFrames: headerValue('payload/payload_format.h', 'kMaxFrameCount'),
    maxHoldTicks: headerValue('payload/payload_format.h', 'kMaxHoldTicks'),
    maxFrameTicks: headerValue('payload/payload_format.h', 'kMaxFrameTicks'),
    speeds, speedTimesTickMs,
  });
  assert.deepEqual(input, { min: speeds.slowest, max: speeds.fastest, value: speeds.default });
  assert.equal(holdMax, core.maxHoldTicks);
  // The player's timer takes the tick in whole ms: 5000 / 75 runs as 67.
  assert.equal(tickAtDefault, Math.round(speedTimesTickMs / speeds.default));
  assert.equal(tickText, String(tickAtDefault));
}

export async function svgPicturesBecomeFrames({ page, work }) {
  await startOver(page);
  const file = (name, text) => { fs.writeFileSync(path.join(work, name), text); return path.join(work, name); };
  const sized = file('sized.svg', '<?xml version="1.0"?>\n<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">' +
    '<rect width="200" height="100" fill="rgb(220,30,30)"/></svg>');
  const viewBoxOnly = file('viewbox.svg', '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 30">' +
    '<circle cx="15" cy="15" r="15" fill="rgb(30,30,220)"/></svg>');
  const broken = file('broken.svg', '<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect</svg>');
  const notes = file('notes.txt', 'Only words, no picture.\n');

  await page.select('#fit-screen', '1280x720');
  await addFrames(page, [sized, viewBoxOnly, broken, notes]);
  assert.deepEqual(await frameFacts(page), [
    { name: 'sized.svg', origin: 'from SVG, drawn at 1280 x 640', width: 1280, height: 640, coding: 'baseline' },
    { name: 'viewbox.svg', origin: 'from SVG, drawn at 720 x 720', width: 720, height: 720, coding: 'baseline' },
  ]);
  const [red, blue] = [await centreColour(page, 0), await centreColour(page, 1)];
  assert.ok(red[0] > 180 && red[2] < 80 && blue[2] > 180 && blue[0] < 80, `centres ${red} and ${blue}`);
  const refusals = await page.$$eval('#refused-list li', (items) => items.map((e) => e.textContent));
  assert.match(refusals.at(-2), /^broken\.svg: an SVG picture, not a JPEG: this browser cannot decode it\b/);
  assert.match(refusals.at(-1), /^notes\.txt: a text file, not a JPEG picture/);

  // With no screen chosen, the screen the page is on.
  await startOver(page);
  await page.select('#fit-screen', 'as-they-are');
  await addFrames(page, [sized]);
  const screen = await page.evaluate(() => [screen.width, screen.height].map((s) => Math.round(s * (window.devicePixelRatio || 1))));
  const width = Math.min(screen[0], 2 * screen[1]);
  assert.deepEqual((await frameFacts(page)).map((f) => [f.width, f.height]), [[width, Math.round(width / 2)]]);
  await page.select('#fit-screen', '1920x1080');
}

// A picture wider than the player takes: refused before it is encoded, naming its kind, its
// size and the core's limit; fitted to the screen chosen under "Fit to a screen".
export async function largerThanThePlayerTakes({ page, work }) {
  await startOver(page);
  const limit = await page.evaluate(() => window.studio.core.maxFrameSide);
  const wide = path.join(work, 'wide.png');
  execFileSync('ffmpeg', ['-v', 'error', '-y', '-f', 'lavfi', '-i', `color=c=0x20a040:s=${limit + 3616}x300`, '-frames:v', '1', wide]);
  await page.select('#fit-screen', 'as-they-are');
  await addFrames(page, [wide]);
  assert.equal(await page.evaluate(() => window.studio.list.frames.length), 0);
  assert.equal(await lastRefusal(page), `wide.png: a PNG picture of ${limit + 3616} x 300 pixels, more than the player's ${limit} a side: ` +
    'choose a screen under "Fit to a screen" to fit it as it comes in');

  await page.select('#fit-screen', '1920x1080');
  await addFrames(page, [wide]);
  assert.deepEqual(await frameFacts(page),
    [{ name: 'wide.png', origin: 'from PNG, fitted to 1920 x 1080', width: 1920, height: Math.round(300 * 1920 / (limit + 3616)), coding: 'baseline' }]);
}

// JPEG XL, as a bare codestream and in its box container: named as what it is, never as a JPEG.
export async function jpegXlIsNamed({ page, work }) {
  await startOver(page);
  const codestream = path.join(work, 'bare.jxl'), boxed = path.join(work, 'boxed.jxl');
  fs.writeFileSync(codestream, Buffer.concat([Buffer.from([0xFF, 0x0A, 0xFA, 0x1F, 0x42]), Buffer.alloc(200, 0x5A)]));
  fs.writeFileSync(boxed, Buffer.concat([Buffer.from('0000000c4a584c200d0a870a', 'hex'), Buffer.alloc(200, 0)]));
  await addFrames(page, [codestream, boxed]);
  const refusals = await page.$$eval('#refused-list li', (items) => items.map((e) => e.textContent));
  for (const name of ['bare.jxl', 'boxed.jxl'])
    assert.ok(refusals.includes(`${name}: a JPEG XL picture, not a JPEG: this browser cannot decode it to make a frame; save it as JPEG first`),
      refusals.join('\n'));
}

// The tests, in the browser given.
export function pictureKindsTests(browser) {
  let work, studio, page;
  before(async () => {
    ({ work, studio, page } = await openWork((browser === 'firefox' ? 'firefox-' : '') + 'picture-kinds', browser));
  });
  after(() => closeWork({ work, studio }));

  test('the page\'s limits, speed range and tick are the core\'s', () => limitsComeFromTheCore({ page }));
  test('SVG pictures become frames of the size chosen; one the browser cannot draw is named', () => svgPicturesBecomeFrames({ page, work }));
  test('a picture wider than the player takes is refused before it is encoded, or fitted to the screen chosen', () =>
    largerThanThePlayerTakes({ page, work }));
  test('JPEG XL files are named as such', () => jpegXlIsNamed({ page, work }));
}
