// The page's part for how long frames stay: "Show each frame for", applied to the chosen frames
// or to all, the slideshow setting for pictures as they come in, and the length of one pass
// through the frames.
import { announce, notice } from '../common/announcements.js';
import { $ } from '../common/elements.js';
import { FrameDurations } from '../saver/frame_durations.js';
import { framesText } from './frame_change_words.js';
import { plural } from '../common/wording.js';

export class DurationControls {
  // `chosenIndices()`: the frames chosen in the list; `holdTicks()`: the rest on the first and
  // last frame, or null while it is not a valid number; `fading()`: whether frames fade into
  // each other (a fade runs inside the next frame's stay, so it adds nothing to the length).
  constructor(list, chosenIndices, holdTicks, fading = () => false) {
    this.list = list;
    this.chosenIndices = chosenIndices;
    this.holdTicks = holdTicks;
    this.fading = fading;
    FrameDurations.maxTicks = list.core.maxFrameTicks;
    $('frame-seconds').min = FrameDurations.fieldValue(1);
    $('frame-seconds').max = FrameDurations.fieldValue(FrameDurations.maxTicks);
    this.list.pictureTicks = () => this.pictureTicks();
    $('apply-duration').addEventListener('click', () => this.apply(false));
    $('apply-duration-all').addEventListener('click', () => this.apply(true));
    $('frame-seconds').addEventListener('keydown', (e) => {
      if (e.key !== 'Enter') return;
      e.preventDefault();
      this.apply(false);
    });
  }

  // What a picture that comes in without a timing of its own gets.
  pictureTicks() {
    const value = $('picture-duration').value;
    return value === 'tick' ? 1 : FrameDurations.ticksFor(value) || 1;
  }

  apply(all) {
    const frames = this.list.frames;
    const chosen = this.chosenIndices();
    if (frames.length === 0 || (!all && chosen.length === 0)) {
      notice('Add a frame first.');
      return;
    }
    const ticks = FrameDurations.ticksFor($('frame-seconds').value);
    if (ticks === null) {
      notice('Show each frame for: a number of seconds ' + FrameDurations.range() + '.');
      return;
    }
    const indices = all ? frames.map((_, i) => i) : chosen;
    this.list.setTicks(indices, ticks);
    notice('');
    const what = framesText(indices, frames.length);
    announce(what[0].toUpperCase() + what.slice(1) + ' now ' + (indices.length > 1 ? 'show' : 'shows') +
      ' for ' + FrameDurations.text(ticks) +
      ' (' + plural(ticks, 'tick', 'ticks') + '). ' + this.lengthText());
  }

  lengthText() {
    const frames = this.list.frames;
    if (frames.length === 0) return '';
    const hold = this.holdTicks() || 0;
    const ticks = FrameDurations.passTicks(frames, hold);
    return 'One pass through the frames plays in ' + FrameDurations.text(ticks) + ' at the default speed (' +
      plural(ticks, 'tick', 'ticks') + (hold ? ', with the rests' : '') + (this.fading() ? ', fades included' : '') + ').';
  }

  // Renews the length and the button that names the chosen frames.
  show() {
    const chosen = this.chosenIndices();
    $('apply-duration').textContent = chosen.length === 0 ? 'Apply to the chosen frames' :
      'Apply to ' + framesText(chosen, this.list.frames.length);
    $('apply-duration').disabled = chosen.length === 0;
    $('apply-duration-all').disabled = this.list.frames.length === 0;
    $('show-length').textContent = this.lengthText();
    $('show-length').hidden = this.list.frames.length === 0;
  }
}
