// The page's part for pictures made into frames: the JPEG quality and the turning of rotated
// photos as files come in, the memory the frames need when played and each player's verdict,
// fitting the frames to a screen (offered by itself when they are larger than it, or need more
// memory than the 32-bit player has), and the question before a download the chosen player
// cannot hold.
import { announce, notice } from '../common/announcements.js';
import { $ } from '../common/elements.js';
import { FrameFitting } from './frame_fitting.js';
import { JpegEncoding } from './jpeg_encoding.js';
import * as PictureConverter from './picture_converter.js';
import * as PlayerMemory from '../saver/player_memory.js';
import { Remaking } from './remaking.js';
import { megabytes, plural } from '../common/wording.js';

export class PictureControls {
  // `busy`: the page's work in progress, which fitting joins; `downloadAnyway()`: the download
  // the author confirmed although the player cannot hold it.
  constructor(list, busy, downloadAnyway) {
    this.list = list;
    this.busy = busy;
    this.downloadAnyway = downloadAnyway;
    this.fitting = false;
    this.converter = PictureConverter.make(() => ({
      quality: this.quality(), upright: $('turn-upright').checked, fit: this.screen(), maxSide: list.core.maxFrameSide }));
    this.list.converters.push(this.converter);
    this.wire();
  }

  static sizeText(screen) { return screen.width + ' x ' + screen.height; }

  // The JPEG quality every frame the page encodes is made at: the one place it is read.
  quality() {
    const value = Number($('jpeg-quality').value);
    return Number.isInteger(value) && value >= 1 && value <= 100 ? value : JpegEncoding.kDefaultQuality;
  }
  screen() { return FrameFitting.screen($('fit-screen').value); }
  memory() { return PlayerMemory.of(this.list.frames); }
  bits() { return Number($('player-bits').value); }

  wire() {
    $('jpeg-quality').addEventListener('change', () => {
      const input = $('jpeg-quality');
      const value = Math.round(Number(input.value));
      const quality = input.value.trim() === '' || !Number.isFinite(value) ? JpegEncoding.kDefaultQuality :
        Math.min(100, Math.max(1, value));
      if (String(quality) === input.value) return;
      input.value = quality;
      announce('JPEG quality ' + quality + ': it goes from 1 to 100.');
    });
    $('fit-screen').addEventListener('change', () => this.show());
    $('player-bits').addEventListener('change', () => this.show());
    $('fit-frames').addEventListener('click', () => this.fit());
    $('fit-prompt-button').addEventListener('click', () => this.fit());
    $('download-anyway').addEventListener('click', () => {
      $('download-confirm').hidden = true;
      $('download').focus();
      this.downloadAnyway();
    });
    $('download-cancel').addEventListener('click', () => {
      $('download-confirm').hidden = true;
      $('download').focus();
      announce('Not downloaded.');
    });
  }

  // Renews the memory line, the offer to fit and the download's verdict; a question asked
  // before the frames or the player changed is withdrawn.
  show() {
    const frames = this.list.frames, bytes = this.memory(), screen = this.screen();
    $('frame-memory').hidden = frames.length === 0;
    $('frame-memory').textContent = frames.length ? PlayerMemory.describe(bytes) : '';

    const larger = FrameFitting.larger(frames, screen);
    let offer = '';
    if (larger.length) {
      offer = plural(larger.length, 'frame is', 'frames are') + ' larger than ' + PictureControls.sizeText(screen) +
        '. Fitted to it, the frames would need ' + PlayerMemory.amount(FrameFitting.memoryAfter(frames, screen)) +
        ' of memory when played, instead of ' + PlayerMemory.amount(bytes) + '.';
    } else if (bytes > PlayerMemory.kOn32BitWindows) {
      offer = 'The frames need more memory than the 32-bit player has on 32-bit Windows' +
        (screen ? ', and none is larger than ' + PictureControls.sizeText(screen) : '') +
        ': choose a smaller screen under "Fit to a screen", or use fewer frames.';
    }
    $('fit-prompt').hidden = !offer || this.fitting;
    $('fit-prompt-text').textContent = offer;
    $('fit-prompt-button').hidden = larger.length === 0;
    $('fit-prompt-button').textContent = screen ? 'Fit them to ' + PictureControls.sizeText(screen) : '';
    $('fit-frames').disabled = !screen || this.fitting;

    const bits = this.bits();
    $('download-memory').hidden = frames.length === 0;
    $('download-memory').textContent = frames.length === 0 ? '' : 'Played, these frames need ' +
      PlayerMemory.amount(bytes) + ' of memory. The ' + bits + '-bit player: ' + PlayerMemory.verdict(bytes, bits).text + '.';
    $('download-confirm').hidden = true;
  }

  // Asks before a download the chosen player cannot hold in memory; true when it asked.
  askBeforeDownload() {
    const question = PlayerMemory.question(this.memory(), this.bits());
    if (!question) return false;
    $('download-confirm-text').textContent = question + ' Download it all the same?';
    $('download-confirm').hidden = false;
    $('download-cancel').focus();
    announce($('download-confirm-text').textContent);
    return true;
  }

  result(text) {
    $('fit-result').hidden = false;
    $('fit-result').textContent = text;
    announce(text);
  }

  async fit() {
    const screen = this.screen();
    if (!screen || this.fitting) return;
    if (this.list.busy) {
      notice('Still adding files; fit the frames when it is done.');
      return;
    }
    const where = PictureControls.sizeText(screen);
    if (FrameFitting.larger(this.list.frames, screen).length === 0) {
      this.result('No frame is larger than ' + where + ': nothing to fit.');
      return;
    }
    const before = { memory: this.memory(), bytes: this.list.totalBytes() };
    const fromPrompt = document.activeElement === $('fit-prompt-button');
    this.fitting = true;
    this.show();
    const done = await Remaking.asWork(this.list, this.busy, {
      describe: (i, n) => 'fitting ' + i + ' of ' + plural(n, 'frame', 'frames') + ' to ' + where,
      total: FrameFitting.larger(this.list.frames, screen).length,
      shown: (i, n) => {
        $('fit-result').hidden = false;
        $('fit-result').textContent = 'Fitting ' + i + ' of ' + n + ' frames to ' + where + '…';
      },
      over: () => { this.fitting = false; },
      change: { action: 'fit', size: where },
    }, (copy, progress) => FrameFitting.fit(copy, screen, this.quality(), progress));
    if (done.cancelled) {
      this.result('Fitting cancelled: the frames are as they were.');
      if (fromPrompt) $('fit-frames').focus();
      return;
    }
    const fitted = done.changes.reduce((sum, c) => sum + c.count, 0);
    const words = ['Fitted ' + plural(fitted, 'frame', 'frames') + ' to ' + where + (fitted === 0 ? '.' : ': ' +
      done.changes.map((c) => (c.count > 1 ? c.count + ' of ' : '') + c.from.join(' x ') + ' became ' + c.to.join(' x ')).join('; ') + '.'),
      'Memory when played: ' + PlayerMemory.amount(before.memory) + ' before, ' + PlayerMemory.amount(this.memory()) + ' now.',
      'JPEG data: ' + megabytes(before.bytes) + ' MB before, ' + megabytes(this.list.totalBytes()) + ' MB now.'];
    if (done.failed.length) words.push(plural(done.failed.length, 'frame', 'frames') + ' could not be fitted: ' +
      done.failed.map((f) => f.name + ' (' + f.reason + ')').join(', ') + '.');
    this.result(words.join(' '));
    if (fromPrompt) $('fit-frames').focus();  // the prompt's button has gone with the prompt
  }
}
