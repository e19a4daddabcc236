// The author's show: what the display window does instead of the viewer's bouncing and
// back-and-forth when the saver (or the program's options) fixes some of the show.
#pragma once

#include <cstdint>

#include "platform/events.h"

// Run by the layout once the frames are loaded and the viewer's geometry is set: takes the
// choices in force and, when any is the author's, makes the show the author's.
void StartAuthorShow();
// The author's tick, in place of the viewer's.
void AuthorShowTick();
// Draws the author's show as it stands now, whole.
void DrawAuthorShow();
void StopAuthorShow();
FrameBox AuthorLargestBox(std::int32_t frame);
