// The bar at the foot of the window, in view however long the frame list grows: Play, Stop and
// Download, how many frames there are and how long one pass plays, and the work that runs now
// with its progress and, where it can stop, Cancel.
import { $ } from '../common/elements.js';
import { FrameDurations } from '../saver/frame_durations.js';
import { plural } from '../common/wording.js';

export class ActionBar {
  // `busy`: the BusyWork whose progress the bar shows; `holdTicks()`: the rest on the first
  // and last frame, counted in the length; `fading()`: whether frames fade into each other.
  constructor(list, busy, holdTicks, fading = () => false) {
    this.list = list;
    this.busy = busy;
    this.holdTicks = holdTicks;
    this.fading = fading;
    busy.changed = () => this.showWork();
    $('busy-cancel').addEventListener('click', () => {
      const job = busy.current();
      if (job && job.cancel) job.cancel();
    });
  }

  // The count and the length, renewed as the frames change.
  show() {
    const frames = this.list.frames;
    $('bar-count').textContent = frames.length === 0 ? 'No frames yet.' : plural(frames.length, 'frame', 'frames') + ',';
    $('bar-length').hidden = frames.length === 0;
    $('bar-length').textContent = frames.length === 0 ? '' :
      'one pass plays in ' + FrameDurations.text(FrameDurations.passTicks(frames, this.holdTicks() || 0)) +
      (this.fading() ? ', fades included.' : '.');
  }

  showWork() {
    const job = this.busy.current(), cancel = $('busy-cancel');
    // The focus on a Cancel that goes away would fall to the top of the page.
    if ((!job || !job.cancel) && document.activeElement === cancel) $('download').focus();
    $('busy-line').hidden = !job;
    cancel.hidden = !job || !job.cancel;
    if (!job) return;
    $('busy-progress').max = Math.max(1, job.total);
    $('busy-progress').value = job.done;
    $('busy-text').textContent = this.busy.line();
  }
}
