// The page's "Show" part of the saver options: how each frame is placed, how it moves, the
// order and what happens between frames. A choice the author made stays as it is; choices the
// author has not touched follow what the frames ask for: a slideshow (the "Each picture added
// stays" seconds) shows whole, still, forward frames fading for a second, an animation plays
// still and forward.
import { announce } from '../common/announcements.js';
import { $ } from '../common/elements.js';
import { FrameDurations } from '../saver/frame_durations.js';
import { viewerShow } from '../saver/show_choices.js';

const kSelects = { placement: 'show-placement', motion: 'show-motion', order: 'show-order' };
const kDefaultFadeSeconds = '1';

export class ShowControls {
  // `changed()`: told after any choice changed, the author's or a preset's.
  constructor(changed) {
    this.changed = changed;
    this.authored = new Set();  // the choices the author made: 'placement', 'motion', 'order', 'between'
    for (const [choice, id] of Object.entries(kSelects))
      $(id).addEventListener('change', () => this.authorChose(choice));
    for (const id of ['show-cut', 'show-fade']) $(id).addEventListener('change', () => this.authorChose('between'));
    // A length typed means a fade of that length.
    $('show-fade-seconds').addEventListener('change', () => {
      $('show-fade').checked = true;
      this.authorChose('between');
    });
    $('picture-duration').addEventListener('change', () => {
      if ($('picture-duration').value !== 'tick') this.preset('for a slideshow', { placement: 'whole', motion: 'still', order: 'forward', fade: true });
    });
  }

  authorChose(choice) {
    this.authored.add(choice);
    $('show-preset').hidden = true;
    this.changed();
  }

  fading() { return $('show-fade').checked; }

  // The show as chosen, { placement, motion, order, fadeTicks }; null while the fade's length
  // is not one the saver can keep.
  show() {
    const show = viewerShow();
    for (const [choice, id] of Object.entries(kSelects)) show[choice] = $(id).value;
    if (this.fading()) {
      show.fadeTicks = FrameDurations.ticksFor($('show-fade-seconds').value);
      if (show.fadeTicks === null) return null;
    }
    return show;
  }

  // What is said when the fade's length is refused.
  static refusal() { return 'Between frames: fade for a number of seconds ' + FrameDurations.range() + '.'; }

  // Sets the choices the author has not made to `wanted` ({ placement?, motion?, order?,
  // fade? }) and says which changed.
  preset(why, wanted) {
    const words = [];
    for (const [choice, id] of Object.entries(kSelects)) {
      if (!(choice in wanted) || this.authored.has(choice) || $(id).value === wanted[choice]) continue;
      $(id).value = wanted[choice];
      words.push($(id).labels[0].firstChild.textContent.trim() + ': ' + $(id).selectedOptions[0].textContent);
    }
    if ('fade' in wanted && !this.authored.has('between') && this.fading() !== wanted.fade) {
      $(wanted.fade ? 'show-fade' : 'show-cut').checked = true;
      if (wanted.fade) $('show-fade-seconds').value = kDefaultFadeSeconds;
      words.push('Between frames: ' + (wanted.fade ? 'fade for ' + $('show-fade-seconds').value + ' seconds' : 'cut'));
    }
    if (words.length === 0) return;
    const text = 'Show set ' + why + ': ' + words.join(', ') + '.';
    $('show-preset').textContent = text;
    $('show-preset').hidden = false;
    announce(text);
    this.changed();
  }

  animationAdded() { this.preset('for an animation', { motion: 'still', order: 'forward' }); }

  // An opened saver's show becomes the work's, as the author of that saver chose it: all of
  // it is the author's, so nothing added later changes it.
  useShow(show) {
    const chosen = show || viewerShow();
    for (const [choice, id] of Object.entries(kSelects)) $(id).value = chosen[choice];
    $(chosen.fadeTicks ? 'show-fade' : 'show-cut').checked = true;
    $('show-fade-seconds').value = chosen.fadeTicks ? FrameDurations.fieldValue(chosen.fadeTicks) : kDefaultFadeSeconds;
    this.authored = new Set(show ? ['placement', 'motion', 'order', 'between'] : []);
    $('show-preset').hidden = true;
    this.changed();
  }
}
