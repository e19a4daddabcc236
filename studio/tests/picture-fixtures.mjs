// Pictures that are not frames as they are, made at test time, and the means to look at what
// the page made of them: frames taken out of a downloaded saver and decoded by djpeg, and the
// preview's pixels where a frame is drawn.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { addFrames, downloadSaver, setChecked, showFrameOptions } from './browser.mjs';
import { convert, scrpack } from './fixtures.mjs';

// One still picture of each kind the browser decodes, each of its own colour and size.
export function makeStills(dir) {
  const stills = [
    { name: 'still.png', origin: 'from PNG', colour: [200, 40, 40], size: [61, 47] },
    { name: 'still.bmp', origin: 'from BMP', colour: [40, 160, 40], size: [58, 33] },
    { name: 'still.gif', origin: 'from GIF', colour: [40, 40, 200], size: [40, 30] },
    { name: 'still.webp', origin: 'from WebP', colour: [200, 200, 40], size: [50, 50] },
    { name: 'cmyk.jpg', origin: 'from CMYK JPEG', colour: [240, 140, 20], size: [72, 40], args: ['-colorspace', 'CMYK'] },
  ];
  for (const s of stills)
    convert('-size', s.size.join('x'), `xc:rgb(${s.colour.join(',')})`, ...(s.args || []), path.join(dir, s.name));
  // ImageMagick here writes no AVIF; ffmpeg does.
  const avif = { name: 'still.avif', origin: 'from AVIF', colour: [40, 200, 200], size: [48, 32] };
  execFileSync('ffmpeg', ['-v', 'error', '-y', '-f', 'lavfi', '-i', `color=c=0x${avif.colour.map((v) => v.toString(16).padStart(2, '0')).join('')}:size=${avif.size.join('x')}`,
    '-frames:v', '1', path.join(dir, avif.name)]);
  stills.push(avif);
  return stills.map((s) => ({ ...s, file: path.join(dir, s.name) }));
}

// The same JPEG with an APP1 "Exif" segment that holds only the orientation, in the byte order
// asked ('MM' or 'II'), in place of its JFIF segment. (ImageMagick's -orient writes the tag only
// into EXIF a file had already.)
export function withOrientation(jpeg, value, order = 'MM') {
  const little = order === 'II';
  const tiff = Buffer.alloc(26);
  tiff.write(order, 0, 'latin1');
  const u16 = (v, at) => (little ? tiff.writeUInt16LE(v, at) : tiff.writeUInt16BE(v, at));
  const u32 = (v, at) => (little ? tiff.writeUInt32LE(v, at) : tiff.writeUInt32BE(v, at));
  u16(42, 2);
  u32(8, 4);          // the first directory
  u16(1, 8);          // one entry:
  u16(0x0112, 10);    // orientation,
  u16(3, 12);         // a SHORT,
  u32(1, 14);         // one of them,
  u16(value, 18);     // its value; then no next directory
  const body = Buffer.concat([Buffer.from('Exif\0\0', 'latin1'), tiff]);
  const app1 = Buffer.concat([Buffer.from([0xFF, 0xE1, (body.length + 2) >> 8, (body.length + 2) & 0xFF]), body]);
  let rest = jpeg.subarray(2);
  if (rest[0] === 0xFF && rest[1] === 0xE0) rest = rest.subarray(2 + rest.readUInt16BE(2));
  return Buffer.concat([jpeg.subarray(0, 2), app1, rest]);
}

// Colours of the stored quadrants of the turned photo: red at the top left, green at the
// bottom right, blue elsewhere; a turn or a mirror moves red and green to other corners.
export const quadrants = { red: [230, 30, 30], green: [30, 200, 30], blue: [30, 30, 220] };

// A 120 x 80 photo stored on its side whose EXIF orientation 6 says: turn it a quarter clockwise.
export function makeTurnedPhoto(dir, order = 'MM', value = 6) {
  const stored = path.join(dir, `stored-${order}.jpg`);
  const rgb = (c) => `rgb(${c.join(',')})`;
  convert('-size', '120x80', `xc:${rgb(quadrants.blue)}`, '-fill', rgb(quadrants.red), '-draw', 'rectangle 0,0 59,39',
    '-fill', rgb(quadrants.green), '-draw', 'rectangle 60,40 119,79', '-quality', '95', stored);
  const file = path.join(dir, `turned-${order}-${value}.jpg`);
  fs.writeFileSync(file, withOrientation(fs.readFileSync(stored), value, order));
  return file;
}

