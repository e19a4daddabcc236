// The clip's pictures at the start and at the end chosen, each in a <video> of its own that
// seeks as the numbers change, so the part is chosen by what it shows, not blind. The making
// of frames uses the clip's own <video>; these two only show.
import { $ } from '../common/elements.js';
import { MotionTiming } from '../saver/motion_timing.js';

export class ClipStills {
  constructor() {
    this.clip = null;
    this.ends = [
      { video: $('clip-start-still'), caption: $('clip-start-caption'), field: $('clip-start'), words: 'At the start, ' },
      { video: $('clip-end-still'), caption: $('clip-end-caption'), field: $('clip-end'), words: 'At the end, ' },
    ];
  }

  show(clip) {
    this.clip = clip;
    for (const end of this.ends) end.video.src = clip.url;
    this.follow();
  }

  // Seeks each still to its field's time; a field that holds no time keeps the last picture.
  follow() {
    if (!this.clip) return;
    for (const end of this.ends) {
      const value = end.field.value.trim() === '' ? NaN : Number(end.field.value);
      if (!(value >= 0)) continue;
      const time = Math.min(value, this.clip.duration);
      end.video.currentTime = time;
      end.caption.textContent = end.words + MotionTiming.seconds(time * 1000);
    }
  }

  close() {
    this.clip = null;
    for (const end of this.ends) {
      end.video.removeAttribute('src');
      end.video.load();
    }
  }
}
