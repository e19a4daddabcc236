// Steps the preview tests take: playing with the page's timer held, so each tick is the test's,
// and reading what the canvas shows after each tick.
import { setChecked } from './browser.mjs';

// Plays with the page's timer held; returns the timer's interval.
export async function playByHand(page, settings, screen) {
  await page.evaluate(() => {
    const backEnd = window.studio.preview.backEnd;
    backEnd.setTimer = (ms, enabled) => { backEnd.interval = enabled ? ms : 0; };
  });
  await setChecked(page, '#set-moving', settings.moving);
  await setChecked(page, '#set-stretch', settings.stretch);
  await setChecked(page, '#set-reverse', settings.reverse);
  await page.select('#screen', screen);
  await page.click('#play');
  await page.waitForFunction(() => window.studio.preview.playing);
  return page.evaluate(() => window.studio.preview.backEnd.interval);
}

export const tick = (page) => page.evaluate(() => window.studio.core.tick());

export function pixel(page, x, y) {
  return page.evaluate((x, y) => [...document.getElementById('display').getContext('2d')
    .getImageData(x, y, 1, 1).data.slice(0, 3)], x, y);
}

// The pixel at (x, y) after each of `count` ticks.
export function pixelsOverTicks(page, x, y, count) {
  return page.evaluate((x, y, count) => {
    const context = document.getElementById('display').getContext('2d');
    const out = [];
    for (let k = 0; k < count; k++) {
      window.studio.core.tick();
      out.push([...context.getImageData(x, y, 1, 1).data.slice(0, 3)]);
    }
    return out;
  }, x, y, count);
}

// What the show draws at tick 0 (as it starts), 1, 2, …: frame i for ticks[i] ticks, round and
// round, given as what `each(i)` says of frame i.
export function expectedOverTicks(ticks, count, each) {
  const pass = ticks.flatMap((n, i) => Array(n).fill(each(i)));
  return Array.from({ length: count }, (_, k) => pass[k % pass.length]);
}
