// The page's controls: frames in, options, preview, download, opening a saver. Every input
// is checked before it changes anything, so a bad file leaves the work as it was.
import { ActionBar } from './action_bar.js';
import { announce, notice } from '../common/announcements.js';
import { BusyWork } from './busy_work.js';
import { StudioCore } from '../saver/core.js';
import { DurationControls } from '../frames/duration_controls.js';
import { $ } from '../common/elements.js';
import { FrameDurations } from '../saver/frame_durations.js';
import { FrameHistory } from '../frames/frame_history.js';
import { speakChanges } from '../frames/frame_change_words.js';
import { FrameView } from '../frames/frame_view.js';
import { FrameList, kPageFrameBytes } from '../frames/frames.js';
import { installMotionFrames } from '../converting/motion_setup.js';
import { MotionTiming } from '../saver/motion_timing.js';
import { PageSaver } from '../saver/page_saver.js';
import { addOpenedThumbs } from '../frames/opened_thumbs.js';
import { PictureControls } from '../converting/picture_controls.js';
import { Preview } from '../preview/preview.js';
import { FullScreenPlay } from '../preview/full_screen_play.js';
import { ShowControls } from './show_controls.js';
import { fromRecord } from '../saver/show_choices.js';
import { SizeControls } from '../frames/size_controls.js';
import { spokenBatch } from './batch_words.js';
import { UndoControls } from '../frames/undo_controls.js';
import { megabytes, plural } from '../common/wording.js';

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

// The machine a saver's player is built for, from its program header: 32 or 64, or 0.
function playerBitsOf(bytes) {
  if (bytes.length < 64 || bytes[0] !== 0x4D || bytes[1] !== 0x5A) return 0;
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const pe = view.getUint32(0x3C, true);
  if (pe + 6 > bytes.length || view.getUint32(pe, true) !== 0x4550) return 0;
  const machine = view.getUint16(pe + 4, true);
  return machine === 0x14C ? 32 : machine === 0x8664 ? 64 : 0;
}

// What the banner says of an opened file, by scrpack's verdict.
function openedVerdict(name, description) {
  const frames = plural(description.records.length, 'frame', 'frames');
  switch (description.verdict) {
    case 'plays': return { good: true, text: 'Opened ' + name + ': a saver with ' + frames + '.' };
    case 'not-a-saver': return { good: false, text: name + ' is ' + description.verdictText + '.' };
    case 'shows-nothing': return { good: false, text: name + ' ' + description.verdictText + '.' };
    default: return { good: false, text: name + ' has problems: the player would report it as corrupt.' };
  }
}

export class Studio {
  constructor(module, backEndFor) {
    this.core = new StudioCore(module);
    this.list = new FrameList(this.core);
    this.list.addEventListener('change', () => this.framesChanged());
    this.view = new FrameView($('frame-list'), this.list, $('add-frames'));
    this.preview = new Preview(this.core, $('display'), $('show-status'), $('show-message'), $('show-note'));
    this.preview.backEnd = backEndFor(this.preview.events());
    this.preview.changed = () => this.showPlaying();
    this.opened = null;        // { name, bytes, description }
    this.revision = 0;         // counts changes to the work
    this.savedRevision = 0;    // the revision last downloaded
    this.applyCoreLimits();
    this.busy = new BusyWork();
    // The show is part of the saver: a change to it is work to download.
    this.show = new ShowControls(() => {
      this.revision++;
      this.durations.show();
      this.bar.show();
      this.replayIfPlaying();
    });
    const fading = () => this.show.fading();
    this.bar = new ActionBar(this.list, this.busy, () => this.options().holdTicks, fading);
    this.durations = new DurationControls(this.list, () => this.view.chosenIndices(), () => this.options().holdTicks, fading);
    this.view.selectionChanged = () => this.durations.show();
    this.pictures = new PictureControls(this.list, this.busy, () => this.downloadSaver(true));
    this.sizes = new SizeControls(this.list, this.busy, () => this.pictures.quality());
    this.history = new FrameHistory(this.list);
    this.undo = new UndoControls(this.list, this.history);
    speakChanges(this.list);
    this.wire();
    installMotionFrames(this);
    this.framesChanged();
  }

  // The core's limits and version on the inputs and in the texts that name them (the checks
  // read them from the core); the timing of animations and clips takes its default speed.
  applyCoreLimits() {
    const { slowest, fastest, default: usual } = this.core.speeds;
    MotionTiming.defaultSpeed = usual;
    MotionTiming.kSpeedTimesTickMs = this.core.speedTimesTickMs;
    MotionTiming.tickMsOf = this.core.tickMs;
    $('tick-ms').textContent = $('animation-tick-ms').textContent = MotionTiming.tickMs();
    $('default-speed').textContent = usual;
    $('default-rate').textContent = Math.round(MotionTiming.defaultRate());
    Object.assign($('set-speed'), { min: slowest, max: fastest, value: usual });
    $('speed-value').textContent = usual;
    $('hold-ticks').max = this.core.maxHoldTicks;
    $('max-frames').textContent = this.core.maxFrames;
    $('max-megabytes').textContent = kPageFrameBytes >> 20;
    $('version').textContent = 'Version ' + this.core.version;
  }

