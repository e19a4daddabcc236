// The page's part for how long frames stay: "Show each frame for", applied to the chosen frame
// or to all, the slideshow setting for pictures as they come in, and the length of one pass
// through the frames.
import { announce, notice } from './announcements.js';
import { $ } from './elements.js';
import { FrameDurations } from './frame_durations.js';
import { plural } from './wording.js';

export class DurationControls {
  constructor(studio) {
    this.studio = studio;
    this.list = studio.list;
    FrameDurations.maxTicks = studio.core.maxFrameTicks;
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
    const chosen = this.studio.view.selectedIndex();
    if (frames.length === 0 || (!all && chosen < 0)) {
      notice('Add a frame first.');
      return;
    }
    const ticks = FrameDurations.ticksFor($('frame-seconds').value);
    if (ticks === null) {
      notice('Show each frame for: a number of seconds ' + FrameDurations.range() + '.');
      return;
    }
    const indices = all ? frames.map((_, i) => i) : [chosen];
    this.list.setTicks(indices, ticks);
    notice('');
    const what = all ? 'All ' + plural(frames.length, 'frame', 'frames') : 'Frame ' + (chosen + 1);
    announce(what + ' now ' + (all && frames.length > 1 ? 'show' : 'shows') + ' for ' + FrameDurations.text(ticks) +
      ' (' + plural(ticks, 'tick', 'ticks') + '). ' + this.lengthText());
  }

  lengthText() {
    const frames = this.list.frames;
    if (frames.length === 0) return '';
    const hold = this.studio.options().holdTicks || 0;
    const ticks = FrameDurations.passTicks(frames, hold);
    return 'One pass through the frames plays in ' + FrameDurations.text(ticks) + ' at the default speed (' +
      plural(ticks, 'tick', 'ticks') + (hold ? ', with the rests' : '') + ').';
  }

  // Renews the length and the button that names the chosen frame.
  show() {
    const chosen = this.studio.view.selectedIndex();
    $('apply-duration').textContent = chosen < 0 ? 'Apply to the chosen frame' : 'Apply to frame ' + (chosen + 1);
    $('apply-duration').disabled = chosen < 0;
    $('apply-duration-all').disabled = this.list.frames.length === 0;
    $('show-length').textContent = this.lengthText();
    $('show-length').hidden = this.list.frames.length === 0;
  }
}
