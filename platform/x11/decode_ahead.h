// Pictures kept as JPEG: as the show draws one, worker threads decode the frames next to it
// (either way, as a show played forwards and back goes both ways) at the size it is drawn, so
// that each is ready when its tick comes; the server holds the pixmaps of only the last few.
#pragma once

#include "platform/x11/picture.h"

namespace platform::x11 {

// A picture kept as JPEG, known by its frame number (any thread).
void RegisterCompressed(Picture* picture);
// Before it is deleted: a decode of it in progress is waited for, one queued is dropped.
void ForgetCompressed(Picture* picture);
// Its pixels at width x height: those decoded ahead, else decoded now. Empty on failure.
PixelBuffer CompressedPixels(Picture* picture, int width, int height);
// After it is drawn: its pixmap is kept among the few most recent, and its neighbours are
// queued for decoding at that size.
void DrawnCompressed(Picture* picture, int width, int height);

}  // namespace platform::x11
