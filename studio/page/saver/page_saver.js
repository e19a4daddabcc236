// A saver held by the page: the player, the payload header, each frame's own JPEG bytes, the
// core's frame durations record when any frame stays longer than one tick or the author chose
// any of the show, and then the core's show record when the author did, laid out as scrpack
// pack lays them out. A preview never joins them into one copy: the
// core's loader reads it a record at a time through the canvas back end, so the frames never
// fill the WebAssembly module's memory. A download joins them once, on the page's side.

import { allViewer } from './show_choices.js';

// How many ticks a frame of the page stays on screen.
export const frameTicks = (frame) => frame.ticks || 1;

export class PageSaver {
  // `options`: { holdTicks, hideCredit, show } (show: saver/show_choices.js, or none).
  constructor(core, frames, options, bits = 64) {
    const { holdTicks, hideCredit, show } = options;
    const player = core.player(bits);
    if (!player) throw new Error('this page was built without the ' + bits + '-bit player');
    this.parts = [];            // { start, bytes }, in file order
    this.records = new Map();   // file offset of a record's JPEG -> its frame
    let at = 0;
    const put = (bytes) => {
      this.parts.push({ start: at, bytes });
      at += bytes.length;
    };
    put(player);
    put(core.payloadHeader(frames.length, holdTicks, hideCredit));
    for (const frame of frames) {
      const field = new Uint8Array(4);
      new DataView(field.buffer).setInt32(0, frame.bytes.length, true);
      put(field);
      this.records.set(at, frame);
      put(frame.bytes);
    }
    // Frames of one tick each in a show left to the viewer need no record: such a saver is
    // byte for byte the one made before durations existed. The show record follows a
    // durations record, which the player reads first.
    const ticks = frames.map(frameTicks);
    const authored = !allViewer(show);
    if (authored || ticks.some((t) => t > 1)) put(core.durationsRecord(ticks));
    if (authored) put(core.showRecord(show));
    this.length = at;
  }

  // Copies target.length bytes from `offset` on into `target`; false past the end.
  read(offset, target) {
    if (!Number.isInteger(offset) || offset < 0 || offset + target.length > this.length) return false;
    let done = 0;
    for (let i = this.partAt(offset); done < target.length; i++) {
      const part = this.parts[i];
      const from = offset + done - part.start;
      const count = Math.min(part.bytes.length - from, target.length - done);
      target.set(part.bytes.subarray(from, from + count), done);
      done += count;
    }
    return true;
  }

  // The whole saver as one new Uint8Array: the file scrpack pack writes.
  bytes() {
    const whole = new Uint8Array(this.length);
    for (const part of this.parts) whole.set(part.bytes, part.start);
    return whole;
  }

  // The frame whose JPEG record starts at `offset`, or null.
  frameAt(offset) { return this.records.get(offset) || null; }

  // The last part that starts at or before `offset`.
  partAt(offset) {
    let low = 0, high = this.parts.length - 1;
    while (low < high) {
      const middle = (low + high + 1) >> 1;
      if (this.parts[middle].start <= offset) low = middle;
      else high = middle - 1;
    }
    return low;
  }
}
