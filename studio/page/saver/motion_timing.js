// The player's clock against the time of animations and clips: it counts a frame's time in
// timer ticks, so the page times frames at the speed most users keep, the default. The core
// gives the tick as the page starts.

export const MotionTiming = {
  // The player's default Speed, the core's own (common/saver_settings.h): the page gives it
  // as it starts, before any file comes in.
  defaultSpeed: null,

  // The player's tick is this many ms divided by Speed, which its timer takes in whole ms
  // (tickMsOf, the core's own rounding).
  kSpeedTimesTickMs: null,
  tickMsOf: null,

  // The tick as the player's timer runs it: 67 ms at the default speed.
  tickMs(speed = MotionTiming.defaultSpeed) { return MotionTiming.tickMsOf(speed); },

  // The tick that seconds are counted in (15 a second at the default speed), unrounded.
  exactTickMs() { return MotionTiming.kSpeedTimesTickMs / MotionTiming.defaultSpeed; },

  // Frames a second at the default speed: 15.
  defaultRate() { return 1000 * MotionTiming.defaultSpeed / MotionTiming.kSpeedTimesTickMs; },

  // The times, in seconds, of a clip's frames from `start` to before `end` at `rate` frames a
  // second. A time a rounding error short of `end` is not one more frame.
  clipTimes(start, end, rate) {
    const count = Math.max(0, Math.ceil((end - start) * rate - 1e-6));
    return Array.from({ length: count }, (_, k) => start + k / rate);
  },

  // "2.0 s", "0.67 s", "12.5 s".
  seconds(ms) {
    const s = ms / 1000;
    return (s < 10 ? s.toLocaleString('en', { minimumSignificantDigits: 2, maximumSignificantDigits: 2 }) :
      s.toLocaleString('en', { minimumFractionDigits: 1, maximumFractionDigits: 1 })) + ' s';
  },

  // How long `count` frames play at the default speed.
  playingTime(count) { return MotionTiming.seconds(count * MotionTiming.tickMs()); },
};
