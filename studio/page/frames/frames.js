// The frame list: each frame is kept as its JPEG bytes, checked by scrpack's own inspection
// when it comes in, with a small thumbnail; pictures for the preview are decoded on demand.
// The page's parts listen for its "change" events; a change the author made carries what it
// was (`detail`: { action, ... }), so that it can be spoken and undone. A frame's bytes and
// thumbnail are never changed in place, only replaced, so undo can keep them by reference.
import * as ExifOrientation from '../converting/exif_orientation.js';
import * as FileKinds from '../converting/file_kinds.js';
import * as PictureWorker from '../converting/picture_worker.js';

export const kPageFrameBytes = 256 * 1024 * 1024;  // what the page's memory holds comfortably
export const kThumbWidth = 96, kThumbHeight = 72;

export class FrameList extends EventTarget {
  constructor(core) {
    super();
    this.core = core;
    this.frames = [];        // { id, name, bytes, key, width, height, coding, thumb, decodable, ticks }
    this.refused = [];       // { name, reason }
    this.lastBatch = null;   // { files, added, refused, duplicates: [{ name, file, of }] }
    this.nextId = 1;
    this.busy = false;
    this.grouped = false;    // within group(): its parts are not changes of their own
    // Turn files that are not frames as they are into frames. Each is
    // async (name, bytes, facts) => null when the file is not its kind, or
    // { frames: [{ name, bytes, origin, ticks? }], note? } (frames may be empty when the author has
    // more to choose first), or { reason } for a file of its kind that cannot be used.
    // `facts` is scrpack's inspection of the bytes as a JPEG.
    this.converters = [];
    // The ticks a picture that comes without its own gets: the slideshow setting.
    this.pictureTicks = () => 1;
  }

  // `change`: { action, ... } for a change the author made, null for a step of one under way.
  changed(change = null) {
    this.dispatchEvent(new CustomEvent('change', { detail: this.grouped ? null : change }));
  }

  // Runs `work` (async) as one change: `change` once it is done, whatever it did meanwhile.
  async group(change, work) {
    this.grouped = true;
    try {
      await work();
    } finally {
      this.grouped = false;
      this.changed(change);
    }
  }

  // The frames in their order, each with the fields a change may give it anew, by reference.
  snapshot() {
    return this.frames.map((frame) => ({ frame, fields: pick(frame) }));
  }
  restore(snapshot) {
    this.frames = snapshot.map(({ frame, fields }) => Object.assign(frame, fields));
    this.changed();
  }

  totalBytes() { return this.frames.reduce((sum, f) => sum + f.bytes.length, 0); }

  // One file's frames: the file itself when it is a JPEG the player shows and no converter
  // takes it, else what a converter makes of it; { frames, note? } or { reason }.
  async expand(name, bytes) {
    const facts = this.core.inspectJpeg(bytes);
    for (const convert of this.converters) {
      const made = await convert(name, bytes, facts);
      if (made) return made;
    }
    if (facts.problem) return { reason: FileKinds.refusal(bytes, facts.problem) };
    return { frames: [{ name, bytes, origin: null, facts }] };
  }

  // Checks one frame's bytes; returns the frame, or the reason it is refused. `origin` says
  // what the frame was made from ("from PNG"), null for a JPEG taken as it is; `facts`, the
  // inspection already made of these bytes, if any; `ticks`, how long it stays on screen.
  async admit(name, bytes, origin = null, facts = null, ticks = 1) {
    if (this.frames.length >= this.core.maxFrames)
      return { reason: 'a saver holds at most ' + this.core.maxFrames + ' frames' };
    if (this.totalBytes() + bytes.length > kPageFrameBytes)
      return { reason: 'the page holds at most ' + (kPageFrameBytes >> 20) + ' MB of frames' };
    facts = facts || this.core.inspectJpeg(bytes);
    if (facts.problem) return { reason: FileKinds.refusal(bytes, facts.problem) };
    const frame = {
      id: this.nextId++, name, bytes, key: facts.key || this.core.contentKey(bytes), origin,
      width: facts.width, height: facts.height, coding: facts.coding, thumb: null, decodable: true, ticks,
    };
    await this.makeThumb(frame);
    return { frame };
  }

  // The frame's thumbnail, of its pixels as stored: the player ignores a JPEG's EXIF
  // orientation, which the browser's decoder always applies.
  async makeThumb(frame) {
    const scale = Math.min(kThumbWidth / frame.width, kThumbHeight / frame.height, 1);
    frame.thumbWidth = Math.max(1, Math.round(frame.width * scale));
    frame.thumbHeight = Math.max(1, Math.round(frame.height * scale));
    try {
      frame.thumb = await PictureWorker.thumbnail(ExifOrientation.asStored(frame.bytes), 'image/jpeg',
        frame.thumbWidth, frame.thumbHeight);
      frame.decodable = true;
    } catch (e) {
      frame.decodable = false;  // scrpack takes it; this browser's decoder does not
    }
  }

