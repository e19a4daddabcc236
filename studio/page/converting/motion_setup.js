// Animations and video clips join the frame list's converters; the frames they make are
// encoded at the page's JPEG quality.
import * as AnimationFrames from './animation_frames.js';
import { ClipPanel } from './clip_panel.js';
import { $ } from '../common/elements.js';

export function installMotionFrames(studio) {
  const quality = () => studio.pictures.quality();
  const list = studio.list;
  list.converters.push(AnimationFrames.converter(() => ({
    keepTiming: !$('animation-each-frame').checked,
    quality: quality(),
    room: studio.core.maxFrames - list.frames.length,
    maxFrames: studio.core.maxFrames,
  })));
  studio.clipPanel = new ClipPanel(list, studio.busy, (items) => studio.addFiles(items), quality);
  list.converters.push(studio.clipPanel.converter());
}
