// Adding photos to the authoring page and fitting them, in headless Chromium: the longest
// main-thread task ('longtask' entries), the tasks over 200 ms and the time blocked past 50 ms
// a task, while 10 photos of 8 to 12 MP come in, and while "Fit frames" scales them to
// 1920 x 1080, with the time each takes. The photos are made once
// with ImageMagick: a plasma fractal with grain, which compresses and decodes like a photo
// (a gradient decodes in no time and hides the cost).
//
//   node bench/studio_adding.mjs [--page PAGE.html] [--photos DIR] [--label NAME]
//
// The browser is opened by the page tests' own helper (studio/tests/browser.mjs).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { openStudio, pagePath, root } from '../studio/tests/browser.mjs';
import { watchLongTasks } from './long_tasks.mjs';

const sizes = [[4000, 3000], [3840, 2160], [3464, 2309], [4032, 3024], [3000, 4000],
  [3648, 2736], [4000, 2250], [3264, 2448], [2448, 3264], [3872, 2592]];

function options(argv) {
  const o = { page: pagePath, photos: path.join(root, 'build/bench-studio-adding/photos'), label: 'page' };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (['--page', '--photos', '--label'].includes(a)) o[a.slice(2)] = argv[++i];
    else throw new Error('unknown argument ' + a);
  }
  return o;
}

function makePhotos(dir) {
  fs.mkdirSync(dir, { recursive: true });
  return sizes.map(([w, h], i) => {
    const file = path.join(dir, `photo-${String(i + 1).padStart(2, '0')}.jpg`);
    if (!fs.existsSync(file)) {
      execFileSync('convert', ['-seed', String(i + 1), '-size', `${w >> 2}x${h >> 2}`, 'plasma:fractal', '-blur', '0x1',
        '-resize', `${w}x${h}!`, '-attenuate', '0.6', '+noise', 'Gaussian', '-quality', '90', file]);
    }
    return file;
  });
}

async function main() {
  const o = options(process.argv.slice(2));
  const photos = makePhotos(o.photos);
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'lumenweave-adding-'));
  const studio = await openStudio(downloads);
  const { page } = studio;
  try {
    if (path.resolve(o.page) !== pagePath) {
      await page.goto(pathToFileURL(path.resolve(o.page)).href, { waitUntil: 'load' });
      await page.waitForFunction(() => Boolean(window.studio));
    }
    const tasks = await watchLongTasks(page);
    const now = tasks.now;
    const report = { label: o.label, photos: photos.length };

    const addStart = await now();
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#add-frames')]);
    await chooser.accept(photos);
    await page.waitForFunction((n) => !window.studio.list.busy &&
      window.studio.list.frames.length + window.studio.list.refused.length >= n, { timeout: 600000, polling: 100 }, photos.length);
    const addEnd = await now();
    report.added = await page.evaluate(() => window.studio.list.frames.length);
    report.addSeconds = +((addEnd - addStart) / 1000).toFixed(1);
    report.adding = await tasks.between(addStart, addEnd);

    await page.select('#fit-screen', '1920x1080');
    const fitStart = await now();
    await page.evaluate(() => document.getElementById('fit-frames').click());
    await page.waitForFunction(() => !window.studio.pictures.fitting && !document.getElementById('fit-result').hidden &&
      /^Fitted/.test(document.getElementById('fit-result').textContent), { timeout: 600000, polling: 100 });
    const fitEnd = await now();
    report.fitSeconds = +((fitEnd - fitStart) / 1000).toFixed(1);
    report.fitting = await tasks.between(fitStart, fitEnd);
    report.fitted = await page.evaluate(() => window.studio.list.frames.filter((f) => f.width <= 1920 && f.height <= 1080).length);
    console.log(JSON.stringify(report));
  } finally {
    await studio.close();
    fs.rmSync(downloads, { recursive: true, force: true });
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
