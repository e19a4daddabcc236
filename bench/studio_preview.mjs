// One run of the authoring page's preview with large photos, in headless Chromium: adds the
// photos, plays them, stops, removes them all, and reports
//   - the time from the Play click to the first frame drawn on the canvas (a pixel at the
//     canvas's centre that is no longer black, looked at on every animation frame), and to the
//     preview saying it plays; the ticks the show played in the first 10 s after the click and
//     in the 10 s after those (the player plays 150 in 10 s at the default speed); the frame
//     changes a second on the canvas from 2 s to 12 s after the click (a drawing of other
//     frames than the one drawn before: the show plays 15 a second at the default speed);
//   - the longest main-thread task ('longtask' entries, observed from before adding) while
//     adding, playing, stopping and removing;
//   - the page's memory: the renderer's resident memory (VmRSS of the renderer processes in
//     /proc: RssAnon + RssShmem, after a forced garbage collection), the JavaScript heap in use (CDP
//     Performance.getMetrics JSHeapUsedSize) and the WebAssembly memory's size;
//   - what the preview said (its status and message).
//
//   node bench/studio_preview.mjs --page PAGE.html --photos DIR [--label NAME] [--stretch]
//        [--moving on|off] [--screen 1024x768] [--json OUT.json]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { watchLongTasks } from './long_tasks.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const puppeteer = createRequire(path.join(root, 'studio/tests/package.json'))('puppeteer-core');

function options(argv) {
  const o = { label: 'page', stretch: false, moving: 'on', screen: '1024x768', json: null };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a === '--stretch') o.stretch = true;
    else if (['--page', '--photos', '--label', '--moving', '--screen', '--json'].includes(a)) o[a.slice(2)] = argv[++i];
    else throw new Error('unknown argument ' + a);
  }
  if (!o.page || !o.photos) throw new Error('usage: studio_preview.mjs --page PAGE.html --photos DIR [--label NAME] [--stretch] [--moving on|off] [--screen S] [--json OUT]');
  return o;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const MB = (bytes) => Math.round(bytes / (1024 * 1024));

// The process's resident memory of its own: anonymous pages and shared memory it made, not
// the program's code and libraries mapped from disk.
function rssOf(pid) {
  const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
  const kB = (name) => Number(new RegExp(name + ':\\s+(\\d+) kB').exec(status)[1]) * 1024;
  return kB('RssAnon') + kB('RssShmem');
}

