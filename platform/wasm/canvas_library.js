// The imports of the canvas back end (platform/wasm/canvas_imports.h). Each hands its call to
// Module.canvasBackEnd, the page's object that owns the display canvas, P, the page's saver and
// the decoded pictures (platform/wasm/canvas_back_end.js).
mergeInto(LibraryManager.library, {
  lw_read_file: function (offsetLow, offsetHigh, buffer, count) {
    var offset = (offsetHigh >>> 0) * 4294967296 + (offsetLow >>> 0);
    return Module.canvasBackEnd.readFile(offset, HEAPU8.subarray(buffer >>> 0, (buffer >>> 0) + (count >>> 0))) ? 1 : 0;
  },
  lw_decode: function (offsetLow, offsetHigh, size, widthPtr, heightPtr) {
    var offset = (offsetHigh >>> 0) * 4294967296 + (offsetLow >>> 0);
    var picture = Module.canvasBackEnd.decode(offset, size >>> 0);
    if (!picture) return 0;
    HEAP32[widthPtr >> 2] = picture.width;
    HEAP32[heightPtr >> 2] = picture.height;
    return picture.id;
  },
  lw_release: function (id) { Module.canvasBackEnd.release(id); },
  lw_paint: function (target, id, x, y, w, h) { Module.canvasBackEnd.paint(target, id, x, y, w, h); },
  lw_blend: function (id, x, y, w, h, alpha) { Module.canvasBackEnd.blend(id, x, y, w, h, alpha); },
  lw_darken: function (x, y, w, h, alpha) { Module.canvasBackEnd.darken(x, y, w, h, alpha); },
  lw_buffer_size: function (w, h) { Module.canvasBackEnd.setBufferSize(w, h); },
  lw_clear_buffer: function () { Module.canvasBackEnd.clearBuffer(); },
  lw_copy_buffer: function (x, y, w, h) { Module.canvasBackEnd.copyBuffer(x, y, w, h); },
  lw_draw_label: function (left, top, width, height, clipLeft, clipTop, clipWidth, clipHeight, text) {
    Module.canvasBackEnd.drawLabel(left, top, width, height,
                                   {left: clipLeft, top: clipTop, width: clipWidth, height: clipHeight},
                                   UTF8ToString(text));
  },
  lw_timer: function (ms, enabled) { Module.canvasBackEnd.setTimer(ms >>> 0, enabled !== 0); },
  lw_smooth_timer: function (ms, enabled) { Module.canvasBackEnd.setSmoothTimer(ms >>> 0, enabled !== 0); },
  lw_pointer: function (hourglass, shown) { Module.canvasBackEnd.setPointer(hourglass !== 0, shown !== 0); },
  lw_caption: function (text) { Module.canvasBackEnd.setCaption(UTF8ToString(text)); },
  lw_message: function (text, title) { Module.canvasBackEnd.message(UTF8ToString(text), UTF8ToString(title)); },
  lw_beep: function () { Module.canvasBackEnd.beep(); },
  lw_window_unloaded: function () { Module.canvasBackEnd.unloaded(); },
});