  options() {
    const hold = Number($('hold-ticks').value);
    return {
      holdTicks: Number.isInteger(hold) && hold >= 0 && hold <= this.core.maxHoldTicks ? hold : null,
      hideCredit: $('hide-credit').checked,
      show: this.show.show(),
    };
  }
  settings() {
    return { moving: $('set-moving').checked, stretch: $('set-stretch').checked,
             reverse: $('set-reverse').checked, speed: Number($('set-speed').value) };
  }

  // Frames that were never downloaded as they are now.
  unsaved() { return this.list.frames.length > 0 && this.revision !== this.savedRevision; }

  wire() {
    this.wireAdding();
    this.wireFrameTools();
    this.wirePreview();
    this.wireOptions();
    this.wireDownload();
    this.wireOpening();
  }

  // Files in: the button, its chooser and the drop zone; the page kept when a file misses the
  // zone, and the question before leaving work never downloaded.
  wireAdding() {
    $('add-frames').addEventListener('click', () => $('frame-input').click());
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
    window.addEventListener('beforeunload', (e) => {
      if (!this.unsaved()) return;
      e.preventDefault();
      e.returnValue = '';
    });
  }

  wireFrameTools() {
    $('sort-by-name').addEventListener('click', () => this.list.sortByName());
    $('remove-all').addEventListener('click', () => this.list.clear());
    $('clear-refusals').addEventListener('click', () => {
      this.list.refused = [];
      this.list.lastBatch = null;
      this.showRefusals();
      $('add-frames').focus();
    });
  }

  wirePreview() {
    // Frames still being made would play half made: the show waits for the work to end.
    const unlessBusy = (start) => () => {
      if (this.busy.current()) notice(this.busy.refusal('play'));
      else start();
    };
    $('play').addEventListener('click', unlessBusy(() => this.play()));
    const fullScreen = new FullScreenPlay($('display'), () => this.play(), () => {
      this.preview.stop();
      this.showPlaying();
      announce('Stopped.');
    });
    $('play-full-screen').addEventListener('click', unlessBusy(() => {
      if (this.list.frames.length === 0) notice('Add frames to play them full screen.');
      else fullScreen.start().catch((e) => notice('The preview could not play full screen: ' + e.message + '.'));
    }));
    $('stop').addEventListener('click', () => {
      if ($('stop').getAttribute('aria-disabled') === 'true') return;
      this.preview.stop();
      this.showPlaying();
      announce('Stopped.');
    });
    $('set-speed').addEventListener('input', () => { $('speed-value').textContent = $('set-speed').value; });
    for (const id of ['set-moving', 'set-stretch', 'set-reverse', 'set-speed', 'screen', 'hold-ticks', 'hide-credit'])
      $(id).addEventListener('change', () => this.replayIfPlaying());
    $('screen').addEventListener('change', () => { if (!this.preview.active) this.preview.useScreen($('screen').value); });
  }

  // The rest and the credit line are part of the saver: a change to them is work to download.
  wireOptions() {
    for (const id of ['hold-ticks', 'hide-credit'])
      $(id).addEventListener('change', () => { this.revision++; });
    $('hold-ticks').addEventListener('change', () => this.durations.show());
    $('hold-ticks').addEventListener('change', () => this.bar.show());
  }

  wireDownload() {
    $('download').addEventListener('click', () => this.downloadSaver());
  }

  wireOpening() {
    $('open-saver').addEventListener('click', () => $('saver-input').click());
    $('saver-input').addEventListener('change', (e) => {
      const file = e.target.files[0];
      e.target.value = '';
      if (file) this.openSaver(file);
    });
    $('edit-opened').addEventListener('click', () => this.askToEdit());
    $('edit-replace').addEventListener('click', () => this.editOpened());
    $('edit-keep').addEventListener('click', () => {
      $('edit-confirm').hidden = true;
      $('edit-opened').focus();
      announce('Your frames are unchanged.');
    });
    $('extract-all').addEventListener('click', () => this.extractAll());
  }

