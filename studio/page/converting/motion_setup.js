// Animations and video clips join the frame list's converters; the frames they make are
// encoded at the page's JPEG quality. An animation added sets the show for an animation.
import * as AnimationFrames from './animation_frames.js';
import { ClipPanel } from './clip_panel.js';
import { $ } from '../common/elements.js';

export function installMotionFrames(studio) {
  const quality = () => studio.pictures.quality();
  const list = studio.list;
  const animation = AnimationFrames.converter(() => ({
    keepTiming: !$('animation-each-frame').checked,
    quality: quality(),
    room: studio.core.maxFrames - list.frames.length,
    maxFrames: studio.core.maxFrames,
  }));
  list.converters.push(async (name, bytes, facts) => {
    const made = await animation(name, bytes, facts);
    if (made && made.frames && made.frames.length) studio.show.animationAdded();
    return made;
  });
  studio.clipPanel = new ClipPanel(list, studio.busy, (items) => studio.addFiles(items), quality);
  list.converters.push(studio.clipPanel.converter());
}
