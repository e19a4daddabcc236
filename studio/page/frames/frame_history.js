// Undo and redo for the frame list. Each change the author makes is kept as the list before and
// after it: the frame objects themselves and the fields a change gives them anew, by reference,
// never copies of their bytes. Steps of a change under way (files still coming in) and the
// frames put back by undo itself are not changes of their own.
import { kPageFrameBytes } from './frames.js';

const kMostSteps = 100;

export class FrameHistory extends EventTarget {
  constructor(list) {
    super();
    this.list = list;
    this.current = list.snapshot();
    this.undoable = [];    // { change, before, after }, the latest last
    this.redoable = [];    // the same, the next to redo last
    this.restoring = false;
    list.addEventListener('change', (e) => this.record(e.detail));
  }

  record(change) {
    if (this.restoring || !change) return;
    const after = this.list.snapshot();
    if (same(this.current, after)) return;  // nothing changed: no step to undo
    this.undoable.push({ change, before: this.current, after });
    this.redoable = [];
    this.current = after;
    this.trim();
    this.changed();
  }

  // The oldest steps go once there are too many, or once the frames only they keep would take
  // more memory than the list itself may.
  trim() {
    while (this.undoable.length > kMostSteps || (this.undoable.length > 1 && this.keptBytes() > kPageFrameBytes))
      this.undoable.shift();
  }
  keptBytes() {
    const now = new Set(this.current.map((s) => s.fields.bytes));
    const kept = new Set();
    for (const step of this.undoable)
      for (const s of step.before) if (!now.has(s.fields.bytes)) kept.add(s.fields.bytes);
    let total = 0;
    for (const bytes of kept) total += bytes.length;
    return total;
  }

  nextUndo() { return this.undoable[this.undoable.length - 1] || null; }
  nextRedo() { return this.redoable[this.redoable.length - 1] || null; }

  // Takes back the latest change, or puts back the latest undone; gives the change, or null
  // when there was none.
  undo() { return this.step(this.undoable, this.redoable, 'before'); }
  redo() { return this.step(this.redoable, this.undoable, 'after'); }

  step(from, to, side) {
    const step = from.pop();
    if (!step) return null;
    to.push(step);
    this.current = step[side];
    this.restoring = true;
    try {
      this.list.restore(step[side]);
    } finally {
      this.restoring = false;
    }
    this.changed();
    return step.change;
  }

  changed() { this.dispatchEvent(new Event('change')); }
}

function same(a, b) {
  if (a.length !== b.length) return false;
  return a.every((s, i) => s.frame === b[i].frame &&
    Object.keys(s.fields).every((name) => s.fields[name] === b[i].fields[name]));
}
