// What the page's tests in every browser share: solid frames easy to tell apart and from
// black, and scrpack, whose output the page's must match.
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { openStudio, root } from './browser.mjs';

export const colours = [[224, 64, 32], [32, 192, 64], [48, 64, 224]];

export const near = (actual, expected) => actual.every((v, i) => Math.abs(v - expected[i]) <= 24);

export function convert(...args) { execFileSync('convert', args); }

// frame1.jpg... in `dir`, one per colour, of the reference size 187 x 199.
export function makeFrames(dir) {
  return colours.map(([r, g, b], i) => {
    const file = path.join(dir, `frame${i + 1}.jpg`);
    convert('-size', '187x199', `xc:rgb(${r},${g},${b})`, '-density', '96', '-units', 'PixelsPerInch',
      '-quality', '92', file);
    return file;
  });
}

export function scrpack(args, cwd) {
  const run = spawnSync(path.join(root, 'build/native/scrpack'), args, { cwd, encoding: 'utf8' });
  return { status: run.status, out: run.stdout, err: run.stderr };
}

// A test file's setting: a work folder with the frames in it and the page open in `browser`.
export async function openWork(name, browser = 'chromium') {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), `lumenweave-${name}-`));
  const frames = makeFrames(work);
  const studio = await openStudio(path.join(work, 'downloads'), { browser });
  return { work, frames, studio, page: studio.page };
}

export async function closeWork({ work, studio }) {
  if (studio) await studio.close();
  if (work) fs.rmSync(work, { recursive: true, force: true });
}