async function main() {
  const o = options(process.argv.slice(2));
  const photos = fs.readdirSync(o.photos).filter((f) => f.endsWith('.jpg')).sort().map((f) => path.join(o.photos, f));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lumenweave-bench-'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium', pipe: true, headless: true, userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1366, height: 768 });
    await page.goto(pathToFileURL(path.resolve(o.page)).href, { waitUntil: 'load' });
    await page.waitForFunction(() => Boolean(window.studio), { timeout: 30000 });
    const pageSession = await page.createCDPSession();
    await pageSession.send('Performance.enable');
    const browserSession = await browser.target().createCDPSession();

    const memory = async () => {
      await pageSession.send('HeapProfiler.collectGarbage');
      await sleep(1500);
      await pageSession.send('HeapProfiler.collectGarbage');
      const { metrics } = await pageSession.send('Performance.getMetrics');
      const js = metrics.find((m) => m.name === 'JSHeapUsedSize').value;
      const { processInfo } = await browserSession.send('SystemInfo.getProcessInfo');
      const renderers = processInfo.filter((p) => p.type === 'renderer');
      const rss = renderers.reduce((sum, p) => { try { return sum + rssOf(p.id); } catch (e) { return sum; } }, 0);
      const wasm = await page.evaluate(() => window.studio.core.m.HEAPU8.length);
      return { rssMB: MB(rss), jsHeapMB: MB(js), wasmMB: MB(wasm) };
    };

    // Long tasks from here on, and the phases they fall in.
    const tasks = await watchLongTasks(page);
    const now = tasks.now;
    const longest = async (from, to) => (await tasks.between(from, to)).longestMs;

    const report = { label: o.label, photos: photos.length, stretch: o.stretch, moving: o.moving, screen: o.screen };
    report.before = await memory();

    // Adding, through the page's own file chooser.
    const addStart = await now();
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#add-frames')]);
    await chooser.accept(photos);
    await page.waitForFunction((n) => !window.studio.list.busy && window.studio.list.frames.length + window.studio.list.refused.length >= n,
      { timeout: 600000, polling: 200 }, photos.length);
    const addEnd = await now();
    report.addSeconds = +((addEnd - addStart) / 1000).toFixed(1);
    report.added = await page.evaluate(() => window.studio.list.frames.length);
    report.longestTaskAdding = await longest(addStart, addEnd);
    report.withFrames = await memory();

    // The settings, then Play: the first frame is a pixel at the centre that is not black.
    await page.evaluate((o) => {
      const set = (id, on) => { const e = document.getElementById(id); if (e.checked !== on) e.click(); };
      set('set-moving', o.moving === 'on');
      set('set-stretch', o.stretch);
      const screen = document.getElementById('screen');
      screen.value = o.screen;
      screen.dispatchEvent(new Event('change'));
      const canvas = document.getElementById('display');
      window.benchPlay = { click: null, firstFrame: null, statuses: [], ticks: [] };
      const backEnd = window.studio.preview.backEnd, events = backEnd.events, tick = events.tick;
      events.tick = () => { window.benchPlay.ticks.push(performance.now()); tick(); };
      // A frame change: the canvas drawn with other pictures than the drawing before it.
      window.benchPlay.changes = [];
      let shown = '';
      const drawPictures = backEnd.drawPictures.bind(backEnd);
      backEnd.drawPictures = (paints, ...rest) => {
        const drawn = drawPictures(paints, ...rest);
        const keys = paints.map((p) => p.key).join(' ');
        if (drawn && keys && keys !== shown) {
          shown = keys;
          window.benchPlay.changes.push(performance.now());
        }
        return drawn;
      };
      document.getElementById('play').addEventListener('click', () => {
        window.benchPlay.click = performance.now();
        const context = canvas.getContext('2d');
        const look = () => {
          const d = context.getImageData(canvas.width >> 1, canvas.height >> 1, 1, 1).data;
          if (d[0] + d[1] + d[2] > 30) window.benchPlay.firstFrame = performance.now();
          else requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
      }, { capture: true, once: true });
      const status = document.getElementById('show-status');
      const seen = () => {
        const text = status.textContent;
        const list = window.benchPlay.statuses;
        if (list[list.length - 1] !== text) list.push(text);
      };
      new MutationObserver(seen).observe(status, { childList: true, characterData: true, subtree: true });
    }, o);
    await page.click('#play');
    const played = await page.waitForFunction(() => window.benchPlay.firstFrame !== null ||
      !document.getElementById('show-message').hidden, { timeout: 120000, polling: 100 }).then(() => true, () => false);
    const play = await page.evaluate(() => window.benchPlay);
    report.firstFrameSeconds = played && play.firstFrame !== null ? +((play.firstFrame - play.click) / 1000).toFixed(2) : null;
    await page.waitForFunction(() => window.studio.preview.playing || !document.getElementById('show-message').hidden,
      { timeout: 120000, polling: 100 }).catch(() => {});
    const fullSpeed = await now();
    report.fullSpeedSeconds = +((fullSpeed - play.click) / 1000).toFixed(2);
    await page.waitForFunction(() => performance.now() > window.benchPlay.click + 20000, { timeout: 60000, polling: 500 });
    const ticks = await page.evaluate(() => window.benchPlay.ticks.map((t) => t - window.benchPlay.click));
    report.ticksFirst10s = ticks.filter((t) => t < 10000).length;
    report.ticksNext10s = ticks.filter((t) => t >= 10000 && t < 20000).length;
    const changes = await page.evaluate(() => window.benchPlay.changes.map((t) => t - window.benchPlay.click));
    report.changesPerSecond2to12s = changes.filter((t) => t >= 2000 && t < 12000).length / 10;
    report.whilePlaying = await memory();
    report.message = await page.evaluate(() => { const m = document.getElementById('show-message'); return m.hidden ? '' : m.textContent; });
    report.statusWhilePlaying = await page.$eval('#show-status', (e) => e.textContent);
    const stopClick = await now();
    report.longestTaskPlaying = await longest(play.click, stopClick);
    report.statusesSeen = (await page.evaluate(() => window.benchPlay.statuses)).map((s) => s.slice(0, 60));

    await page.click('#stop');
    await sleep(1000);
    report.longestTaskStopping = await longest(stopClick, await now());
    report.afterStop = await memory();

    const removeClick = await now();
    await page.click('#remove-all');
    await sleep(1000);
    report.longestTaskRemoving = await longest(removeClick, await now());
    report.afterRemoveAll = await memory();
    if (o.json) fs.writeFileSync(o.json, JSON.stringify(report, null, 1));
    console.log(JSON.stringify(report));
  } finally {
    await browser.close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
