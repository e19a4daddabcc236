// The authoring page in headless Chromium: opened from disk, files given through its file
// inputs, downloads caught in a folder, every request the page makes recorded.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const pagePath = path.join(root, 'build/web/lumenweave-studio.html');
const chromium = ['/usr/bin/chromium', '/usr/lib/chromium/chromium'].find((p) => fs.existsSync(p));

export async function openStudio(downloads) {
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking'],
  });
  const page = await browser.newPage();
  const requests = [];
  page.on('request', (r) => requests.push(r.url()));
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  const session = await page.createCDPSession();
  fs.mkdirSync(downloads, { recursive: true });
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.setViewport({ width: 1200, height: 1400 });
  await page.goto(pathToFileURL(pagePath).href);
  await page.waitForFunction(() => window.studio, { timeout: 20000 });
  return { browser, page, requests, errors, downloads };
}

export async function addFrames(page, files) {
  const input = await page.$('#frame-input');
  const before = await page.evaluate(() => {
    const s = window.studio.list;
    return s.frames.length + s.refused.length;
  });
  await input.uploadFile(...files);
  await page.waitForFunction((n) => {
    const s = window.studio.list;
    return !s.busy && s.frames.length + s.refused.length >= n;
  }, { timeout: 30000 }, before + files.length);
}

export async function openSaver(page, file) {
  const input = await page.$('#saver-input');
  await page.evaluate(() => { document.getElementById('saver-listing').textContent = ''; });
  await input.uploadFile(file);
  await page.waitForFunction(() => document.getElementById('saver-listing').textContent !== '' ||
    !document.getElementById('notice').hidden, { timeout: 20000 });
}

// Clicks Download and waits for the file `name` to arrive whole in the downloads folder.
export async function downloadSaver(page, downloads, name, bits) {
  const target = path.join(downloads, name + '.scr');
  fs.rmSync(target, { force: true });
  await page.$eval('#saver-name', (e, v) => { e.value = v; }, name);
  await page.select('#player-bits', String(bits));
  await page.click('#download');
  for (let i = 0; i < 200; i++) {
    if (fs.existsSync(target) && !fs.existsSync(target + '.crdownload')) return fs.readFileSync(target);
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error('no download of ' + name);
}

export async function setChecked(page, id, checked) {
  await page.$eval('#' + id, (e, c) => {
    if (e.checked !== c) {
      e.checked = c;
      e.dispatchEvent(new Event('change'));
    }
  }, checked);
}
