// The preview's decoding workers: as many as the machine has cores, each decoding one part of
// a frame at a time, so that the page's own thread only hands out bytes and draws bitmaps.
// They are made of code in the page's one script (a Blob URL), which works opened from disk.
import * as ExifOrientation from '../converting/exif_orientation.js';
import { pieceDecoderWorker } from './piece_decoder_worker.js';

export class DecodeWorkers {
  constructor() {
    this.workers = [];     // { worker, busy }
    this.url = null;
    this.nextId = 1;
    this.pending = new Map();  // id -> { resolve, reject, entry }
  }

  static count() {
    return Math.max(1, Math.min(16, navigator.hardwareConcurrency || 2));
  }

  get idle() { return this.workers.length < DecodeWorkers.count() || this.workers.some((w) => !w.busy); }

  entry() {
    const free = this.workers.find((w) => !w.busy);
    if (free) return free;
    if (!this.url) {
      const source = '(' + pieceDecoderWorker.toString() + ')();';
      this.url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
    }
    const entry = { worker: new Worker(this.url), busy: false };
    entry.worker.onmessage = (event) => this.answered(event.data);
    entry.worker.onerror = (event) => {
      event.preventDefault();
      this.failed(entry, new Error(event.message || 'the decoding worker failed'));
    };
    this.workers.push(entry);
    return entry;
  }

  // The piece { bitmap, drawW, drawH, left, top, width, height } for the part need.rect of a
  // frame drawn at need.drawW x need.drawH, decoded as stored whatever its EXIF orientation
  // says, as the player does.
  decode(frame, need) {
    const entry = this.entry();
    entry.busy = true;
    const id = this.nextId++;
    // A copy of its own, handed over: the frame's bytes may be a view of a larger buffer,
    // which a message would otherwise copy whole.
    let bytes = ExifOrientation.asStored(frame.bytes);
    if (bytes === frame.bytes) bytes = bytes.slice();
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, entry });
      entry.worker.postMessage({ id, bytes, width: frame.width, height: frame.height, need }, [bytes.buffer]);
    });
  }

  answered({ id, piece, error }) {
    const job = this.pending.get(id);
    if (!job) {
      if (piece) piece.bitmap.close();
      return;
    }
    this.pending.delete(id);
    job.entry.busy = false;
    if (piece) job.resolve(piece);
    else job.reject(new Error(error));
  }

  failed(entry, error) {
    for (const [id, job] of this.pending) {
      if (job.entry !== entry) continue;
      this.pending.delete(id);
      job.reject(error);
    }
    entry.busy = false;
  }

  // Ends every worker, and what they were decoding with them; their memory goes back.
  close() {
    for (const entry of this.workers) entry.worker.terminate();
    this.workers = [];
    for (const job of this.pending.values()) job.reject(new Error('the preview stopped'));
    this.pending.clear();
    if (this.url) URL.revokeObjectURL(this.url);
    this.url = null;
  }
}
