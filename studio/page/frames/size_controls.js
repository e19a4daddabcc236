// The page's part for frames of different sizes: the warning before Play and Download, and
// "Make all frames one size" at frame 1's size or the screen's chosen under "Fit to a screen",
// each frame whole on black or cut to fill.
import { announce, notice } from '../common/announcements.js';
import { $ } from '../common/elements.js';
import { FrameFitting } from '../converting/frame_fitting.js';
import { FrameSizing } from '../converting/frame_sizing.js';
import { plural } from '../common/wording.js';
import { Remaking } from '../converting/remaking.js';

export class SizeControls {
  // `busy`: the page's work in progress, which this work joins; `quality()`: the JPEG quality
  // chosen for pictures made into frames.
  constructor(list, busy, quality) {
    this.list = list;
    this.busy = busy;
    this.quality = quality;
    this.making = false;
    this.target = 'frame-1';  // the size chosen, kept while the choices are made anew
    $('one-size-target').addEventListener('change', () => { this.target = $('one-size-target').value; });
    $('one-size-make').addEventListener('click', () => this.make());
    $('fit-screen').addEventListener('change', () => this.show());
  }

  // The sizes to choose from: frame 1's, and the screen's when one is chosen.
  targets() {
    const first = this.list.frames[0];
    const screen = FrameFitting.screen($('fit-screen').value);
    const targets = [];
    if (first) targets.push({ value: 'frame-1', width: first.width, height: first.height, text: 'Frame 1\'s, ' });
    if (screen) targets.push({ value: 'screen', ...screen, text: 'The screen\'s under "Fit to a screen", ' });
    return targets;
  }

  show() {
    const unlike = FrameSizing.unlike(this.list.frames);
    const first = this.list.frames[0];
    const text = unlike.length === 0 ? '' : 'Frames of different sizes: the player draws every frame at frame 1\'s size, ' +
      first.width + ' x ' + first.height + ', so ' + (unlike.length === 1 ? 'frame ' : 'frames ') +
      unlike.map((f) => this.list.frames.indexOf(f) + 1).join(', ') + (unlike.length === 1 ? ' is' : ' are') +
      ' squashed or stretched to it. "Make all frames one size" under Frames keeps their proportions.';
    for (const id of ['one-size-text', 'play-size-warning', 'download-size-warning']) {
      $(id).textContent = text;
      if (id !== 'one-size-text') $(id).hidden = !text;
    }
    $('one-size').hidden = !text && !this.making;
    const select = $('one-size-target');
    select.textContent = '';
    for (const t of this.targets()) {
      const option = select.appendChild(document.createElement('option'));
      option.value = t.value;
      option.textContent = t.text + t.width + ' x ' + t.height;
    }
    if ([...select.options].some((o) => o.value === this.target)) select.value = this.target;
    $('one-size-make').disabled = this.making;
  }

  async make() {
    if (this.making) return;
    if (this.list.busy) {
      notice('Still adding files; make the frames one size when it is done.');
      return;
    }
    const target = this.targets().find((t) => t.value === $('one-size-target').value);
    if (!target) return;
    const fill = $('one-size-fill').checked;
    const size = { width: target.width, height: target.height };
    const where = size.width + ' x ' + size.height;
    this.making = true;
    this.show();
    const done = await Remaking.asWork(this.list, this.busy, {
      describe: (i, n) => 'making ' + i + ' of ' + plural(n, 'frame', 'frames') + ' ' + where,
      total: this.list.frames.filter((f) => f.width !== size.width || f.height !== size.height).length,
      shown: (i, n) => {
        $('one-size-result').hidden = false;
        $('one-size-result').textContent = 'Making ' + i + ' of ' + n + ' frames ' + where + '…';
      },
      over: () => { this.making = false; },
      change: { action: 'one-size' },
    }, (copy, progress) => FrameSizing.makeOneSize(copy, size, fill, this.quality(), progress));
    const words = done.cancelled ? ['Cancelled: the frames are as they were.'] :
      ['Made ' + plural(done.made, 'frame', 'frames') + ' ' + where + (fill ? ', cut to fill it.' : ', each whole on black.')];
    if (!done.cancelled && done.failed.length) words.push(plural(done.failed.length, 'frame', 'frames') + ' could not be made that size: ' +
      done.failed.map((f) => f.name + ' (' + f.reason + ')').join(', ') + '.');
    $('one-size-result').hidden = false;
    $('one-size-result').textContent = words.join(' ');
    announce(words.join(' '));
    if (!$('one-size').contains(document.activeElement) || $('one-size').hidden) $('one-size-result').focus();
  }
}