  // The frame already in the list with the same bytes, if any.
  sameAs(frame) {
    return this.frames.find((f) => f.key === frame.key && f.bytes.length === frame.bytes.length &&
      f.bytes.every((b, i) => b === frame.bytes[i]));
  }

  // Adds files (File objects, or { name, bytes, frame?, origin?, ticks? } with the bytes at hand;
  // `frame` true takes them as frames with no converter; or { name, frames, note? } for frames made
  // already from one file) in order, one at a time, so the page
  // keeps answering; reports progress as (done, total) files. What became of them is kept in
  // lastBatch.
  async add(items, progress) {
    this.busy = true;
    const batch = this.lastBatch = { files: items.length, added: 0, refused: 0, duplicates: [], notes: [] };
    const refuse = (name, reason) => {
      this.refused.push({ name, reason });
      batch.refused++;
    };
    try {
      for (let i = 0; i < items.length; i++) {
        const item = items[i];
        try {
          let made;
          if (item instanceof Blob && item.size > kPageFrameBytes) {
            made = { reason: 'the file is too large for a frame here (' + item.size + ' bytes)' };
          } else if (item instanceof Blob) {
            made = await this.expand(item.name, new Uint8Array(await item.arrayBuffer()));
          } else if (item.frames) {
            made = { frames: item.frames, note: item.note };  // made already from one file, as a clip's are
          } else {
            made = item.frame ? { frames: [{ name: item.name, bytes: item.bytes, origin: item.origin || null, ticks: item.ticks }] } :
              await this.expand(item.name, item.bytes);
          }
          if (made.note) batch.notes.push(made.note);
          if (made.reason) refuse(item.name, made.reason);
          // Frames of one file may be alike by design (an animation holding still); only a
          // frame the same as one from elsewhere is worth a note.
          const siblings = new Set();
          const pictureTicks = this.pictureTicks();
          for (const one of made.frames || []) {
            const result = await this.admit(one.name, one.bytes, one.origin, one.facts, one.ticks || pictureTicks);
            if (!result.frame) {
              refuse(one.name, result.reason);
              continue;
            }
            const same = this.sameAs(result.frame);
            if (same && !siblings.has(same)) batch.duplicates.push({ name: one.name, file: item.name, of: same });
            siblings.add(result.frame);
            this.frames.push(result.frame);
            batch.added++;
          }
        } catch (e) {
          refuse(item.name, 'it cannot be read: ' + (e && e.message ? e.message : e));
        }
        progress(i + 1, items.length);
        if (i % 16 === 15) {
          this.changed();  // the frames so far show while the rest come in
          await new Promise((r) => setTimeout(r, 0));
        }
      }
    } finally {
      this.busy = false;
      this.changed({ action: 'add', count: batch.added });
    }
  }

  move(from, to) {
    if (from === to || from < 0 || to < 0 || from >= this.frames.length || to >= this.frames.length) return;
    const [frame] = this.frames.splice(from, 1);
    this.frames.splice(to, 0, frame);
    this.changed({ action: 'move', from, to });
  }
  // The thumbnails of removed frames stay open: undo may bring the frames back.
  remove(index) {
    if (index < 0 || index >= this.frames.length) return;
    this.frames.splice(index, 1);
    this.changed({ action: 'remove', index });
  }
  clear() {
    const count = this.frames.length;
    this.frames = [];
    this.changed({ action: 'remove-all', count });
  }
  // Gives the frames at `indices` `ticks` each.
  setTicks(indices, ticks) {
    for (const i of indices) if (this.frames[i]) this.frames[i].ticks = ticks;
    this.changed({ action: 'duration', indices, ticks, count: this.frames.length });
  }
  sortByName() {
    const collator = new Intl.Collator(undefined, { numeric: true, sensitivity: 'base' });
    this.frames.sort((a, b) => collator.compare(a.name, b.name));
    this.changed({ action: 'sort', count: this.frames.length });
  }
}

// What a change may give a frame anew: its duration, and its picture when it is made again
// (fitted to a screen, made one size).
const kChangingFields = ['ticks', 'bytes', 'key', 'width', 'height', 'coding', 'origin', 'thumb', 'thumbWidth',
  'thumbHeight', 'decodable'];
const pick = (frame) => Object.fromEntries(kChangingFields.map((name) => [name, frame[name]]));
