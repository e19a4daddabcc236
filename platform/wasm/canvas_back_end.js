// The script half of the canvas back end: the display canvas (frmDisplay's client area), the
// composition buffer P, the credit line's text, the timers that call the core's ticks (the
// show's and the smooth one that draws fades and pans between them), the saver the page holds
// (which the core's loader reads), and the pictures the browser decoded.
// An ES module of the page's, bundled into it with the page's own scripts.

export class CanvasBackEnd {
  constructor(display, events) {
    this.display = display;            // the <canvas> sized to the chosen client area
    this.context = display.getContext('2d');
    // { tick(), smoothTick(), message(text, title), caption(text), unloaded(), missing(key, need) }
    this.events = events;
    this.file = null;                  // the saver the show reads: a PageSaver
    // content key -> { width, height, pieces: [{ bitmap, drawW, drawH, left, top, width, height }] }
    this.pictures = new Map();
    this.handles = new Map();          // picture number -> content key
    this.nextHandle = 1;
    // Drawing that waits, in order, for a picture the page is still decoding. While any
    // waits the timer's ticks are held, so the show only starts late, never differs.
    this.waiting = [];
    this.buffer = CanvasBackEnd.emptyBuffer();
    this.timer = null;
    this.smoothTimer = null;
  }

  // P is kept as what was drawn on it since it was cleared, and drawn straight onto the
  // window when it is copied there: the same pixels as a canvas of its own, without holding
  // a buffer the size of two frames when frames are larger than the screen. Each paint is a
  // picture { key, x, y, w, h, alpha } or a darkening { darken: true, x, y, w, h, alpha },
  // replayed in order at its opacity (alpha / 255).
  static emptyBuffer() { return { width: 0, height: 0, capacityW: 0, capacityH: 0, cleared: null, paints: [] }; }

  // The page's saver, which the core reads as the player's own file.
  useFile(file) { this.file = file; }
  readFile(offset, target) { return this.file !== null && this.file.read(offset, target); }

  // The picture of the record at `offset`: the frame's own size, at once; its pixels come as
  // pieces (addPiece) while the show starts. A frame the browser cannot decode has none.
  decode(offset, size) {
    const frame = this.file && this.file.frameAt(offset);
    if (!frame || frame.bytes.length !== size || !frame.decodable) return null;
    if (!this.pictures.has(frame.key))
      this.pictures.set(frame.key, { width: frame.width, height: frame.height, pieces: [] });
    const id = this.nextHandle++;
    this.handles.set(id, frame.key);
    return { id, width: frame.width, height: frame.height };
  }
  release(id) { this.handles.delete(id); }

  static keyText(low, high, size) {
    return high.toString(16).padStart(8, '0') + low.toString(16).padStart(8, '0') + ':' + size;
  }

  // A piece is part of a picture as drawn at drawW x drawH: the bitmap covers the rectangle
  // (left, top, width, height) of it, in the same units.
  addPiece(key, piece) {
    const picture = this.pictures.get(key);
    if (!picture) {
      piece.bitmap.close();
      return false;
    }
    picture.pieces.push(piece);
    this.flush();
    return true;
  }
  // The piece that covers `rect` ({ left, top, right, bottom }) of the picture drawn at that
  // size: one decoded at that size, or else the nearest larger one, which the canvas scales
  // down. A frame that pans and zooms is drawn at a new size at every step, and a frame
  // prepared at the largest size it is drawn serves them all.
  pieceFor(key, drawW, drawH, rect) {
    const picture = this.pictures.get(key);
    if (!picture) return null;
    const slack = 1e-6;
    let best = null;
    for (const p of picture.pieces) {
      if (p.drawW < drawW || p.drawH < drawH) continue;
      const sx = p.drawW / drawW, sy = p.drawH / drawH;
      const covers = p.left <= rect.left * sx + slack && p.top <= rect.top * sy + slack &&
        p.left + p.width >= rect.right * sx - slack && p.top + p.height >= rect.bottom * sy - slack;
      if (covers && (!best || p.drawW * p.drawH < best.drawW * best.drawH)) best = p;
    }
    return best;
  }
  // Keeps the pieces keep(key, piece) chooses and closes the others.
  keepPieces(keep) {
    for (const [key, picture] of this.pictures) {
      picture.pieces = picture.pieces.filter((piece) => keep(key, piece) || (piece.bitmap.close(), false));
    }
  }
  forgetPictures() {
    this.keepPieces(() => false);
    this.pictures.clear();
    this.handles.clear();
  }
  bitmapCount() {
    let n = 0;
    for (const picture of this.pictures.values()) n += picture.pieces.length;
    return n;
  }
  heldBytes() {
    let bytes = 0;
    for (const picture of this.pictures.values())
      for (const piece of picture.pieces) bytes += piece.bitmap.width * piece.bitmap.height * 4;
    return bytes;
  }

