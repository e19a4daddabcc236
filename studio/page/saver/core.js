// The page's door to the WebAssembly module: scrpack's inspection and listing, the players,
// the payload header and the frame durations record a saver is made of, and the core's display window. Calls that take bytes
// copy them into the module's memory first.
import { CanvasBackEnd } from '../../../platform/wasm/canvas_back_end.js';
import { recordValues } from './show_choices.js';

export class StudioCore {
  constructor(module) {
    this.m = module;
    // The limits the player and scrpack keep, read once: the page's inputs and checks use these.
    this.maxFrames = module._studio_max_frames();
    this.speeds = { slowest: module._studio_slowest_speed(), fastest: module._studio_fastest_speed(),
                    default: module._studio_default_speed() };
    this.maxHoldTicks = module._studio_max_hold_ticks();
    this.maxFrameTicks = module._studio_max_frame_ticks();
    this.maxFrameSide = module._studio_max_frame_side();
    // A tick is speedTimesTickMs / Speed ms; the player's timer takes it rounded (tickMs).
    this.speedTimesTickMs = module._studio_speed_times_tick_ms();
    this.tickMs = (speed) => module._studio_tick_ms(speed);
    this.version = module.UTF8ToString(module._studio_version());
  }

  // Copies bytes into the module, runs fn(pointer), frees them again.
  withBytes(bytes, fn) {
    const pointer = this.m._malloc(Math.max(1, bytes.length));
    if (!pointer) throw new Error('the page ran out of memory');
    try {
      this.m.HEAPU8.set(bytes, pointer);
      return fn(pointer);
    } finally {
      this.m._free(pointer);
    }
  }

  json(pointer) { return JSON.parse(this.m.UTF8ToString(pointer)); }

  // scrpack's facts about one JPEG file: { problem, width, height, components, coding }, with
  // its content key, from one copy of the bytes (a photo's copy costs more than either).
  inspectJpeg(bytes) {
    return this.withBytes(bytes, (p) => ({ ...this.json(this.m._studio_inspect_jpeg(p, bytes.length)),
      key: this.keyAt(p, bytes.length) }));
  }

  contentKey(bytes) { return this.withBytes(bytes, (p) => this.keyAt(p, bytes.length)); }

  keyAt(pointer, size) {
    const words = this.m._studio_content_key(pointer, size) >> 2;
    return CanvasBackEnd.keyText(this.m.HEAPU32[words], this.m.HEAPU32[words + 1], size);
  }

  // scrpack info's listing of a saver: { status, listing, header?, records: [[offset, size]],
  // durations? } (durations: each frame's ticks, when the saver has a record the player reads).
  describeSaver(bytes, name) {
    const nameBytes = new TextEncoder().encode(name + '\0');
    return this.withBytes(bytes, (p) => this.withBytes(nameBytes, (n) =>
      this.json(this.m._studio_describe_saver(p, bytes.length, n))));
  }

  // The player of that kind as the page's own bytes (made once), or null when the build has none.
  player(bits) {
    this.players = this.players || {};
    if (!(bits in this.players)) {
      const pointer = this.m._studio_player_bytes(bits);
      this.players[bits] = pointer ? this.m.HEAPU8.slice(pointer, pointer + this.m._studio_template_size()) : null;
    }
    return this.players[bits];
  }

  // The payload header scrpack pack writes for these frames, as a new Uint8Array.
  payloadHeader(frameCount, holdTicks, hideCredit) {
    const pointer = this.m._studio_payload_header(frameCount, holdTicks, hideCredit ? 1 : 0);
    return this.m.HEAPU8.slice(pointer, pointer + this.m._studio_payload_header_size());
  }

  // The frame durations record for these ticks (one per frame), as a new Uint8Array.
  durationsRecord(ticks) {
    const words = Uint16Array.from(ticks);
    const bytes = new Uint8Array(words.buffer);
    return this.withBytes(bytes, (p) => {
      const pointer = this.m._studio_durations_record(p, ticks.length);
      if (!pointer) throw new Error('a saver holds at most ' + this.maxFrames + ' frames');
      return this.m.HEAPU8.slice(pointer, pointer + this.m._studio_durations_record_size(ticks.length));
    });
  }

  // The author's show record (saver/show_choices.js), as a new Uint8Array, written after the
  // durations record.
  showRecord(show) {
    const pointer = this.m._studio_show_record(...recordValues(show));
    if (!pointer) throw new Error('the show cannot be written: ' + JSON.stringify(show));
    return this.m.HEAPU8.slice(pointer, pointer + this.m._studio_show_record_size());
  }

  // Plays a saver the page holds (a PageSaver, which the canvas back end reads for the
  // module) in the display window.
  show(saver, screen, settings) {
    this.m._studio_show(saver.length, screen.screenW, screen.screenH, screen.clientW, screen.clientH,
      screen.preview ? 1 : 0, settings.moving ? 1 : 0, settings.stretch ? 1 : 0,
      settings.reverse ? 1 : 0, settings.speed);
  }

  // Where the layout of the show just started put the frames: { clientW, clientH, frameW,
  // frameH, posX, posY, moving }.
  geometry() {
    const at = this.m._studio_show_geometry() >> 2;
    const [clientW, clientH, frameW, frameH, posX, posY, moving] = this.m.HEAP32.slice(at, at + 7);
    return { clientW, clientH, frameW, frameH, posX, posY, moving: moving !== 0 };
  }

  // The largest box the show just started draws frame `frame` (1 on) in: { x, y, w, h }.
  largestBox(frame) {
    const at = this.m._studio_largest_box(frame) >> 2;
    const [x, y, w, h] = this.m.HEAP32.slice(at, at + 4);
    return { x, y, w, h };
  }

  stop() { this.m._studio_stop(); }
  tick() { this.m._lw_timer_tick(); }
  smoothTick() { this.m._lw_smooth_tick(); }
}
