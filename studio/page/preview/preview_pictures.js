// The preview's pictures: each frame decoded at the size the show draws it, and only the part
// of it the screen shows, in playing order, by workers (DecodeWorkers) as many at a time as
// the machine has cores, and handed to the canvas back end as pieces. The show starts as soon
// as its first picture is there; a part the show needs that was not foreseen (a moving frame
// larger than the screen) is asked for by the back end and decoded first.
import { DecodeWorkers } from './decode_workers.js';

// What the preview's pictures may take at most; past it the preview says so and does not play.
export const kPreviewPictureBytes = 1024 * 1024 * 1024;

export class PreviewPictures {
  constructor(backEnd) {
    this.backEnd = backEnd;
    this.generation = -1;    // the show being decoded for; -1 while none is
    this.jobs = [];          // { key, frame, need, planned }, the next first
    this.running = [];       // the jobs being decoded
    this.frames = [];        // the show's frames that the browser decodes, in playing order
    this.parts = new Set();  // the parts (draw size and rectangle) asked for of every frame
    this.budget = kPreviewPictureBytes;
    this.workers = new DecodeWorkers();
    this.early = null;       // a part the show asked for as it started, before the plan
  }

  static needText(need) {
    const r = need.rect;
    return [need.drawW, need.drawH, r.left, r.top, r.right, r.bottom].join(',');
  }

  // The pieces a show needs at first, from where the layout put the frames: the part of each
  // frame that the window shows. A frame that moves and fits is seen whole wherever it is; one
  // that moves and is larger than the screen is seen where the layout's first step put it (the
  // show drew frame 1 where it started, which it asked for as it drew), and shows other parts
  // as it moves, which the show asks for when it comes to them. Returns the bytes those pieces
  // take.
  plan(frames, geometry) {
    const g = geometry;
    const place = (x, y) => ({
      left: Math.max(0, -x), top: Math.max(0, -y),
      right: Math.min(g.frameW, g.clientW - x), bottom: Math.min(g.frameH, g.clientH - y),
    });
    const fits = g.frameW <= g.clientW && g.frameH <= g.clientH;
    const rect = g.moving && fits ? place(0, 0) : place(g.posX, g.posY);
    const jobs = [];
    const keys = new Set();
    if (g.frameW > 0 && g.frameH > 0 && rect.right > rect.left && rect.bottom > rect.top) {
      for (const frame of frames) {
        if (!frame.decodable || keys.has(frame.key)) continue;
        keys.add(frame.key);
        jobs.push({ key: frame.key, frame, need: { drawW: g.frameW, drawH: g.frameH, rect }, planned: true });
      }
    }
    // Every frame needs a part of this size at least, however it moves.
    const bytes = jobs.reduce((sum, job) => sum + PreviewPictures.pieceBytes(job.frame, job.need), 0);
    return { jobs, bytes, frames: keys.size };
  }

  // The pieces of the author's show, where each frame has a box of its own: every frame at the
  // largest box the show draws it in (`boxes[i]` for frames[i], { x, y, w, h }), which serves
  // the smaller boxes of a pan or a fade too. A frame that moves is prepared whole; one that
  // stays, only the part inside the window. A picture that is several frames takes the
  // largest of their boxes.
  planShow(frames, boxes, geometry, moving) {
    const g = geometry;
    const byKey = new Map();
    frames.forEach((frame, i) => {
      const box = boxes[i];
      if (!frame.decodable || box.w <= 0 || box.h <= 0) return;
      const rect = moving ? { left: 0, top: 0, right: box.w, bottom: box.h } : {
        left: Math.max(0, -box.x), top: Math.max(0, -box.y),
        right: Math.min(box.w, g.clientW - box.x), bottom: Math.min(box.h, g.clientH - box.y),
      };
      if (rect.right <= rect.left || rect.bottom <= rect.top) return;
      const known = byKey.get(frame.key);
      if (known && known.need.drawW * known.need.drawH >= box.w * box.h) return;
      const job = { key: frame.key, frame, need: { drawW: box.w, drawH: box.h, rect }, planned: true };
      if (known) Object.assign(known, job);
      else byKey.set(frame.key, job);
    });
    const jobs = [...byKey.values()];
    const bytes = jobs.reduce((sum, job) => sum + PreviewPictures.pieceBytes(job.frame, job.need), 0);
    return { jobs, bytes, frames: jobs.length, perFrame: true };
  }

  // Starts decoding a plan for the show of `generation`. The promise says true once every
  // planned piece is there, false when the show ended first or a picture failed (`failed`
  // is then called with what happened).
  start(plan, frames, generation, progress, failed) {
    const early = this.early;
    this.cancel();
    this.generation = generation;
    this.frames = frames.filter((f) => f.decodable);
    // In the author's show each frame has its own piece: what the show asks for is that piece.
    this.ownNeeds = plan.perFrame ? new Map(plan.jobs.map((job) => [job.key, job.need])) : null;
    this.parts = new Set(plan.jobs.length ? [PreviewPictures.needText(plan.jobs[0].need)] : []);
    this.progress = progress;
    this.failed = failed;
    this.jobs = plan.jobs.slice();
    // What the show drew as it started, before this plan: first, and of that frame only.
    const own = early && this.ownNeeds ? this.jobs.findIndex((job) => job.key === early.key) : -1;
    if (own >= 0) {
      this.jobs.unshift(this.jobs.splice(own, 1)[0]);
    } else {
      const frame = early && this.frames.find((f) => f.key === early.key);
      const text = early && PreviewPictures.needText(early.need);
      if (frame && !this.parts.has(text)) this.jobs.unshift({ key: early.key, frame, need: early.need, planned: true });
    }
    this.planned = this.jobs.length;
    this.done = 0;
    if (this.planned > plan.jobs.length) progress(0, this.planned);
    return new Promise((resolve) => {
      this.settle = resolve;
      this.check();
      this.pump();
    });
  }