  // Runs a drawing step now, or after the ones already waiting. A step returns false, having
  // drawn nothing, when a picture it needs is not decoded yet.
  draw(step) {
    if (this.waiting.length === 0 && step()) return;
    this.waiting.push(step);
  }
  flush() {
    while (this.waiting.length > 0 && this.waiting[0]()) this.waiting.shift();
  }

  // Draws the paints (pictures and darkenings) at (x + dx, y + dy, w, h) inside `clip`, over
  // black first when `black` is a rectangle; false, drawing nothing, when a piece is missing
  // (and asked for).
  drawPictures(paints, dx, dy, clip, black) {
    const found = [];
    for (const p of paints) {
      const x = p.x + dx, y = p.y + dy;
      const left = Math.max(clip.left, x), right = Math.min(clip.right, x + p.w);
      const top = Math.max(clip.top, y), bottom = Math.min(clip.bottom, y + p.h);
      if (right <= left || bottom <= top) continue;
      if (p.darken) {
        found.push({ x, y, p, piece: null });
        continue;
      }
      const seen = { left: left - x, top: top - y, right: right - x, bottom: bottom - y };
      const piece = this.pieceFor(p.key, p.w, p.h, seen);
      if (!piece) {
        this.events.missing(p.key, { drawW: p.w, drawH: p.h, rect: seen });
        return false;
      }
      found.push({ x, y, p, piece });
    }
    const ctx = this.context;
    const clipped = clip.left > 0 || clip.top > 0 || clip.right < this.display.width || clip.bottom < this.display.height;
    if (clipped) {
      ctx.save();
      ctx.beginPath();
      ctx.rect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
      ctx.clip();
    }
    if (black) {
      ctx.fillStyle = '#000';
      ctx.fillRect(black.left, black.top, black.right - black.left, black.bottom - black.top);
    }
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'high';
    for (const { x, y, p, piece } of found) {
      ctx.globalAlpha = p.alpha / 255;
      if (p.darken) {
        ctx.fillStyle = '#000';
        ctx.fillRect(x, y, p.w, p.h);
        continue;
      }
      const sx = p.w / piece.drawW, sy = p.h / piece.drawH;
      ctx.drawImage(piece.bitmap, x + piece.left * sx, y + piece.top * sy, piece.width * sx, piece.height * sy);
    }
    ctx.globalAlpha = 1;
    if (clipped) ctx.restore();
    return true;
  }

  windowRect() { return { left: 0, top: 0, right: this.display.width, bottom: this.display.height }; }

  paint(target, id, x, y, w, h) {
    const key = this.handles.get(id);
    if (key === undefined || w <= 0 || h <= 0) return;
    const p = { key, x, y, w, h, alpha: 255 };
    if (target === 0) this.draw(() => this.drawPictures([p], 0, 0, this.windowRect(), null));
    else this.draw(() => (this.buffer.paints.push(p), true));
  }
  // A picture painted on P over what it holds, at opacity alpha / 255.
  blend(id, x, y, w, h, alpha) {
    const key = this.handles.get(id);
    if (key === undefined || w <= 0 || h <= 0) return;
    this.draw(() => (this.buffer.paints.push({ key, x, y, w, h, alpha }), true));
  }
  // A rectangle of P darkened: black over it at opacity alpha / 255.
  darken(x, y, w, h, alpha) {
    if (w <= 0 || h <= 0) return;
    this.draw(() => (this.buffer.paints.push({ darken: true, x, y, w, h, alpha }), true));
  }

