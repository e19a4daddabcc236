// The authoring page in headless Chromium: opened from disk, files given through its file
// inputs, downloads caught in a folder, every request the page makes recorded.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { Browser } from './devtools.mjs';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const pagePath = path.join(root, 'build/web/lumenweave-studio.html');

export async function openStudio(downloads) {
  const browser = await Browser.launch();
  const page = await browser.newPage();
  fs.mkdirSync(downloads, { recursive: true });
  await browser.setDownloads(downloads);
  await page.goto(pathToFileURL(pagePath).href);
  await page.waitFor(() => Boolean(window.studio));
  return { browser, page, requests: page.requests, errors: page.errors, downloads };
}

export async function addFrames(page, files) {
  const before = await page.evaluate(() => window.studio.list.frames.length + window.studio.list.refused.length);
  await page.uploadFile('#frame-input', files);
  await page.waitFor((n) => {
    const s = window.studio.list;
    return !s.busy && s.frames.length + s.refused.length >= n;
  }, [before + files.length], 60000);
}

export async function openSaver(page, file) {
  await page.evaluate(() => { document.getElementById('saver-listing').textContent = ''; });
  await page.uploadFile('#saver-input', [file]);
  await page.waitFor(() => document.getElementById('saver-listing').textContent !== '' ||
    !document.getElementById('notice').hidden);
}

// Waits for a download to arrive whole in the folder.
export async function downloaded(file) {
  for (let i = 0; i < 200; i++) {
    if (fs.existsSync(file) && !fs.existsSync(file + '.crdownload')) return fs.readFileSync(file);
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error('no download of ' + file);
}

// Clicks Download for a saver named `name` and gives back its bytes.
export async function downloadSaver(page, downloads, name, bits) {
  const target = path.join(downloads, name + '.scr');
  fs.rmSync(target, { force: true });
  await page.$eval('#saver-name', (e, v) => { e.value = v; }, name);
  await page.select('#player-bits', String(bits));
  await page.click('#download');
  return downloaded(target);
}

export async function setChecked(page, id, checked) {
  await page.$eval('#' + id, (e, c) => {
    if (e.checked !== c) {
      e.checked = c;
      e.dispatchEvent(new Event('change'));
    }
  }, checked);
}