  async addFiles(files) {
    if (this.list.busy) {
      notice('Still adding the last files; add these when it is done.');
      return;
    }
    notice('');
    const box = $('progress-box');
    box.hidden = false;
    const job = this.busy.start((done, total) => 'adding ' + done + ' of ' + plural(total, 'file', 'files'));
    const progress = (done, total) => {
      $('progress').max = total;
      $('progress').value = done;
      $('progress-text').textContent = 'Checking ' + done + ' of ' + total + ' files';
      job.report(done, total);
    };
    progress(0, files.length);
    try {
      await this.list.add(files, progress);
    } finally {
      job.end();
    }
    box.hidden = true;
    this.reportBatch();
  }

  // Says what became of the files just added, in the live region and on the page.
  reportBatch() {
    const batch = this.list.lastBatch;
    if (!batch) return;
    this.showConversionNotes(batch.notes);
    announce(spokenBatch(batch, batch.refused ? this.list.refused.slice(-batch.refused) : [],
      batch.duplicates.filter((d) => this.list.frames.includes(d.of)), this.list.frames));
  }

  // What converters said of the files just added ("made 30 frames…"), one line each.
  showConversionNotes(notes) {
    const ul = $('conversion-notes');
    ul.textContent = '';
    for (const note of notes) ul.appendChild(document.createElement('li')).textContent = note;
    ul.hidden = notes.length === 0;
  }

  framesChanged() {
    this.revision++;
    this.view.render();
    this.showRefusals();
    this.showDuplicates();
    this.showLimits();
    this.durations.show();
    this.sizes.show();
    this.bar.show();
    $('download').disabled = this.list.frames.length === 0;
    $('play').disabled = this.list.frames.length === 0;
    this.replayIfPlaying();
  }

  // The count against the page's limits, and a warning before they bite.
  showLimits() {
    const n = this.list.frames.length, bytes = this.list.totalBytes();
    const max = this.core.maxFrames, maxBytes = kPageFrameBytes;
    $('frame-count').textContent = n === 0 ? 'No frames yet.' :
      plural(n, 'frame', 'frames') + ' of at most ' + max + ', ' + megabytes(bytes) + ' of ' +
      (maxBytes >> 20) + ' MB of JPEG data (' + bytes.toLocaleString('en') + ' bytes).';
    const warnings = [];
    if (n >= max) warnings.push('The saver is full: it holds at most ' + max + ' frames.');
    else if (n >= max * 0.9) warnings.push('Room for ' + plural(max - n, 'more frame', 'more frames') + ' only.');
    if (bytes >= maxBytes * 0.9) warnings.push('Room for ' + megabytes(Math.max(0, maxBytes - bytes)) +
      ' MB more of pictures only; the page holds at most ' + (maxBytes >> 20) + ' MB.');
    $('limit-warning').textContent = warnings.join(' ');
    $('limit-warning').hidden = warnings.length === 0;
    this.pictures.show();
  }

  showRefusals() {
    const ul = $('refused-list');
    ul.textContent = '';
    for (const r of this.list.refused) {
      const li = document.createElement('li');
      li.textContent = r.name + ': ' + r.reason;
      ul.appendChild(li);
    }
    const refused = this.list.refused.length, batch = this.list.lastBatch;
    $('refusals').hidden = refused === 0;
    $('refusal-summary').hidden = refused === 0;
    $('refusal-summary-link').textContent = batch && batch.refused === refused ?
      batch.refused + ' of ' + plural(batch.files, 'file was', 'files were') + ' not added: see below.' :
      plural(refused, 'file was', 'files were') + ' not added: see below.';
  }

  showDuplicates() {
    const batch = this.list.lastBatch;
    const notes = $('added-notes');
    const present = batch ? batch.duplicates.filter((d) => this.list.frames.includes(d.of)) : [];
    notes.hidden = present.length === 0;
    notes.textContent = present.length === 0 ? '' :
      (present.length === 1 ? 'A file added is' : present.length + ' files added are') +
      ' the same as a frame already here: ' +
      present.map((d) => d.name + ' (frame ' + (this.list.frames.indexOf(d.of) + 1) + ')').join(', ') +
      '. ' + (present.length === 1 ? 'It was' : 'They were') + ' added anyway; remove ' +
      (present.length === 1 ? 'it' : 'them') + ' if that was not meant.';
  }

  showPlaying() {
    $('stop').setAttribute('aria-disabled', String(!this.preview.active));
  }

  async play() {
    const options = this.options();
    if (options.holdTicks === null) {
      notice('The rest must be a whole number of ticks from 0 to ' + this.core.maxHoldTicks + '.');
      return;
    }
    if (options.show === null) {
      notice(ShowControls.refusal());
      return;
    }
    try {
      await this.preview.play(this.list.frames, options, this.settings(), $('screen').value);
    } catch (e) {
      notice('The preview could not start: ' + (e && e.message ? e.message : e));
    }
    this.showPlaying();
    if (this.preview.playing)
      announce(['Playing ' + plural(this.list.frames.length, 'frame', 'frames') + '.', this.durations.lengthText(),
        this.preview.note].filter(Boolean).join(' '));
  }

