// scrpack pack with what people have, made by the page's own fixtures: pictures, a photo on its
// side, animations, a clip, files it cannot use. Each saver is checked by scrpack info and by
// decoding its frames as the player does (djpeg ignores the orientation tag, as the player does).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { scrpack } from '../../../studio/tests/fixtures.mjs';
import { animationColours, makeAnimatedGif, makeClip, makeOtherAnimations, nearestColour, clipColours }
  from '../../../studio/tests/motion-fixtures.mjs';
import { close, djpeg, makeStills, makeTurnedPhoto, quadrants, saverFrames }
  from '../../../studio/tests/picture-fixtures.mjs';

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'scrpack-inputs-'));
process.on('exit', () => fs.rmSync(work, { recursive: true, force: true }));

// Packs the inputs; the saver's info, frames (decoded) and each frame's ticks.
function pack(name, args) {
  const out = path.join(work, name + '.scr');
  const packed = scrpack(['pack', '-o', out, ...args]);
  assert.equal(packed.status, 0, packed.err);
  const { info, frames } = saverFrames(fs.readFileSync(out), path.join(work, name));
  assert.equal(info.status, 0, info.err);
  const ticks = [...info.out.matchAll(/^frame \d+: .*?(?:, (\d+) ticks? \()?[^,]*$/gm)]
    .map((m) => Number(m[1] || 1));
  return { info: info.out, frames: frames.map(djpeg), ticks, bytes: fs.readFileSync(out) };
}

test('pictures of every kind become one frame each, of their size and colour', () => {
  const stills = makeStills(work);
  const svg = path.join(work, 'still.svg');
  fs.writeFileSync(svg, '<svg xmlns="http://www.w3.org/2000/svg" width="44" height="22">' +
    '<rect width="44" height="22" fill="rgb(120,40,160)"/></svg>');
  stills.push({ file: svg, colour: [120, 40, 160], size: [44, 22] });
  const { frames, ticks } = pack('stills', stills.map((s) => s.file));
  assert.equal(frames.length, stills.length);
  stills.forEach((s, i) => {
    assert.deepEqual([frames[i].width, frames[i].height], s.size, s.file);
    // libvips turns CMYK into RGB through a CMYK profile, a little off the naive conversion.
    const tolerance = s.file.endsWith('cmyk.jpg') ? 40 : 24;
    const seen = frames[i].at(s.size[0] >> 1, s.size[1] >> 1);
    assert.ok(close(seen, s.colour, tolerance), `${s.file}: ${seen}`);
  });
  assert.deepEqual(ticks, stills.map(() => 1));
});

test('a photo on its side is turned upright, or kept as stored byte for byte', () => {
  const photo = makeTurnedPhoto(work);
  const upright = pack('upright', [photo]).frames[0];
  assert.deepEqual([upright.width, upright.height], [80, 120]);
  assert.ok(close(upright.at(60, 10), quadrants.red, 40), 'red at the top right');
  assert.ok(close(upright.at(10, 100), quadrants.green, 40), 'green at the bottom left');
  const kept = pack('kept', ['--keep-orientation', photo]);
  assert.ok(kept.bytes.includes(fs.readFileSync(photo)), 'the file is taken as it is');
});

test('animations become one frame per frame, composed, with their delays as durations', () => {
  const gif = makeAnimatedGif(work);
  const { png, webp } = makeOtherAnimations(work, gif);
  // 100 ms is 1.5 ticks at the default speed, 300 ms 4.5: half way goes to the even count, as
  // on the page, so the GIF's 2 s stay 30 ticks.
  const delays = animationColours.map((_, i) => (i < 5 ? 2 : 4));
  for (const file of [gif, png, webp]) {
    const { frames, ticks } = pack('from-' + path.extname(file).slice(1), [file]);
    assert.deepEqual(frames.map((f) => nearestColour(f.at(10, 10))), animationColours, file);
    frames.forEach((f, i) => assert.equal(nearestColour(f.at(36, 15), ['grey', 'black']), 'grey',
      `${file} frame ${i + 1} is composed over the ones before`));
    // FFmpeg's APNG and WebP muxers write a last delay of their own.
    assert.deepEqual(file === gif ? ticks : ticks.slice(0, -1), file === gif ? delays : delays.slice(0, -1), file);
  }
  assert.deepEqual(pack('one-tick', ['--one-tick-each', gif]).ticks, delays.map(() => 1));
});

test('a 2-second clip becomes 30 frames at 15 a second, its part as asked', () => {
  const clip = makeClip(work, 'clip.webm', 'libvpx');
  const whole = pack('clip', [clip]).frames;
  assert.equal(whole.length, 30);
  const seen = whole.map((f) => nearestColour(f.at(32, 24), clipColours));
  assert.deepEqual([seen[0], seen[8], seen[15], seen[23], seen[29]], ['red', 'lime', 'blue', 'yellow', 'yellow']);
  const part = pack('part', ['--clip-start', '0.5', '--clip-end', '1.5', '--rate', '4', clip]).frames;
  assert.deepEqual(part.map((f) => nearestColour(f.at(32, 24), clipColours)), ['lime', 'lime', 'blue', 'blue']);
});

test('--fit brings a large photo within the screen', () => {
  const big = path.join(work, 'big.jpg');
  execFileSync('convert', ['-size', '4000x3000', 'gradient:red-blue', '-quality', '85', big]);
  const fitted = pack('fitted', ['--fit', '1920x1080', big]).frames[0];
  assert.deepEqual([fitted.width, fitted.height], [1440, 1080]);
});

test('a file it cannot use is named with what it is, and nothing is written', () => {
  const random = path.join(work, 'random.bin');
  fs.writeFileSync(random, Buffer.from(Array.from({ length: 4096 }, (_, i) => (i * 7919 + 13) % 251)));
  const wide = path.join(work, 'wide.png');
  execFileSync('ffmpeg', ['-v', 'error', '-y', '-f', 'lavfi', '-i', 'color=blue:s=20000x30', '-frames:v', '1', wide]);
  const cases = [
    [random, 'random.bin: not a picture, animation or clip this tool reads'],
    [wide, 'wide.png: 20000 x 30 pixels, more than the player\'s 16384 a side'],
  ];
  for (const [file, message] of cases) {
    const out = path.join(work, 'refused.scr');
    const run = scrpack(['pack', '-o', out, makeStills(work)[0].file, file]);
    assert.equal(run.status, 1, file);
    assert.ok(run.err.includes(message), run.err);
    assert.ok(!fs.existsSync(out), 'nothing written');
  }
});
