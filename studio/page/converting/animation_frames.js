// Animated GIF, WebP and PNG pictures made into frames: the browser's ImageDecoder composes
// each frame as a browser shows it (disposal and blending done), and each becomes one JPEG
// frame. By the author's choice each frame keeps its own delay as its duration, in whole ticks
// of the default speed, or stays one tick.
import { FrameDurations } from '../saver/frame_durations.js';
import { JpegEncoding } from './jpeg_encoding.js';
import { MotionTiming } from '../saver/motion_timing.js';
import { plural } from '../common/wording.js';

const ascii = (bytes, at, text) =>
  bytes.length >= at + text.length && [...text].every((c, i) => bytes[at + i] === c.charCodeAt(0));

// A PNG is animated when an animation control chunk comes before its first image data.
function isAnimatedPng(bytes) {
  if (!(bytes.length > 8 && bytes[0] === 0x89 && ascii(bytes, 1, 'PNG'))) return false;
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  for (let at = 8; at + 8 <= bytes.length; at += 12 + view.getUint32(at)) {
    if (ascii(bytes, at + 4, 'acTL')) return true;
    if (ascii(bytes, at + 4, 'IDAT')) return false;
  }
  return false;
}

// A WebP is animated when its extended header says so.
const isAnimatedWebp = (bytes) => ascii(bytes, 0, 'RIFF') && ascii(bytes, 8, 'WEBPVP8X') &&
  bytes.length > 20 && (bytes[20] & 0x02) !== 0;

// The kind of a file that may be an animation: { type, label }, or null.
function animationKind(bytes) {
  if (ascii(bytes, 0, 'GIF87a') || ascii(bytes, 0, 'GIF89a')) return { type: 'image/gif', label: 'GIF' };
  if (isAnimatedPng(bytes)) return { type: 'image/png', label: 'PNG' };
  if (isAnimatedWebp(bytes)) return { type: 'image/webp', label: 'WebP' };
  return null;
}

// Browsers show a frame of 10 ms or less for 100 ms, as old animations expect; a frame with
// no duration likewise.
const shownMicros = (duration) => (duration && duration > 10000 ? Math.round(duration) : 100000);

// "100 ms", "100 and 300 ms", "40 to 300 ms".
function durationsText(durationsUs) {
  const ms = [...new Set(durationsUs.map((d) => Math.round(d / 1000)))].sort((a, b) => a - b);
  if (ms.length === 1) return ms[0] + ' ms';
  if (ms.length === 2) return ms[0] + ' and ' + ms[1] + ' ms';
  return ms[0] + ' to ' + ms[ms.length - 1] + ' ms';
}

// What the author gets; `ticks`, the durations of the frames made.
function describe(name, durationsUs, keepTiming, ticks) {
  const n = durationsUs.length, made = ticks.length;
  const own = MotionTiming.seconds(durationsUs.reduce((s, d) => s + d, 0) / 1000);
  const playing = FrameDurations.text(ticks.reduce((s, t) => s + t, 0));
  const words = [name + ': ' + plural(n, 'frame', 'frames') + ' of ' + durationsText(durationsUs) + ', ' + own + ': '];
  words.push(made < n ? 'only ' + plural(made, 'more frame fits', 'more frames fit') + ' in the saver, so made the first ' +
    made + ' of ' + n : 'made ' + plural(made, 'frame', 'frames'));
  words.push(keepTiming ? ', each shown for its own time in whole ticks' : ' of one tick each');
  words.push(', which play in ' + playing + ' at the default speed');
  words.push(playing === own || made < n ? '.' : ' instead of ' + own + '.');
  return words.join('');
}

// A converter for FrameList: animations only; a still picture is left to others.
// `settings()` gives { keepTiming, quality, room, maxFrames } at the time a file comes in.
export function converter(settings) {
  return async (name, bytes) => {
    const kind = animationKind(bytes);
    if (!kind || typeof ImageDecoder === 'undefined') return null;
    let decoder;
    try {
      decoder = new ImageDecoder({ data: bytes, type: kind.type });
      await decoder.tracks.ready;
      await decoder.completed;
    } catch (e) {
      if (decoder) decoder.close();
      return null;  // not an animation the browser reads; whoever takes pictures says why
    }
    try {
      const track = decoder.tracks.selectedTrack;
      if (!track || track.frameCount < 2) return null;
      const { keepTiming, quality, room, maxFrames } = settings();
      if (room <= 0) return { reason: 'the saver is full: it holds at most ' + maxFrames + ' frames' };
      // One pass in order, as some decoders cannot go back to a frame. Once the room is
      // used the rest are only timed, for the note.
      const durations = [], frames = [];
      for (let i = 0; i < track.frameCount; i++) {
        const { image } = await decoder.decode({ frameIndex: i });
        try {
          const duration = shownMicros(image.duration);
          durations.push(duration);
          if (frames.length >= room) continue;
          const bytes = await JpegEncoding.encode(image, image.displayWidth, image.displayHeight, quality);
          frames.push({ name: name + ' #' + (i + 1), bytes, origin: 'from ' + kind.label + ', frame ' + (i + 1),
            ticks: keepTiming ? FrameDurations.ticksForDelay(duration) : 1 });
        } finally {
          image.close();
        }
      }
      return { frames, note: describe(name, durations, keepTiming, frames.map((f) => f.ticks)) };
    } finally {
      decoder.close();
    }
  };
}
