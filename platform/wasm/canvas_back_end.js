// The script half of the canvas back end: the display canvas (frmDisplay's client area), the
// hidden composition canvas P, the credit line's text, the timer that calls the core's tick,
// and the pictures the browser decoded, found by the content key of their JPEG bytes.
'use strict';

class CanvasBackEnd {
  constructor(display, events) {
    this.display = display;            // the <canvas> sized to the chosen client area
    this.context = display.getContext('2d');
    this.buffer = document.createElement('canvas');
    this.bufferContext = this.buffer.getContext('2d');
    this.events = events;              // { tick(), message(text, title), caption(text), unloaded() }
    this.pictures = new Map();         // content key -> { width, height, bitmap }
    this.handles = new Map();          // picture number -> content key
    this.nextHandle = 1;
    this.timer = null;
  }

  // Pictures the show may ask for, decoded by the page before it starts (a decode inside the
  // core is synchronous; the browser's is not) and still owned by the page. A picture the
  // browser could not decode is absent.
  offerPicture(key, width, height, bitmap) { this.pictures.set(key, { width, height, bitmap }); }
  forgetPictures() {
    this.pictures.clear();
    this.handles.clear();
  }

  decode(keyLow, keyHigh, size) {
    const key = CanvasBackEnd.keyText(keyLow, keyHigh, size);
    const picture = this.pictures.get(key);
    if (!picture || !picture.bitmap) return null;
    const id = this.nextHandle++;
    this.handles.set(id, key);
    return { id, width: picture.width, height: picture.height };
  }
  release(id) { this.handles.delete(id); }

  static keyText(low, high, size) {
    return high.toString(16).padStart(8, '0') + low.toString(16).padStart(8, '0') + ':' + size;
  }

  paint(target, id, x, y, w, h) {
    const picture = this.pictures.get(this.handles.get(id));
    if (!picture || w <= 0 || h <= 0) return;
    const ctx = target === 0 ? this.context : this.bufferContext;
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'high';
    ctx.drawImage(picture.bitmap, x, y, w, h);
  }

  // P only grows, as the player's does, so a tick allocates nothing once it is large enough.
  setBufferSize(w, h) {
    this.bufferWidth = w;
    this.bufferHeight = h;
    if (w > this.buffer.width || h > this.buffer.height) {
      this.buffer.width = Math.max(w, this.buffer.width);
      this.buffer.height = Math.max(h, this.buffer.height);
    }
  }
  clearBuffer() {
    this.bufferContext.fillStyle = '#000';
    this.bufferContext.fillRect(0, 0, this.bufferWidth || 0, this.bufferHeight || 0);
  }
  copyBuffer(x, y, w, h) {
    if (w <= 0 || h <= 0) return;
    this.context.drawImage(this.buffer, 0, 0, w, h, x, y, w, h);
  }

  // lblIcon: white bold text, right-aligned, broken at blanks within its box, clipped to it.
  drawLabel(left, top, width, height, clip, text) {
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

  setTimer(ms, enabled) {
    if (this.timer !== null) clearInterval(this.timer);
    this.timer = enabled ? setInterval(() => this.events.tick(), ms) : null;
    this.interval = enabled ? ms : 0;
  }
  setPointer(hourglass, shown) {
    this.display.style.cursor = hourglass ? 'wait' : shown ? 'default' : 'none';
  }
  setCaption(text) { this.events.caption(text); }
  message(text, title) { this.events.message(text, title); }
  beep() {}  // a page stays silent: the message that follows says what happened
  unloaded() { this.events.unloaded(); }
}
