// The player's clock against the time of animations and clips: it counts a frame's time in
// timer ticks of 5000 / Speed ms, so the page times frames at the speed most users keep, the
// default.

export const MotionTiming = {
  // The player's default Speed, the core's own (common/saver_settings.h): the page gives it
  // as it starts, before any file comes in.
  defaultSpeed: null,

  // The player's tick is this many ms divided by Speed (display/frm_display.cpp).
  kSpeedTimesTickMs: 5000,

  tickMs(speed = MotionTiming.defaultSpeed) { return MotionTiming.kSpeedTimesTickMs / speed; },

  // Frames a second at the default speed, 1000 / tick: 15.
  defaultRate() { return MotionTiming.defaultSpeed / 5; },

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
