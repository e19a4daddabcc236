// The part of the frames section where the author turns a video clip into frames: which part
// of the clip, how many frames a second, how many frames that makes against the saver's limit,
// and the making itself, which can be cancelled. Clips added together wait their turn.
import { announce } from '../common/announcements.js';
import * as ClipFrames from './clip_frames.js';
import { ClipStills } from './clip_stills.js';
import { $ } from '../common/elements.js';
import * as FileKinds from './file_kinds.js';
import { MotionTiming } from '../saver/motion_timing.js';
import { plural } from '../common/wording.js';

export class ClipPanel {
  // `busy`: the page's work in progress, which making frames joins; `addFiles(items)` adds the
  // frames made as the page adds files; `quality()` gives the JPEG quality at the time frames
  // are made.
  constructor(list, busy, addFiles, quality) {
    this.list = list;
    this.busy = busy;
    this.addFiles = addFiles;
    this.quality = quality;
    this.clip = null;      // { name, kindName, video, url, duration, width, height }
    this.waiting = [];     // clips added after it
    this.making = false;
    this.stopRequested = false;
    this.stills = new ClipStills();
    $('clip-make').addEventListener('click', () => this.make());
    $('clip-cancel').addEventListener('click', () => this.cancel());
    for (const id of ['clip-start', 'clip-end', 'clip-rate']) $(id).addEventListener('input', () => {
      this.showCount();
      this.stills.follow();
    });
    // The room left changes as frames come and go.
    list.addEventListener('change', () => { if (this.clip) this.showCount(); });
  }

  // A converter for FrameList: video files. One the browser plays opens this panel and makes
  // no frames yet; one it cannot play is refused with what to do.
  converter() {
    return async (name, bytes) => {
      const kind = FileKinds.identify(bytes);
      if (kind.kind !== 'video') return null;
      const opened = await ClipFrames.open(bytes, kind.name);
      if (opened.problem) {
        return { reason: kind.name + (opened.problem === 'no-pictures' ? ' with sound but no pictures' :
          ' this browser cannot play') + ': convert it to WebM (VP9) or MP4 (H.264) and add it again, or take its ' +
          'frames out as JPEG pictures' };
      }
      const clip = Object.assign(opened, { name, kindName: kind.name });
      const facts = ClipPanel.facts(clip);
      if (this.clip) {
        this.waiting.push(clip);
        this.showWaiting();
        return { frames: [], note: facts + ': its turn comes after ' + this.clip.name + ' below' };
      }
      this.show(clip);
      return { frames: [], note: facts + ': choose the part of the clip below' };
    };
  }

  static facts(clip) {
    return clip.name + ': ' + clip.kindName + ' of ' + MotionTiming.seconds(clip.duration * 1000) + ', ' +
      clip.width + ' x ' + clip.height;
  }

  show(clip) {
    this.clip = clip;
    $('clip-title').textContent = 'Frames from ' + clip.name;
    $('clip-facts').textContent = ClipPanel.facts(clip) + '.';
    const end = Number(clip.duration.toFixed(2));
    $('clip-start').value = '0';
    $('clip-end').value = String(end);
    $('clip-start').max = $('clip-end').max = String(end);
    $('clip-rate').value = String(MotionTiming.defaultRate());
    $('clip-progress-box').hidden = true;
    this.showWaiting();
    this.showCount();
    this.stills.show(clip);
    $('clip-panel').hidden = false;
    $('clip-start').focus();
  }

  showWaiting() {
    $('clip-waiting').hidden = this.waiting.length === 0;
    $('clip-waiting').textContent = 'Waiting after this one: ' + this.waiting.map((c) => c.name).join(', ') + '.';
  }

  // The part asked for: { times } or { problem }.
  choice() {
    const clip = this.clip;
    const start = Number($('clip-start').value), end = Number($('clip-end').value), rate = Number($('clip-rate').value);
    // The end field shows the length to hundredths; the clip itself is the limit.
    const limit = Number(clip.duration.toFixed(2)) + 0.005;
    const length = MotionTiming.seconds(clip.duration * 1000);
    if ($('clip-start').value === '' || !(start >= 0 && start < limit)) return { problem: 'The start must be from 0 to ' + length + '.' };
    if ($('clip-end').value === '' || !(end > start && end <= limit)) return { problem: 'The end must be after the start and at most ' + length + '.' };
    if (!(Number.isInteger(rate) && rate >= 1 && rate <= 60)) return { problem: 'The frames a second must be a whole number from 1 to 60.' };
    return { start, end: Math.min(end, clip.duration), rate, times: MotionTiming.clipTimes(start, Math.min(end, clip.duration), rate) };
  }

