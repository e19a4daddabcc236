// The authoring page in headless Chromium or Firefox ESR, opened from disk and driven the way
// a user drives it: files chosen in the page's file choosers, downloads caught in a folder,
// every request the page makes and every error it reports recorded.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const pagePath = path.join(root, 'build/web/lumenweave-studio.html');

const browsers = {
  chromium: {
    browser: 'chrome',
    executablePath: '/usr/bin/chromium',
    pipe: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  },
  firefox: {
    browser: 'firefox',
    executablePath: '/usr/bin/firefox-esr',
    // puppeteer's profile already turns off updates, reports and safe browsing; these two
    // checks of the connection would still reach out.
    extraPrefsFirefox: {
      'network.captive-portal-service.enabled': false,
      'network.connectivity-service.enabled': false,
    },
  },
};

// Opens the page in a fresh browser with its own temporary profile; `downloads` is the folder
// its downloads land in. close() ends the browser and removes the profile.
export async function openStudio(downloads, { browser: kind = 'chromium' } = {}) {
  const options = browsers[kind];
  if (!options) throw new Error('no browser called ' + kind);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `lumenweave-${kind}-`));
  fs.mkdirSync(downloads, { recursive: true });
  let browser;
  try {
    browser = await puppeteer.launch({ ...options, headless: true, userDataDir: profile });
  } catch (e) {
    fs.rmSync(profile, { recursive: true, force: true });
    throw e;
  }
  const close = () => closeBrowser(browser, profile);
  try {
    // A context of its own, as that is where both browsers take a download folder.
    const context = await browser.createBrowserContext({
      downloadBehavior: { policy: 'allow', downloadPath: downloads } });
    const page = await context.newPage();
    const requests = [], errors = [];
    keepClicksClear(page);
    page.on('request', (request) => requests.push(request.url()));
    page.on('pageerror', (error) => errors.push(String(error && error.message || error)));
    page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
    await page.goto(pathToFileURL(pagePath).href, { waitUntil: 'load' });
    await page.waitForFunction(() => Boolean(window.studio));
    return { browser, page, requests, errors, downloads, close };
  } catch (e) {
    await close();
    throw e;
  }
}

// A user scrolls what they mean to click clear of the bar at the foot of the window and the
// banner at its top; puppeteer clicks where the element is, covered or not. So a click on an
// element something else covers first brings it to the middle of the window.
function keepClicksClear(page) {
  const click = page.click.bind(page);
  page.click = async (selector, options) => {
    await page.$eval(selector, (e) => {
      const bar = document.getElementById('action-bar'), banner = document.getElementById('notice');
      if (bar.contains(e)) return;
      const r = e.getBoundingClientRect();
      const below = bar.getBoundingClientRect().top, above = banner.hidden ? 0 : banner.getBoundingClientRect().bottom;
      if (r.top < above || r.bottom > below) e.scrollIntoView({ block: 'center' });
    }).catch(() => {});  // no such element: the click itself says so
    return click(selector, options);
  };
}

async function closeBrowser(browser, profile) {
  const child = browser.process();
  // A browser that does not finish closing in a few seconds is stopped below all the same.
  let timer;
  await Promise.race([browser.close().catch(() => {}), new Promise((r) => { timer = setTimeout(r, 5000); })]);
  clearTimeout(timer);
  // Chromium's helper processes may still be writing the profile as the main one goes: stop
  // the whole process group, then remove the profile, trying again while files keep appearing.
  if (child && child.pid) {
    try { process.kill(-child.pid, 'SIGKILL'); } catch (e) { /* the group has gone */ }
  }
  try {
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  } catch (e) {
    // Only a temporary folder is left behind; the page's results stand.
    console.warn(`could not remove ${profile}: ${e.message}`);
  }
}

// Chooses files in the file chooser that `opener` opens, as a user picking them does.
async function choose(page, opener, files) {
  // In the middle of the window, clear of the banner that stays at its top.
  await page.$eval(opener, (e) => e.scrollIntoView({ block: 'center' }));
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click(opener)]);
  await chooser.accept(files);
}

// The page's own button where it has one, else the label that holds the file input.
async function opener(page, button, input) {
  return await page.$(button) ? button : `label:has(> ${input})`;
}

export async function addFrames(page, files) {
  const before = await page.evaluate(() => window.studio.list.frames.length + window.studio.list.refused.length);
  await choose(page, await opener(page, '#add-frames', '#frame-input'), files);
  await page.waitForFunction((n) => {
    const s = window.studio.list;
    return !s.busy && s.frames.length + s.refused.length >= n;
  }, { timeout: 60000 }, before + files.length);
}

export async function openSaver(page, file) {
  await page.$eval('#saver-listing', (e) => { e.textContent = ''; });
  await choose(page, await opener(page, '#open-saver', '#saver-input'), [file]);
  await page.waitForFunction(() => document.getElementById('saver-listing').textContent !== '' ||
    !document.getElementById('notice').hidden);
}

// Waits for a download to arrive whole in the folder: both browsers write under another name
// (.crdownload, .part) and rename when done, and Firefox may show the final name empty first.
export async function downloaded(file) {
  let size = -1;
  for (let i = 0; i < 400; i++) {
    if (fs.existsSync(file) && !fs.existsSync(file + '.crdownload') && !fs.existsSync(file + '.part')) {
      const now = fs.statSync(file).size;
      if (now > 0 && now === size) return fs.readFileSync(file);
      size = now;
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error('no download of ' + file);
}

// Downloads a saver named `name` for `bits`-bit Windows and gives back its bytes.
export async function downloadSaver(page, downloads, name, bits) {
  const target = path.join(downloads, name + '.scr');
  fs.rmSync(target, { force: true });
  await page.locator('#saver-name').fill(name);
  await page.select('#player-bits', String(bits));
  await page.click('#download');
  return downloaded(target);
}

// Ticks or clears a check box by clicking it, as a user does.
export async function setChecked(page, selector, checked) {
  if (await page.$eval(selector, (e) => e.checked) !== checked) await page.click(selector);
}

// Opens the folded options for pictures, photos and animations, as a user does before
// changing them.
export async function showFrameOptions(page) {
  if (!await page.$eval('#frame-options', (e) => e.open)) await page.click('#frame-options-toggle');
}