  // P only grows, as the player's does: a larger size loses what it held.
  setBufferSize(w, h) {
    this.draw(() => {
      const b = this.buffer;
      if (w > b.capacityW || h > b.capacityH) {
        b.capacityW = Math.max(w, b.capacityW);
        b.capacityH = Math.max(h, b.capacityH);
        b.cleared = null;
        b.paints = [];
      }
      b.width = w;
      b.height = h;
      return true;
    });
  }
  clearBuffer() {
    this.draw(() => {
      const b = this.buffer;
      b.cleared = { width: b.width, height: b.height };
      b.paints = [];
      return true;
    });
  }
  copyBuffer(x, y, w, h) {
    if (w <= 0 || h <= 0) return;
    this.draw(() => {
      const b = this.buffer, win = this.windowRect();
      const clip = {
        left: Math.max(win.left, x), top: Math.max(win.top, y),
        right: Math.min(win.right, x + Math.min(w, b.capacityW)),
        bottom: Math.min(win.bottom, y + Math.min(h, b.capacityH)),
      };
      if (clip.right <= clip.left || clip.bottom <= clip.top) return true;
      const black = b.cleared &&
        { left: x, top: y, right: x + Math.min(w, b.cleared.width), bottom: y + Math.min(h, b.cleared.height) };
      return this.drawPictures(b.paints, x, y, clip, black);
    });
  }

  // lblIcon: white bold text, right-aligned, broken at blanks within its box, clipped to it.
  drawLabel(left, top, width, height, clip, text) {
    this.draw(() => {
      this.drawLabelNow(left, top, width, height, clip, text);
      return true;
    });
  }
  drawLabelNow(left, top, width, height, clip, text) {
    const ctx = this.context;
    ctx.save();
    ctx.beginPath();
    ctx.rect(left, top, width, height);
    ctx.clip();
    ctx.beginPath();
    ctx.rect(clip.left, clip.top, clip.width, clip.height);
    ctx.clip();
    ctx.font = 'bold 11px Verdana, "DejaVu Sans", sans-serif';
    ctx.fillStyle = '#fff';
    ctx.textAlign = 'right';
    ctx.textBaseline = 'top';
    let line = '';
    let y = top;
    for (const word of text.split(' ')) {
      const tried = line ? line + ' ' + word : word;
      if (line && ctx.measureText(tried).width > width) {
        ctx.fillText(line, left + width, y);
        y += 13;
        line = word;
      } else {
        line = tried;
      }
    }
    if (line) ctx.fillText(line, left + width, y);
    ctx.restore();
  }

  clearWindow() {
    this.context.fillStyle = '#000';
    this.context.fillRect(0, 0, this.display.width, this.display.height);
  }

  // The tick waits while drawing waits: the player draws every tick before the next.
  setTimer(ms, enabled) {
    if (this.timer !== null) clearInterval(this.timer);
    this.timer = enabled ? setInterval(() => { if (this.waiting.length === 0) this.events.tick(); }, ms) : null;
    this.interval = enabled ? ms : 0;
  }
  // tmrSmooth: fades and pans drawn between the ticks, held likewise while drawing waits.
  setSmoothTimer(ms, enabled) {
    if (this.smoothTimer !== null) clearInterval(this.smoothTimer);
    this.smoothTimer = enabled ?
      setInterval(() => { if (this.waiting.length === 0) this.events.smoothTick(); }, ms) : null;
  }
  setPointer(hourglass, shown) {
    this.display.style.cursor = hourglass ? 'wait' : shown ? 'default' : 'none';
  }
  setCaption(text) { this.events.caption(text); }
  message(text, title) { this.events.message(text, title); }
  beep() {}  // a page stays silent: the message that follows says what happened
  unloaded() {
    this.setSmoothTimer(0, false);
    this.waiting = [];
    this.buffer = CanvasBackEnd.emptyBuffer();
    this.events.unloaded();
  }
}