  // What the choice makes, against the room left: { text, fits }.
  countText() {
    const choice = this.choice();
    if (choice.problem) return { text: choice.problem, fits: false };
    const n = choice.times.length, have = this.list.frames.length, max = this.list.core.maxFrames;
    const made = 'That makes ' + plural(n, 'frame', 'frames') + ', which play in ' + MotionTiming.playingTime(n) +
      ' at the default speed';
    if (have + n > max) {
      return { fits: false, text: made + ', but only ' + plural(Math.max(0, max - have), 'more frame fits', 'more frames fit') +
        ' (a saver holds at most ' + max + '): choose a shorter part or fewer frames a second.' };
    }
    return { fits: true, text: made + (have ? '; with the ' + plural(have, 'frame', 'frames') + ' already here, ' : '; ') +
      (have + n) + ' of at most ' + max + '.' };
  }

  showCount() {
    if (!this.making) $('clip-count').textContent = this.countText().text;
  }

  async make() {
    if (this.making || !this.clip) return;
    const count = this.countText();
    if (!count.fits) {
      $('clip-count').textContent = count.text;
      announce(count.text);
      return;
    }
    const clip = this.clip, choice = this.choice(), total = choice.times.length;
    this.making = true;
    this.stopRequested = false;
    for (const id of ['clip-start', 'clip-end', 'clip-rate', 'clip-make']) $(id).disabled = true;
    $('clip-cancel').focus();
    const job = this.busy.start((done) => 'making ' + done + ' of ' + plural(total, 'frame', 'frames') + ' from ' +
      clip.name, () => this.cancel());
    const progress = (done) => {
      $('clip-progress').max = total;
      $('clip-progress').value = done;
      $('clip-progress-text').textContent = 'Made ' + done + ' of ' + total + ' frames';
      job.report(done, total);
    };
    progress(0);
    $('clip-progress-box').hidden = false;
    announce('Making ' + plural(total, 'frame', 'frames') + ' from ' + clip.name + '.');
    let made = [], failure = null;
    try {
      made = await ClipFrames.extract(clip, choice.times, this.quality(), progress, () => this.stopRequested);
    } catch (e) {
      failure = e && e.message ? e.message : String(e);
    }
    this.making = false;
    for (const id of ['clip-start', 'clip-end', 'clip-rate', 'clip-make']) $(id).disabled = false;
    $('clip-progress-box').hidden = true;
    if (this.stopRequested || failure) {
      job.end();
      const text = (failure ? 'Making frames from ' + clip.name + ' failed (' + failure + ')' : 'Cancelled') +
        ': none of the ' + plural(made.length, 'frame', 'frames') + ' made so far ' + (made.length === 1 ? 'was' : 'were') +
        ' added. Change the part and make frames again, or press Cancel to close.';
      $('clip-count').textContent = text;
      announce(text);
      $('clip-make').focus();
      return;
    }
    // One tick each, whatever the slideshow setting: the clip keeps its motion.
    const frames = made.map((m, i) => ({ name: clip.name + ' #' + (i + 1), bytes: m.bytes,
      origin: 'from video at ' + Number(m.time.toFixed(3)) + ' s', ticks: 1 }));
    const note = clip.name + ': made ' + plural(frames.length, 'frame', 'frames') + ' from ' +
      MotionTiming.seconds(choice.start * 1000) + ' to ' + MotionTiming.seconds(choice.end * 1000) + ' at ' +
      choice.rate + ' a second, which play in ' + MotionTiming.playingTime(frames.length) + ' at the default speed.';
    this.closeClip();
    job.cancel = null;  // made: Cancel now belongs to the next clip, if any
    while (this.list.busy) await new Promise((r) => setTimeout(r, 100));
    job.end();  // the adding that takes over is work of its own
    await this.addFiles([{ name: clip.name, frames, note }]);
  }

  cancel() {
    if (this.making) {
      this.stopRequested = true;
      return;
    }
    if (!this.clip) return;
    const name = this.clip.name;
    this.closeClip();
    announce('No frames from ' + name + '.' + (this.clip ? ' Next: ' + ClipPanel.facts(this.clip) + '.' : ''));
  }

  // Lets the clip go; the next one waiting takes the panel, else it closes.
  closeClip() {
    this.stills.close();
    ClipFrames.close(this.clip);
    this.clip = null;
    if (this.waiting.length) {
      this.show(this.waiting.shift());
      return;
    }
    $('clip-panel').hidden = true;
    $('add-frames').focus();
  }
}
