// A picture of the X11 back end: a frame's pixels until they are in the server, then its
// pixmap. A saver whose decoded frames would pass the memory budget keeps each frame as its
// JPEG bytes instead, decoded again each time the show comes round to it (decode_ahead.h).
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/x11/pixel_buffer.h"

namespace platform {

struct Picture {
    int width = 0, height = 0;
    x11::PixelBuffer pixels;  // until the picture is in the server
    Pixmap pixmap = 0;
    int pixmapW = 0, pixmapH = 0;
    std::unique_ptr<std::uint8_t[]> jpeg;  // set for a picture kept as JPEG
    std::size_t jpegSize = 0;
    std::int32_t frame = 0;  // its place in the saver, 1 for the first
};

}  // namespace platform

namespace platform::x11 {

// Nearest pixel, as a stretched blit without smoothing draws it.
void ScaleNearest(const std::uint32_t* from, int fromW, int fromH, std::uint32_t* to, int toW,
                  int toH);

// Averaged over the pixels each covers where it shrinks both ways (photos of the author's show,
// kept at their drawn size), else nearest pixel; `smooth` false always takes the nearest.
void ScalePicture(const std::uint32_t* from, int fromW, int fromH, std::uint32_t* to, int toW,
                  int toH, bool smooth);

// The decoded frames a copy of the player may keep, in its own memory and the X server's.
std::uint64_t DecodedFramesBudget();

}  // namespace platform::x11
