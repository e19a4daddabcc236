// Work that makes frames anew in their places (fitting them to a screen, making them one size)
// runs on copies of the frames: the list keeps the frames as they were until the work is done,
// and then takes every frame made at once, or, cancelled, none of them. So a download, the
// preview or a Cancel meanwhile never meets frames half made.

export const Remaking = {
  // Runs `remake(copy)`, where `copy` stands for the list (its frames, its core, its
  // makeThumb) as the converters' remaking functions take it, and gives back what it gives
  // back, with `cancelled` true when `signal` was aborted: then the frames are as they were.
  // The work stops at its next progress report after the abort; `progress(done, total)` is
  // what that report calls.
  async allOrNothing(list, signal, progress, remake) {
    // Each frame copied without its thumbnail, so that remaking one closes only its own new one.
    const copies = list.frames.map((f) => ({ ...f, thumb: null }));
    const copy = { frames: copies, core: list.core, makeThumb: (f) => list.makeThumb(f) };
    const originals = new Map(list.frames.map((f) => [f.id, f]));
    const report = (done, total) => {
      signal.throwIfAborted();
      progress(done, total);
    };
    let result = null;
    try {
      result = await remake(copy, report);
    } catch (e) {
      if (!signal.aborted) throw e;
    }
    const made = copies.filter((c) => c.bytes !== originals.get(c.id).bytes);
    if (signal.aborted) {
      for (const c of made) if (c.thumb) c.thumb.close();
      return { ...result, cancelled: true };
    }
    // Frames removed meanwhile stay removed; the others keep the places they have now.
    const byId = new Map(made.map((c) => [c.id, c]));
    list.frames = list.frames.map((f) => {
      const remade = byId.get(f.id);
      if (!remade) return f;
      byId.delete(f.id);
      return remade;  // the frame as it was stays whole: undo may bring it back
    });
    for (const c of byId.values()) if (c.thumb) c.thumb.close();
    return { ...result, cancelled: false };
  },

  // The remaking as the page's work in progress: the list takes no files meanwhile; `busy`'s
  // line says `describe(i, n)` and its Cancel aborts the work; `shown(i, n)` shows the progress
  // where the author asked for the work, and `over()` runs once it has ended, before the list
  // tells its listeners of `change` (of nothing, when cancelled or failed).
  async asWork(list, busy, { describe, total, shown, over, change }, remake) {
    list.busy = true;
    const stop = new AbortController();
    const job = busy.start(describe, () => stop.abort());
    job.report(0, total);
    let done;
    try {
      done = await this.allOrNothing(list, stop.signal, (i, n) => {
        shown(i, n);
        job.report(i, n);
      }, remake);
    } finally {
      list.busy = false;
      over();
      job.end();
      list.changed(done && !done.cancelled ? change : null);
    }
    return done;
  },
};
