// Animations and clips for the page's tests, made at test time: every frame of an animation
// and every half second of a clip is a solid colour of its own, so a frame made from them says
// which part it came from.
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { convert } from './fixtures.mjs';

// The animation's ten frames; its right quarter stays grey throughout, drawn only in the first
// frame, so a frame that was not composed over the ones before shows black there.
export const animationColours = ['red', 'orange', 'yellow', 'lime', 'green', 'cyan', 'blue', 'purple', 'magenta', 'white'];
const grey = [128, 128, 128];
const rgb = { red: [255, 0, 0], orange: [255, 165, 0], yellow: [255, 255, 0], lime: [0, 255, 0], green: [0, 128, 0],
  cyan: [0, 255, 255], blue: [0, 0, 255], purple: [128, 0, 128], magenta: [255, 0, 255], white: [255, 255, 255],
  grey, black: [0, 0, 0] };

// Which of `names` a pixel is nearest: decoders differ by more than a few levels on
// saturated colours, but never by this much.
export function nearestColour(pixel, names = animationColours) {
  const distance = (name) => rgb[name].reduce((sum, v, i) => sum + (v - pixel[i]) ** 2, 0);
  return names.reduce((best, name) => (distance(name) < distance(best) ? name : best));
}

// anim.gif: frames 1-5 of 100 ms, 6-10 of 300 ms (2.0 s), 40 x 30, stored as the changed
// part of each frame only.
export function makeAnimatedGif(dir) {
  const frames = animationColours.flatMap((colour, i) => ['-delay', i < 5 ? '10' : '30', '(', '-size', '40x30', 'xc:gray50',
    '-fill', colour, '-draw', 'rectangle 0,0 29,29', ')']);
  const file = path.join(dir, 'anim.gif');
  convert(...frames, '-layers', 'Optimize', '-loop', '0', file);
  return file;
}

const ffmpeg = (...args) => execFileSync('ffmpeg', ['-hide_banner', '-loglevel', 'error', '-y', ...args]);

// The same animation as an APNG and as an animated WebP.
export function makeOtherAnimations(dir, gif) {
  const png = path.join(dir, 'anim.png'), webp = path.join(dir, 'anim.webp');
  ffmpeg('-i', gif, '-plays', '0', '-f', 'apng', png);
  ffmpeg('-i', gif, '-c:v', 'libwebp_anim', '-lossless', '1', '-loop', '0', webp);
  return { png, webp };
}

// A 2-second clip, 64 x 48 at 30 frames a second: red, lime, blue and yellow for half a second
// each. `codec`: libvpx (VP8), libvpx-vp9 or libx264.
export const clipColours = ['red', 'lime', 'blue', 'yellow'];
export function makeClip(dir, name, codec) {
  const file = path.join(dir, name);
  const inputs = clipColours.flatMap((c) => ['-f', 'lavfi', '-i', `color=c=${c}:s=64x48:r=30:d=0.5`]);
  ffmpeg(...inputs, '-filter_complex', '[0][1][2][3]concat=n=4:v=1[v]', '-map', '[v]', '-c:v', codec, '-pix_fmt', 'yuv420p', file);
  return file;
}

// A clip with sound only.
export function makeSoundOnly(dir) {
  const file = path.join(dir, 'sound.webm');
  ffmpeg('-f', 'lavfi', '-i', 'sine=frequency=440:duration=1', '-c:a', 'libopus', file);
  return file;
}
