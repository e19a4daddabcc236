// Pictures of the page at work for the README: the demo's frames added, a refused file, the
// preview playing. usage: node take-screenshots.mjs FRAMES_DIR OUT_DIR
// Writes OUT_DIR/studio-1366x768.png and OUT_DIR/studio-1920x1080.png.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { addFrames, openStudio } from './browser.mjs';

const [framesDir, out] = process.argv.slice(2);
const frames = fs.readdirSync(framesDir).filter((f) => f.endsWith('.jpg')).sort().map((f) => path.join(framesDir, f));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'lumenweave-shots-'));
const notes = path.join(work, 'notes.txt');
fs.writeFileSync(notes, 'not a picture\n');
const studio = await openStudio(path.join(work, 'downloads'));
try {
  const page = studio.page;
  await page.setViewport({ width: 1366, height: 768 });
  await addFrames(page, [...frames, notes]);
  await page.click('#play');
  await page.waitForFunction(() => window.studio.preview.playing);
  fs.mkdirSync(out, { recursive: true });
  for (const [width, height] of [[1366, 768], [1920, 1080]]) {
    await page.setViewport({ width, height });
    await new Promise((r) => setTimeout(r, 1500));  // a few ticks into the show
    await page.screenshot({ path: path.join(out, `studio-${width}x${height}.png`) });
  }
} finally {
  await studio.close();
  fs.rmSync(work, { recursive: true, force: true });
}
