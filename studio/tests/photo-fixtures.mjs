// Photo-like frames with real detail for the preview's tests: a plasma cloud with noise over
// the whole picture (which a JPEG decoder spends real time on, unlike a gradient), each photo
// the cloud shifted, with a square of its own colour in the middle to tell it by.
import path from 'node:path';
import { convert } from './fixtures.mjs';

export const markColours = [[224, 64, 32], [32, 192, 64], [48, 64, 224], [224, 208, 32], [208, 48, 208]];

// photo1.jpg ... in `dir`, 2400 x 1600 (3.8 MP, about 1.9 MB each), one per mark colour; the
// square covers 1100-1300 x 700-900, around the middle.
export function makeDetailedPhotos(dir, count = markColours.length) {
  const cloud = path.join(dir, 'cloud.mpc');
  convert('-size', '1200x800', '-seed', '7', 'plasma:fractal', '-resize', '200%', '-attenuate', '0.4', '+noise', 'Gaussian', cloud);
  return markColours.slice(0, count).map(([r, g, b], i) => {
    const file = path.join(dir, `photo${i + 1}.jpg`);
    convert(cloud, '-roll', `+${(i + 1) * 300}+${(i + 1) * 170}`, '-fill', `rgb(${r},${g},${b})`,
      '-draw', 'rectangle 1100,700 1300,900', '-quality', '90', file);
    return file;
  });
}

// The index of the mark colour nearest to a pixel.
export function nearestMark(pixel) {
  const distance = (c) => c.reduce((sum, v, i) => sum + (v - pixel[i]) ** 2, 0);
  return markColours.reduce((best, c, i) => (distance(c) < distance(markColours[best]) ? i : best), 0);
}
