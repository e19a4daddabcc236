// The author's show's drawing on X11 (show_drawing.cpp): pictures kept at one size each and
// scaled, blended and darkened by the server.
#pragma once

#include <cstdint>

#include "common/show_choices.h"
#include "platform/x11/picture.h"

namespace platform::x11 {

// The size a picture stays in the server at in the author's show: its own, or its largest
// drawn box where that is smaller (a larger box is scaled by the server as it draws).
void ShowPictureSize(const Picture* picture, int& width, int& height);
// Draws the picture into its box on P (what lies outside P cut) at opacity alpha / 255.
void PaintInShow(const Picture* picture, int x, int y, int width, int height, std::uint8_t alpha);
// The picture's pixmap at width x height, sent to the server on its first use at that size
// (pictures.cpp); 0 when it cannot be made.
Pixmap PicturePixmap(const Picture* picture, int width, int height);
// The choices a server without Render cannot draw at the show's pace are turned to ones it can.
void FitChoicesToServer(ShowChoices& choices);

}  // namespace platform::x11