// The pixels djpeg decodes from JPEG bytes (as libjpeg does, ignoring any EXIF orientation).
export function djpeg(bytes) {
  const ppm = execFileSync('djpeg', ['-pnm'], { input: bytes, maxBuffer: 1 << 28 });
  const header = /^P([56])\s+(\d+)\s+(\d+)\s+(\d+)\s/.exec(ppm.toString('latin1', 0, 64));
  const [, kind, width, height] = header.map(Number);
  const channels = kind === 6 ? 3 : 1, data = ppm.subarray(header[0].length);
  return {
    width, height,
    at(x, y) {
      const i = (y * width + x) * channels;
      return channels === 3 ? [data[i], data[i + 1], data[i + 2]] : [data[i], data[i], data[i]];
    },
  };
}

// A saver's frames as the player reads them: scrpack info's verdict and listing, and the
// frames' bytes as scrpack extract writes them.
export function saverFrames(saver, dir) {
  fs.mkdirSync(dir, { recursive: true });
  const file = path.join(dir, 'saver.scr');
  fs.writeFileSync(file, saver);
  const info = scrpack(['info', file]);
  const out = path.join(dir, 'frames');
  fs.rmSync(out, { recursive: true, force: true });
  scrpack(['extract', file, out]);
  const frames = fs.existsSync(out) ? fs.readdirSync(out).filter((f) => f.endsWith('.jpg')).sort()
    .map((f) => fs.readFileSync(path.join(out, f))) : [];
  return { info, frames };
}

export const close = (a, b, tolerance = 16) => a.every((v, i) => Math.abs(v - b[i]) <= tolerance);

// Clicks a button brought to the middle of the window, clear of the banner at its top.
export async function clickInView(page, selector) {
  await page.$eval(selector, (e) => e.scrollIntoView({ block: 'center' }));
  await page.click(selector);
}

export async function setCheckedInView(page, selector, checked) {
  await page.$eval(selector, (e) => e.scrollIntoView({ block: 'center' }));
  await setChecked(page, selector, checked);
}

// Plays the frames in the preview on a 1024 x 768 screen, in place (not moving, not stretched)
// with the page's timer held, so the first frame stays drawn, centred.
export async function showFirstFrame(page) {
  await page.evaluate(() => {
    const backEnd = window.studio.preview.backEnd;
    backEnd.setTimer = (ms, enabled) => { backEnd.interval = enabled ? ms : 0; };
  });
  await setCheckedInView(page, '#set-moving', false);
  await setCheckedInView(page, '#set-stretch', false);
  await page.select('#screen', '1024x768');
  await clickInView(page, '#play');
  await page.waitForFunction(() => window.studio.preview.playing);
  await page.evaluate(() => window.studio.core.tick());
}

// The points of a grid inside a w x h frame, kept `margin` away from its edges and from the
// lines through its middle, where quadrants meet and JPEG blocks blur.
export function innerGrid(w, h, margin = 6) {
  const points = [];
  for (const fx of [0.1, 0.25, 0.4, 0.6, 0.75, 0.9]) for (const fy of [0.1, 0.25, 0.4, 0.6, 0.75, 0.9]) {
    const x = Math.round(fx * (w - 1)), y = Math.round(fy * (h - 1));
    if (Math.abs(x - w / 2) < margin || Math.abs(y - h / 2) < margin || x < margin || y < margin ||
        x >= w - margin || y >= h - margin) continue;
    points.push([x, y]);
  }
  return points;
}

// Checks that the preview draws the frame as djpeg decodes it from the saver, point by point.
export async function previewMatches(page, decoded) {
  const x0 = (1024 - decoded.width) >> 1, y0 = (768 - decoded.height) >> 1;
  const points = innerGrid(decoded.width, decoded.height);
  const shown = await page.evaluate((x0, y0, points) => {
    const context = document.getElementById('display').getContext('2d');
    return points.map(([x, y]) => [...context.getImageData(x0 + x, y0 + y, 1, 1).data.slice(0, 3)]);
  }, x0, y0, points);
  return points.map(([x, y], i) => ({ at: [x, y], shown: shown[i], decoded: decoded.at(x, y) }))
    .filter((p) => !close(p.shown, p.decoded));
}

// The colours at the middle of each quarter of a picture: [top left, top right, bottom left,
// bottom right], from a function giving the pixel at (x, y) of a w x h picture.
export const quarterColours = (w, h, at) =>
  [[w / 4, h / 4], [3 * w / 4, h / 4], [w / 4, 3 * h / 4], [3 * w / 4, 3 * h / 4]].map(([x, y]) => at(Math.floor(x), Math.floor(y)));

