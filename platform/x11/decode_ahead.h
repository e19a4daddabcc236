// Pictures kept as JPEG: as the show comes to a frame, worker threads decode the frames it may
// come to next (forwards in the author's forward order, either way in the viewer's, which turns
// at the ends; none in a shuffled order, whose next frame is decoded as it is first drawn) at
// the size each is drawn, so that each is ready when its tick comes; the server holds the
// pixmaps of only the last few, among them the frame a fade leaves.
#pragma once

#include "platform/x11/picture.h"

namespace platform::x11 {

// A picture kept as JPEG, known by its frame number (any thread).
void RegisterCompressed(Picture* picture);
// Before it is deleted: a decode of it in progress is waited for, one queued is dropped.
void ForgetCompressed(Picture* picture);
// Its pixels at width x height: those decoded ahead, else decoded now. Empty on failure.
PixelBuffer CompressedPixels(Picture* picture, int width, int height);
// After it is drawn: its pixmap is kept among the few most recent.
void DrawnCompressed(Picture* picture, int width, int height);
// A drawing reached the window: when its last picture is a frame the show just came to, the
// frames after it are queued for decoding.
void DrawingShown();

}  // namespace platform::x11
