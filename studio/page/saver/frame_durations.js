// How long frames stay on screen: the saver keeps each frame's duration in whole ticks of the
// player's timer (1 up to the core's longest); the author reads and types seconds at the
// default speed, the speed most users keep.
import { MotionTiming } from './motion_timing.js';
import { frameTicks } from './page_saver.js';

// The nearest whole number of ticks of the default speed to `us` microseconds, at least one;
// half way between two counts, the even one (300 ms is 4.5 ticks: 4), so the many animations
// with such delays keep their length on the whole instead of all growing. In whole numbers:
// the time is us x Speed / (1000 x kSpeedTimesTickMs) ticks.
function nearestTicks(us) {
  const whole = 1000 * MotionTiming.kSpeedTimesTickMs, scaled = Math.round(us) * MotionTiming.defaultSpeed;
  const below = Math.floor(scaled / whole), twiceRest = 2 * (scaled - below * whole);
  return Math.max(1, twiceRest > whole || (twiceRest === whole && below % 2 === 1) ? below + 1 : below);
}

export const FrameDurations = {
  // The core's longest duration in ticks; the page gives it as it starts.
  maxTicks: null,

  // Ticks for `seconds` at the default speed; null for what is not a duration the saver can
  // keep.
  ticksFor(seconds) {
    if (typeof seconds === 'string') seconds = seconds.trim() === '' ? NaN : Number(seconds);
    if (!Number.isFinite(seconds) || seconds <= 0 || seconds > 1e6) return null;
    const ticks = nearestTicks(seconds * 1e6);
    return ticks <= FrameDurations.maxTicks ? ticks : null;
  },

  // Ticks for an animation frame's delay in microseconds, at most the longest.
  ticksForDelay(delayUs) { return Math.min(FrameDurations.maxTicks, nearestTicks(delayUs)); },

  // "2.0 s", "0.067 s".
  text(ticks) { return MotionTiming.seconds(ticks * MotionTiming.tickMs()); },

  // The seconds to type for `ticks`, rounded to the field's step.
  fieldValue(ticks) { return String(Number((ticks * MotionTiming.exactTickMs() / 1000).toFixed(3))); },

  // The limits, said where a wrong value is refused.
  range() {
    return 'from ' + FrameDurations.fieldValue(1) + ' to ' + FrameDurations.fieldValue(FrameDurations.maxTicks) + ' seconds';
  },

  // One pass through the frames in ticks: every frame's duration, and the rest on the first
  // and on the last frame (once when they are the same frame).
  passTicks(frames, holdTicks) {
    if (frames.length === 0) return 0;
    return frames.reduce((sum, f) => sum + frameTicks(f), 0) + holdTicks * (frames.length > 1 ? 2 : 1);
  },
};