  // Ends the current show's decoding: its pieces still to come are dropped as they arrive.
  cancel() {
    this.generation = -1;
    this.early = null;
    this.ownNeeds = null;
    this.jobs = [];
    this.frames = [];
    this.progress = this.failed = null;
    if (this.settle) this.settle(false);
    this.settle = null;
  }

  // Ends the decoding workers too, and the memory they hold; they are made again when needed.
  release() {
    this.cancel();
    this.workers.close();
  }

  check() {
    if (this.done < this.planned) return;
    if (this.settle) this.settle(true);
    this.settle = null;
  }

  // The back end waits for this part of a picture: it comes next, and, a part no frame was
  // asked for before, the same part of every other frame after it, in playing order. Those
  // are pictures the show needs from now on, as the planned ones: the show is preparing again
  // until they are there.
  want(key, need) {
    if (this.generation < 0) {
      if (!this.early) this.early = { key, need };  // the show's first drawing, before start
      return;
    }
    if (this.ownNeeds) return this.wantOwn(key, need);
    const text = PreviewPictures.needText(need);
    const same = (job) => job.key === key && PreviewPictures.needText(job.need) === text;
    if (this.running.some(same)) return;
    const at = this.jobs.findIndex(same);
    const frame = this.frames.find((f) => f.key === key);
    if (!frame) return;
    const job = at >= 0 ? this.jobs.splice(at, 1)[0] : { key, frame, need, planned: false };
    this.jobs.unshift(job);
    if (!this.parts.has(text)) {
      this.parts.add(text);
      const from = this.frames.indexOf(frame);
      const seen = new Set([key]);
      const every = [job];
      for (const f of [...this.frames.slice(from + 1), ...this.frames.slice(0, from)]) {
        if (seen.has(f.key)) continue;
        seen.add(f.key);
        every.push({ key: f.key, frame: f, need, planned: false });
      }
      this.jobs.push(...every.slice(1));
      for (const j of every.filter((j) => !j.planned)) {
        j.planned = true;
        this.planned++;
      }
      this.progress(this.done, this.planned);
    }
    this.pump();
  }

  // The author's show waits for a frame's own piece: it comes next. A part no plan foresaw
  // (a box larger than the core said, which it never draws) is decoded for that frame alone.
  wantOwn(key, need) {
    const own = this.ownNeeds.get(key);
    const fits = own && own.drawW >= need.drawW && own.drawH >= need.drawH;
    const wanted = fits ? own : need;
    const text = PreviewPictures.needText(wanted);
    const same = (job) => job.key === key && PreviewPictures.needText(job.need) === text;
    if (this.running.some(same)) return;
    const frame = this.frames.find((f) => f.key === key);
    if (!frame) return;
    const at = this.jobs.findIndex(same);
    this.jobs.unshift(at >= 0 ? this.jobs.splice(at, 1)[0] : { key, frame, need: wanted, planned: false });
    this.pump();
  }

  pump() {
    while (this.running.length < DecodeWorkers.count() && this.jobs.length > 0) {
      const job = this.jobs.shift();
      const r = job.need.rect;
      if (this.backEnd.pieceFor(job.key, job.need.drawW, job.need.drawH, r)) {
        this.finished(job);
        continue;
      }
      this.running.push(job);
      this.decode(job, this.generation).finally(() => {
        this.running.splice(this.running.indexOf(job), 1);
        this.pump();
      });
    }
  }

  finished(job) {
    if (!job.planned) return;
    this.done++;
    this.progress(this.done, this.planned);
    this.check();
  }

  async decode(job, generation) {
    let piece;
    try {
      piece = await this.workers.decode(job.frame, job.need);
    } catch (e) {
      if (generation === this.generation) this.fail({ frame: job.frame, error: e });
      return;
    }
    if (generation !== this.generation) {
      piece.bitmap.close();
      return;
    }
    const bytes = piece.bitmap.width * piece.bitmap.height * 4;
    if (this.backEnd.heldBytes() + bytes > this.budget) {
      piece.bitmap.close();
      this.fail({ frame: job.frame, bytes: this.backEnd.heldBytes() + bytes });
      return;
    }
    this.backEnd.addPiece(job.key, piece);
    this.finished(job);
  }

  fail(what) {
    const failed = this.failed;
    this.cancel();
    failed(what);
  }

  // The size of the whole frame in a piece: as drawn, but never more than the JPEG's own.
  static resolution(frame, need) {
    return { w: Math.min(need.drawW, frame.width), h: Math.min(need.drawH, frame.height) };
  }

  static pieceBytes(frame, need) {
    const full = PreviewPictures.resolution(frame, need), r = need.rect;
    return Math.ceil((r.right - r.left) * full.w / need.drawW) * Math.ceil((r.bottom - r.top) * full.h / need.drawH) * 4;
  }
}
