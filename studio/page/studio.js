// The page's controls: frames in, options, preview, download, opening a saver. Every input
// is checked before it changes anything, so a bad file leaves the work as it was.
'use strict';

const $ = (id) => document.getElementById(id);

function notice(text, kind) {
  const box = $('notice');
  box.textContent = text;
  box.className = kind || '';
  box.hidden = !text;
}

// A name Windows accepts for a file: no path separators or reserved characters.
function saverFileName(text) {
  let name = text.trim().replace(/\.scr$/i, '').replace(/[\\/:*?"<>|\x00-\x1f]/g, '_');
  if (!name || /^\.+$/.test(name)) name = 'my-saver';
  return name + '.scr';
}

function download(bytes, name, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// scrpack extract's names.
const frameFileName = (index) => 'frame-' + String(index).padStart(4, '0') + '.jpg';

class Studio {
  constructor(module, backEndFor) {
    this.core = new StudioCore(module);
    this.list = new FrameList(this.core, () => this.framesChanged());
    this.preview = new Preview(this.core, $('display'), $('show-status'), $('show-message'));
    this.preview.backEnd = backEndFor(this.preview.events());
    this.opened = null;  // { name, bytes, description }
    $('max-frames').textContent = this.core.maxFrames;
    this.wire();
    this.framesChanged();
  }

  options() {
    const hold = Number($('hold-ticks').value);
    return {
      holdTicks: Number.isInteger(hold) && hold >= 0 && hold <= 32767 ? hold : null,
      hideCredit: $('hide-credit').checked,
    };
  }
  settings() {
    return { moving: $('set-moving').checked, stretch: $('set-stretch').checked,
             reverse: $('set-reverse').checked, speed: Number($('set-speed').value) };
  }

  wire() {
    $('frame-input').addEventListener('change', (e) => {
      this.addFiles([...e.target.files]);
      e.target.value = '';
    });
    const zone = $('drop-zone');
    zone.addEventListener('dragover', (e) => {
      if (!e.dataTransfer.types.includes('Files')) return;
      e.preventDefault();
      zone.classList.add('over');
    });
    zone.addEventListener('dragleave', () => zone.classList.remove('over'));
    zone.addEventListener('drop', (e) => {
      zone.classList.remove('over');
      if (!e.dataTransfer.files.length) return;
      e.preventDefault();
      this.addFiles([...e.dataTransfer.files]);
    });
    // A file dropped beside the zone must not make the browser leave the page and the work.
    window.addEventListener('dragover', (e) => e.preventDefault());
    window.addEventListener('drop', (e) => e.preventDefault());

    $('sort-by-name').addEventListener('click', () => this.list.sortByName());
    $('remove-all').addEventListener('click', () => this.list.clear());
    $('clear-refusals').addEventListener('click', () => { this.list.refused = []; this.showRefusals(); });
    $('play').addEventListener('click', () => this.play());
    $('stop').addEventListener('click', () => { this.preview.stop(); this.showPlaying(); });
    $('set-speed').addEventListener('input', () => { $('speed-value').textContent = $('set-speed').value; });
    for (const id of ['set-moving', 'set-stretch', 'set-reverse', 'set-speed', 'screen', 'hold-ticks', 'hide-credit'])
      $(id).addEventListener('change', () => this.replayIfPlaying());
    $('download').addEventListener('click', () => this.downloadSaver());
    $('saver-input').addEventListener('change', (e) => {
      const file = e.target.files[0];
      e.target.value = '';
      if (file) this.openSaver(file);
    });
    $('edit-opened').addEventListener('click', () => this.editOpened());
    $('extract-all').addEventListener('click', () => this.extractAll());
    this.wireFrameList();
  }

  async addFiles(files) {
    if (this.list.busy) {
      notice('Still adding the last files; add these when it is done.');
      return;
    }
    notice('');
    const box = $('progress-box');
    box.hidden = false;
    const progress = (done, total) => {
      $('progress').max = total;
      $('progress').value = done;
      $('progress-text').textContent = 'Checking ' + done + ' of ' + total + ' files';
    };
    progress(0, files.length);
    await this.list.add(files, progress);
    box.hidden = true;
  }

  framesChanged() {
    this.renderFrames();
    this.showRefusals();
    const n = this.list.frames.length;
    $('frame-count').textContent = n === 0 ? 'No frames yet.' : n + (n === 1 ? ' frame, ' : ' frames, ') +
      this.list.totalBytes().toLocaleString('en') + ' bytes of JPEG data.';
    $('download').disabled = n === 0;
    $('play').disabled = n === 0;
    this.replayIfPlaying();
  }

  // One item per frame, made once and then only reordered and renumbered, so a list of a
  // thousand frames follows a move at once.
  frameItem(f) {
    const item = document.createElement('li');
    item.tabIndex = 0;
    item.draggable = true;
    item.dataset.id = f.id;
    const thumb = document.createElement('canvas');
    thumb.width = kThumbWidth;
    thumb.height = kThumbHeight;
    // Drawn to its size even where a browser ignored the size asked of the decoder.
    if (f.thumb) thumb.getContext('2d').drawImage(f.thumb, (kThumbWidth - f.thumbWidth) >> 1,
      (kThumbHeight - f.thumbHeight) >> 1, f.thumbWidth, f.thumbHeight);
    const index = document.createElement('div');
    index.className = 'index';
    const name = document.createElement('div');
    name.className = 'name';
    name.title = f.name;
    name.textContent = f.name;
    const size = document.createElement('div');
    size.textContent = f.width + ' x ' + f.height + ', ' + f.coding;
    item.append(thumb, index, name, size);
    if (!f.decodable) {
      const warn = document.createElement('div');
      warn.className = 'undecodable';
      warn.textContent = 'this browser cannot show it';
      item.appendChild(warn);
    }
    const buttons = document.createElement('div');
    const at = () => Number(item.dataset.index);
    for (const [label, title, act] of [['\u25C0', 'Move earlier', () => this.list.move(at(), at() - 1)],
                                       ['\u25B6', 'Move later', () => this.list.move(at(), at() + 1)],
                                       ['\u2715', 'Remove', () => this.list.remove(at())]]) {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = label;
      b.title = title;
      b.addEventListener('click', act);
      buttons.appendChild(b);
    }
    item.appendChild(buttons);
    return item;
  }

  renderFrames() {
    const list = $('frame-list');
    const focused = document.activeElement;
    const items = this.items || (this.items = new Map());
    const present = new Set();
    this.list.frames.forEach((f, i) => {
      let item = items.get(f.id);
      if (!item) items.set(f.id, item = this.frameItem(f));
      present.add(f.id);
      if (item.dataset.index !== String(i)) {
        item.dataset.index = i;
        item.querySelector('.index').textContent = String(i + 1);
        item.setAttribute('aria-label', 'Frame ' + (i + 1) + ': ' + f.name);
      }
      if (list.children[i] !== item) list.insertBefore(item, list.children[i] || null);
    });
    for (const [id, item] of items) {
      if (!present.has(id)) {
        item.remove();
        items.delete(id);
      }
    }
    if (focused && focused.isConnected && focused !== document.activeElement) focused.focus();
  }

  // Drag to reorder; Alt+arrow moves the focused frame, Delete removes it.
  wireFrameList() {
    const list = $('frame-list');
    let dragged = -1;
    list.addEventListener('dragstart', (e) => {
      const item = e.target.closest('li');
      if (!item) return;
      dragged = Number(item.dataset.index);
      item.classList.add('dragging');
      e.dataTransfer.effectAllowed = 'move';
      e.dataTransfer.setData('text/plain', item.dataset.id);
    });
    list.addEventListener('dragend', (e) => {
      dragged = -1;
      const item = e.target.closest('li');
      if (item) item.classList.remove('dragging');
    });
    list.addEventListener('dragover', (e) => { if (dragged >= 0) e.preventDefault(); });
    list.addEventListener('drop', (e) => {
      const item = e.target.closest('li');
      if (dragged < 0 || !item) return;
      e.preventDefault();
      e.stopPropagation();
      this.list.move(dragged, Number(item.dataset.index));
    });
    list.addEventListener('keydown', (e) => {
      const item = e.target.closest('li');
      if (!item || e.target !== item) return;
      const i = Number(item.dataset.index);
      const moves = { ArrowLeft: -1, ArrowUp: -1, ArrowRight: 1, ArrowDown: 1 };
      if (e.altKey && e.key in moves) {
        e.preventDefault();
        this.list.move(i, i + moves[e.key]);
      } else if (e.key in moves) {
        e.preventDefault();
        const next = list.children[i + moves[e.key]];
        if (next) next.focus();
      } else if (e.key === 'Delete' || e.key === 'Backspace') {
        e.preventDefault();
        this.list.remove(i);
        const next = list.children[Math.min(i, list.children.length - 1)];
        if (next) next.focus();
      } else if (e.key === 'Home' || e.key === 'End') {
        e.preventDefault();
        if (e.altKey) this.list.move(i, e.key === 'Home' ? 0 : this.list.frames.length - 1);
      }
    });
  }

  showRefusals() {
    const ul = $('refused-list');
    ul.textContent = '';
    for (const r of this.list.refused) {
      const li = document.createElement('li');
      li.textContent = r.name + ': ' + r.reason;
      ul.appendChild(li);
    }
    $('refusals').hidden = this.list.refused.length === 0;
  }

  showPlaying() {
    $('stop').disabled = !this.preview.playing;
  }

  async play() {
    const options = this.options();
    if (options.holdTicks === null) {
      notice('The rest must be a whole number of ticks from 0 to 32767.');
      return;
    }
    try {
      await this.preview.play(this.list.frames, options, this.settings(), $('screen').value);
    } catch (e) {
      notice('The preview could not start: ' + (e && e.message ? e.message : e));
    }
    this.showPlaying();
  }

  replayIfPlaying() {
    if (this.preview.playing && !this.list.busy) this.play();
  }

  downloadSaver() {
    const options = this.options();
    if (options.holdTicks === null) {
      notice('The rest must be a whole number of ticks from 0 to 32767.');
      return;
    }
    if (this.list.frames.length === 0) {
      notice('Add at least one frame first.');
      return;
    }
    try {
      const bits = Number($('player-bits').value);
      const saver = this.core.pack(this.list.frames.map((f) => f.bytes), bits, options.holdTicks, options.hideCredit);
      const name = saverFileName($('saver-name').value);
      download(saver, name, 'application/octet-stream');
      notice('Saved ' + name + ' (' + saver.length.toLocaleString('en') + ' bytes, for ' + bits + '-bit Windows).', 'info');
    } catch (e) {
      notice('The saver could not be made: ' + (e && e.message ? e.message : e));
    }
  }

  async openSaver(file) {
    let bytes;
    try {
      if (file.size > 2 * kPageFrameBytes) throw new Error('it is ' + file.size + ' bytes, more than this page can hold');
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (e) {
      notice(file.name + ' cannot be opened: ' + (e && e.message ? e.message : e));
      return;
    }
    const description = this.core.describeSaver(bytes, file.name);
    this.opened = { name: file.name, bytes, description };
    $('opened').hidden = false;
    $('saver-listing').textContent = description.listing +
      (description.status !== 0 ? 'scrpack: ' + file.name + ': the player would report this file as corrupt\n' : '');
    const ul = $('opened-frames');
    ul.textContent = '';
    description.records.forEach(([offset, size], i) => {
      const li = document.createElement('li');
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = 'Save ' + frameFileName(i + 1);
      b.addEventListener('click', () => download(bytes.subarray(offset, offset + size), frameFileName(i + 1), 'image/jpeg'));
      li.appendChild(b);
      ul.appendChild(li);
    });
    $('edit-opened').disabled = description.records.length === 0;
    $('extract-all').disabled = description.records.length === 0;
    notice(description.status === 0 ? 'Opened ' + file.name + '.' :
      file.name + ' has problems; they are listed under "Open a saver". Your frames are unchanged.',
      description.status === 0 ? 'info' : '');
  }

  async extractAll() {
    if (!this.opened) return;
    const { bytes, description } = this.opened;
    for (let i = 0; i < description.records.length; i++) {
      const [offset, size] = description.records[i];
      download(bytes.subarray(offset, offset + size), frameFileName(i + 1), 'image/jpeg');
      await new Promise((r) => setTimeout(r, 150));  // browsers drop downloads that come at once
    }
  }

  // The opened saver's frames and options become the work, checked like any added file.
  async editOpened() {
    if (!this.opened) return;
    if (this.list.busy) {
      notice('Still adding files; try again when it is done.');
      return;
    }
    const { bytes, description } = this.opened;
    this.preview.stop();
    this.showPlaying();
    this.list.clear();
    this.list.refused = [];
    if (description.header) {
      $('hold-ticks').value = Math.max(0, Math.min(32767, description.header.holdTicks));
      $('hide-credit').checked = description.header.hideCredit !== 0;
    }
    await this.addFiles(description.records.map(([offset, size], i) => ({
      name: frameFileName(i + 1), bytes: bytes.slice(offset, offset + size) })));
  }
}

// Starts the page once the WebAssembly module is ready. Its bytes are written into the page.
(function start() {
  const text = document.getElementById('studio-wasm').textContent.trim();
  const binary = atob(text);
  const wasmBinary = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) wasmBinary[i] = binary.charCodeAt(i);
  let backEnd = null;
  createStudioModule({
    wasmBinary,
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
  }).then((module) => {
    window.studio = new Studio(module, (events) => {
      backEnd = new CanvasBackEnd($('display'), events);
      module.canvasBackEnd = backEnd;
      return backEnd;
    });
  }).catch((e) => notice('The page could not start: ' + e));
})();
