// Video clips the browser can play, opened in a <video> of their own and made into frames:
// seek to each time, wait until the picture there is ready, draw it, encode it as a JPEG.
import { JpegEncoding } from './jpeg_encoding.js';

const kWaitMs = 15000;  // a seek or a load that takes longer has stalled

// The type to give the clip's bytes, from what FileKinds calls it.
export function mediaType(kindName) {
  if (/WebM/.test(kindName)) return 'video/webm';
  if (/MP4|3GP/.test(kindName)) return 'video/mp4';
  if (/QuickTime/.test(kindName)) return 'video/quicktime';
  if (/AVI/.test(kindName)) return 'video/x-msvideo';
  if (/MPEG/.test(kindName)) return 'video/mpeg';
  return '';
}

// Resolves with the first of `events` on `target`, or rejects on an error event or when
// nothing comes in time.
function next(target, events, what) {
  return new Promise((resolve, reject) => {
    const done = (fn, value) => {
      clearTimeout(timer);
      for (const e of events) target.removeEventListener(e, onEvent);
      target.removeEventListener('error', onError);
      fn(value);
    };
    const onEvent = (e) => done(resolve, e.type);
    const onError = () => done(reject, new Error((target.error && target.error.message) || 'the browser cannot play it'));
    const timer = setTimeout(() => done(reject, new Error(what + ' took too long')), kWaitMs);
    for (const e of events) target.addEventListener(e, onEvent);
    target.addEventListener('error', onError);
  });
}

// The clip in a <video>, its first picture ready: { video, url, duration, width, height },
// or { problem } when the browser cannot show it: 'unplayable' or 'no-pictures'.
// close() lets it go.
export async function open(bytes, kindName) {
  const video = document.createElement('video');
  video.muted = true;
  video.preload = 'auto';
  video.playsInline = true;
  const url = URL.createObjectURL(new Blob([bytes], { type: mediaType(kindName) }));
  const clip = { video, url, duration: 0, width: 0, height: 0 };
  try {
    const ready = next(video, ['loadeddata'], 'opening it');
    video.src = url;
    await ready;
    if (!video.videoWidth || !video.videoHeight) {
      close(clip);
      return { problem: 'no-pictures' };
    }
    // Clips recorded in a browser often do not say how long they are until read to the end.
    if (!Number.isFinite(video.duration)) {
      const known = next(video, ['durationchange', 'seeked'], 'finding its length');
      video.currentTime = 1e9;
      await known;
      const back = next(video, ['seeked'], 'going back to the start');
      video.currentTime = 0;
      await back;
    }
    if (!(video.duration > 0) || !Number.isFinite(video.duration)) {
      close(clip);
      return { problem: 'unplayable' };
    }
    Object.assign(clip, { duration: video.duration, width: video.videoWidth, height: video.videoHeight });
    return clip;
  } catch (e) {
    close(clip);  // an error, or no answer in time
    return { problem: 'unplayable' };
  }
}

export function close(clip) {
  clip.video.removeAttribute('src');
  clip.video.load();
  URL.revokeObjectURL(clip.url);
}

// The picture at each of `times` (seconds), as JPEG bytes at the clip's own size, one
// after another: progress(done) after each; stops early, with what it made, once
// `stopped()` is true.
export async function extract(clip, times, quality, progress, stopped) {
  const { video } = clip;
  const made = [];
  for (const time of times) {
    if (stopped()) break;
    const seeked = next(video, ['seeked'], 'finding the picture at ' + time.toFixed(2) + ' s');
    video.currentTime = Math.min(time, clip.duration);
    await seeked;
    if (stopped()) break;
    made.push({ time, bytes: await JpegEncoding.encode(video, clip.width, clip.height, quality) });
    progress(made.length);
  }
  return made;
}