// The thumbnail of frame i as drawn in the list (the picture centred on its 96 x 72 canvas).
export async function thumbQuarters(page, i) {
  return page.evaluate((i) => {
    const frame = window.studio.list.frames[i];
    const canvas = document.querySelectorAll('#frame-list li canvas')[i];
    const context = canvas.getContext('2d');
    const x0 = (canvas.width - frame.thumbWidth) >> 1, y0 = (canvas.height - frame.thumbHeight) >> 1;
    const w = frame.thumbWidth, h = frame.thumbHeight;
    return [[w / 4, h / 4], [3 * w / 4, h / 4], [w / 4, 3 * h / 4], [3 * w / 4, 3 * h / 4]].map(([x, y]) =>
      [...context.getImageData(x0 + Math.floor(x), y0 + Math.floor(y), 1, 1).data.slice(0, 3)]);
  }, i);
}

export const frameFacts = (page) => page.evaluate(() => window.studio.list.frames.map((f) =>
  ({ name: f.name, origin: f.origin, width: f.width, height: f.height, coding: f.coding })));

// Every still picture becomes a frame of its size and colour, its line in the list saying
// what it came from, and the saver holding them plays by scrpack info.
export async function stillsBecomeFrames({ page, studio, work }) {
  await clickInView(page, '#remove-all');
  const stills = makeStills(work);
  await addFrames(page, stills.map((s) => s.file));
  assert.deepEqual(await frameFacts(page), stills.map((s) =>
    ({ name: s.name, origin: s.origin, width: s.size[0], height: s.size[1], coding: 'baseline' })));
  const lines = await page.$$eval('#frame-list li', (items) =>
    items.map((li) => [li.querySelector('.origin')?.textContent, li.getAttribute('aria-label')]));
  lines.forEach(([shown, label], i) => {
    assert.equal(shown, stills[i].origin);
    assert.ok(label.endsWith(', ' + stills[i].origin), label);
  });
  const saver = await downloadSaver(page, studio.downloads, 'stills', 64);
  const { info, frames } = saverFrames(saver, path.join(work, 'stills'));
  assert.equal(info.status, 0, info.err);
  assert.match(info.out, /\nno problems\n$/);
  assert.equal(frames.length, stills.length);
  frames.forEach((bytes, i) => {
    const picture = djpeg(bytes);
    assert.deepEqual([picture.width, picture.height], stills[i].size, stills[i].name);
    const middle = picture.at(picture.width >> 1, picture.height >> 1);
    assert.ok(close(middle, stills[i].colour), `${stills[i].name}: ${middle}, not ${stills[i].colour}`);
  });
}

// Stored, red is at the top left and green at the bottom right; orientation 6 turns the photo a
// quarter clockwise, which puts red at the top right and green at the bottom left.
export const orientations = [
  { name: 'turned upright', upright: true, size: [80, 120], origin: 'turned upright', red: 1, green: 2 },
  { name: 'kept as stored', upright: false, size: [120, 80], origin: 'as stored, not turned upright', red: 0, green: 3 },
];

// The photo comes in turned as chosen, and the thumbnail, the preview and the frame in the
// downloaded saver (as djpeg decodes it, EXIF ignored like the player does) show the same pixels.
export async function turnedPhotoAgrees({ page, studio, work }, o) {
  await clickInView(page, '#remove-all');
  const photo = makeTurnedPhoto(work);
  await showFrameOptions(page);
  await setCheckedInView(page, '#turn-upright', o.upright);
  await addFrames(page, [photo]);
  assert.deepEqual(await frameFacts(page),
    [{ name: path.basename(photo), origin: o.origin, width: o.size[0], height: o.size[1], coding: 'baseline' }]);
  const bytes = Buffer.from(await page.evaluate(() => [...window.studio.list.frames[0].bytes]));
  assert.equal(bytes.equals(fs.readFileSync(photo)), !o.upright, 'kept as stored, the file is taken as it is');

  const saver = await downloadSaver(page, studio.downloads, 'turned', 64);
  const { info, frames } = saverFrames(saver, path.join(work, 'turned'));
  assert.equal(info.status, 0, info.err);
  const picture = djpeg(frames[0]);
  assert.deepEqual([picture.width, picture.height], o.size);
  const quarters = quarterColours(picture.width, picture.height, picture.at);
  assert.ok(close(quarters[o.red], quadrants.red, 40), `red where expected: ${quarters}`);
  assert.ok(close(quarters[o.green], quadrants.green, 40), `green where expected: ${quarters}`);

  const thumb = await thumbQuarters(page, 0);
  thumb.forEach((colour, i) => assert.ok(close(colour, quarters[i], 40), `thumbnail quarter ${i}: ${colour}, saver ${quarters[i]}`));
  await showFirstFrame(page);
  assert.deepEqual(await previewMatches(page, picture), [], 'the preview draws the saver\'s frame');
  await clickInView(page, '#stop');
  await setCheckedInView(page, '#turn-upright', true);  // as it was
}
