// Makes a saver the way a user does: opens the page from disk, chooses the frames in its
// file chooser and downloads the saver. usage: node make-saver.mjs OUT.scr [--32] FRAME.jpg...
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { addFrames, downloadSaver, openStudio } from './browser.mjs';

const args = process.argv.slice(2);
const out = args.shift();
const bits = args[0] === '--32' ? (args.shift(), 32) : 64;
const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'lumenweave-page-'));
const studio = await openStudio(downloads);
try {
  await addFrames(studio.page, args.map((f) => path.resolve(f)));
  const refused = await studio.page.evaluate(() => window.studio.list.refused);
  if (refused.length) throw new Error('refused: ' + JSON.stringify(refused));
  fs.writeFileSync(out, await downloadSaver(studio.page, downloads, 'made-in-page', bits));
} finally {
  await studio.close();
  fs.rmSync(downloads, { recursive: true, force: true });
}
