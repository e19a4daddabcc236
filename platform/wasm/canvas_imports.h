// What the canvas back end takes from the page's script (platform/wasm/canvas_library.js,
// which hands each call to the page's canvas object). Pictures are numbers the script gives
// out; target 0 is the display canvas, 1 the composition buffer P.
#pragma once

#include <cstdint>

extern "C" {
// Copies `count` bytes of the page's saver, from `offset` on, to `buffer`; 0 when it cannot.
int lw_read_file(std::uint32_t offsetLow, std::uint32_t offsetHigh, std::uint8_t* buffer,
                 std::uint32_t count);
// The picture of the JPEG record at this offset of the page's saver; 0 when the browser cannot
// decode it. Writes the picture's pixel size, the JPEG's own. The page may still be decoding
// the pixels: drawing waits for them.
int lw_decode(std::uint32_t offsetLow, std::uint32_t offsetHigh, std::uint32_t size, int* width,
              int* height);
void lw_release(int picture);
void lw_paint(int target, int picture, int x, int y, int width, int height);
// Paints on P over what it holds, at opacity alpha / 255.
void lw_blend(int picture, int x, int y, int width, int height, int alpha);
// Darkens a rectangle of P towards black by alpha / 255.
void lw_darken(int x, int y, int width, int height, int alpha);
void lw_buffer_size(int width, int height);
void lw_clear_buffer();
void lw_copy_buffer(int x, int y, int width, int height);
// The label's text laid out in its box, drawn only where the box meets the clip rectangle.
void lw_draw_label(float left, float top, float width, float height, float clipLeft, float clipTop,
                   float clipWidth, float clipHeight, const char* text);
void lw_timer(std::uint32_t milliseconds, int enabled);
// The smooth timer, which calls lw_smooth_tick.
void lw_smooth_timer(std::uint32_t milliseconds, int enabled);
void lw_pointer(int hourglass, int cursorShown);
void lw_caption(const char* caption);
void lw_message(const char* text, const char* title);
void lw_beep();
void lw_window_unloaded();
}