  replayIfPlaying() {
    if (this.preview.active && !this.list.busy) this.play();
  }

  // `confirmed`: the author said to go on although the chosen player cannot hold the frames.
  downloadSaver(confirmed = false) {
    if (this.busy.current()) {
      notice(this.busy.refusal('download'));
      return;
    }
    const options = this.options();
    if (options.holdTicks === null) {
      notice('The rest must be a whole number of ticks from 0 to ' + this.core.maxHoldTicks + '.');
      return;
    }
    if (options.show === null) {
      notice(ShowControls.refusal());
      return;
    }
    if (this.list.frames.length === 0) {
      notice('Add at least one frame first.');
      return;
    }
    if (!confirmed && this.pictures.askBeforeDownload()) return;
    try {
      const bits = Number($('player-bits').value);
      const saver = new PageSaver(this.core, this.list.frames, options, bits).bytes();
      const name = saverFileName($('saver-name').value);
      download(saver, name, 'application/octet-stream');
      this.savedRevision = this.revision;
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
    $('edit-confirm').hidden = true;
    $('saver-listing').textContent = description.listing +
      (description.status !== 0 ? 'scrpack: ' + file.name + ': ' + description.verdictText + '\n' : '');
    const verdict = openedVerdict(file.name, description);
    $('opened-verdict').textContent = verdict.text;
    $('opened-verdict').className = verdict.good ? '' : 'bad';
    const ul = $('opened-frames');
    ul.textContent = '';
    description.records.forEach(([offset, size], i) => {
      const li = document.createElement('li');
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = 'Save ' + frameFileName(i + 1);
      b.addEventListener('click', () => download(bytes.subarray(offset, offset + size), frameFileName(i + 1), 'image/jpeg'));
      li.append(b, ' shown for ' + FrameDurations.text(description.durations ? description.durations[i] : 1));
      ul.appendChild(li);
    });
    addOpenedThumbs([...ul.children], bytes, description.records, this.list);
    $('edit-opened').disabled = description.records.length === 0;
    $('extract-all').disabled = description.records.length === 0;
    notice(verdict.good ? verdict.text : verdict.text + ' Details are under "Open a saver"; your frames are unchanged.',
      verdict.good ? 'info' : '');
  }

  async extractAll() {
    if (!this.opened) return;
    const { bytes, description } = this.opened;
    for (let i = 0; i < description.records.length; i++) {
      const [offset, size] = description.records[i];
      download(bytes.subarray(offset, offset + size), frameFileName(i + 1), 'image/jpeg');
      await new Promise((r) => setTimeout(r, 150));  // browsers drop downloads that come at once
    }
    announce('Saved ' + plural(description.records.length, 'frame', 'frames') + '.');
  }

  // Frames in the work are only replaced once the author says so.
  askToEdit() {
    if (!this.opened) return;
    const n = this.list.frames.length;
    if (n === 0) {
      this.editOpened();
      return;
    }
    $('edit-confirm-text').textContent = 'This replaces your ' + plural(n, 'frame', 'frames') +
      (this.unsaved() ? ', which you have not downloaded,' : '') + ' with the ' +
      plural(this.opened.description.records.length, 'frame', 'frames') + ' of ' + this.opened.name + '.';
    $('edit-confirm').hidden = false;
    $('edit-keep').focus();
    announce($('edit-confirm-text').textContent);
  }

  // The opened saver's frames, options, player and name become the work, checked like any
  // added file.
  async editOpened() {
    if (!this.opened) return;
    if (this.list.busy) {
      notice('Still adding files; try again when it is done.');
      return;
    }
    $('edit-confirm').hidden = true;
    const { name, bytes, description } = this.opened;
    this.preview.stop();
    this.showPlaying();
    // One change for undo: the frames there were before, and the saver's in their place.
    await this.list.group({ action: 'replace', name }, async () => {
      this.list.clear();
      this.list.refused = [];
      if (description.header) {
        $('hold-ticks').value = Math.max(0, Math.min(this.core.maxHoldTicks, description.header.holdTicks));
        $('hide-credit').checked = description.header.hideCredit !== 0;
      }
      this.show.useShow(description.show ? fromRecord(description.show) : null);
      const bits = playerBitsOf(bytes);
      if (bits) $('player-bits').value = String(bits);
      $('saver-name').value = name.replace(/\.scr$/i, '');
      $('edit-opened').focus();
      await this.addFiles(description.records.map(([offset, size], i) => ({
        name: frameFileName(i + 1), bytes: bytes.slice(offset, offset + size), frame: true,
        ticks: description.durations ? description.durations[i] : 1 })));
    });
    // Taken as it was opened: nothing to lose yet.
    this.savedRevision = this.revision;
  }
}
