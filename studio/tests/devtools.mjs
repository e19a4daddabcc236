// A small DevTools-protocol client for headless Chromium over its debugging pipe (file
// descriptors 3 and 4, messages ended by a NUL byte): enough to open a page, run script in
// it, hand files to its inputs, press keys and catch downloads. No other package needed.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const chromium = ['/usr/bin/chromium', '/usr/lib/chromium/chromium'].find((p) => fs.existsSync(p));
const keys = { ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, Delete: 46, Home: 36, End: 35 };

export class Browser {
  static async launch() {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lumenweave-chromium-'));
    const child = spawn(chromium, ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--remote-debugging-pipe', '--user-data-dir=' + profile, 'about:blank'],
    // A process group of its own, so that its helper processes can be stopped with it.
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'], detached: true });
    const browser = new Browser(child, profile);
    await browser.send('Target.setDiscoverTargets', { discover: true });
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    let buffered = '';
    child.stdio[4].on('data', (chunk) => {
      buffered += chunk.toString('utf8');
      let end;
      while ((end = buffered.indexOf('\0')) >= 0) {
        const message = JSON.parse(buffered.slice(0, end));
        buffered = buffered.slice(end + 1);
        this.receive(message);
      }
    });
    child.on('exit', () => {
      for (const { reject } of this.pending.values()) reject(new Error('the browser ended'));
      this.pending.clear();
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const call = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (!call) return;
      if (message.error) call.reject(new Error(call.method + ': ' + message.error.message));
      else call.resolve(message.result);
    } else {
      for (const listener of this.listeners) listener(message);
    }
  }

  send(method, params = {}, sessionId) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  on(method, sessionId, fn) {
    this.listeners.push((m) => { if (m.method === method && m.sessionId === sessionId) fn(m.params); });
  }

  async newPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId);
    await page.start();
    return page;
  }

  setDownloads(folder) {
    return this.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  }

  async close() {
    try {
      await Promise.race([this.send('Browser.close'), new Promise((r) => setTimeout(r, 3000))]);
    } catch (e) { /* already gone */ }
    // Chromium's helper processes may still be writing the profile as the main one goes:
    // stop the whole group, then remove the profile, trying again while files keep appearing.
    const exited = this.child.exitCode === null && this.child.signalCode === null
      ? new Promise((resolve) => this.child.once('exit', resolve)) : null;
    try { process.kill(-this.child.pid, 'SIGKILL'); } catch (e) { /* the group has gone */ }
    if (exited) await exited;
    try {
      fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    } catch (e) {
      // Only a temporary folder is left behind; the page's results stand.
      console.warn(`could not remove ${this.profile}: ${e.message}`);
    }
  }
}

export class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.requests = [];
    this.errors = [];
  }

  send(method, params) { return this.browser.send(method, params, this.sessionId); }

  async start() {
    this.browser.on('Network.requestWillBeSent', this.sessionId, (p) => this.requests.push(p.request.url));
    this.browser.on('Runtime.exceptionThrown', this.sessionId, (p) =>
      this.errors.push(p.exceptionDetails.exception ? p.exceptionDetails.exception.description : p.exceptionDetails.text));
    await Promise.all([this.send('Network.enable'), this.send('Runtime.enable'), this.send('Page.enable')]);
  }

  async goto(url) {
    const loaded = new Promise((resolve) => this.browser.on('Page.loadEventFired', this.sessionId, resolve));
    await this.send('Page.navigate', { url });
    await loaded;
  }

  // Runs fn(...args) in the page and gives back its (awaited) result.
  async evaluate(fn, ...args) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', {
      expression: `(${fn})(...${JSON.stringify(args)})`, awaitPromise: true, returnByValue: true });
    if (exceptionDetails)
      throw new Error('in the page: ' + (exceptionDetails.exception ? exceptionDetails.exception.description : exceptionDetails.text));
    return result.value;
  }

  async waitFor(fn, args = [], timeout = 20000) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(fn, ...args);
      if (value) return value;
      if (Date.now() > deadline) throw new Error('timed out waiting for ' + fn);
      await new Promise((r) => setTimeout(r, 50));
    }
  }

  $eval(selector, fn, ...args) {
    return this.evaluate(new Function('selector', 'args',
      `return (${fn})(document.querySelector(selector), ...args);`), selector, args);
  }

  click(selector) { return this.evaluate((s) => document.querySelector(s).click(), selector); }
  focus(selector) { return this.evaluate((s) => document.querySelector(s).focus(), selector); }
  select(selector, value) {
    return this.evaluate((s, v) => {
      const e = document.querySelector(s);
      e.value = v;
      e.dispatchEvent(new Event('change', { bubbles: true }));
    }, selector, value);
  }

  // Gives the files to a file input, as a user's choice does (the input's change follows).
  async uploadFile(selector, files) {
    const { root } = await this.send('DOM.getDocument', { depth: 0 });
    const { nodeId } = await this.send('DOM.querySelector', { nodeId: root.nodeId, selector });
    await this.send('DOM.setFileInputFiles', { nodeId, files });
  }

  // Presses a key on the focused element, with Alt held when asked.
  async press(key, { alt = false } = {}) {
    const common = { key, code: key, windowsVirtualKeyCode: keys[key], modifiers: alt ? 1 : 0 };
    await this.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...common });
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
  }

  async screenshot(file) {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png', captureBeyondViewport: true });
    fs.writeFileSync(file, Buffer.from(data, 'base64'));
  }
}
