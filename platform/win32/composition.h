// The display window's drawing surfaces: P, the hidden composition buffer, and the painter
// that copies a frame to a DC, scaling it once and keeping the scaled copy while a memory
// budget allows. The surfaces are the `composition` of the display window's record; the
// platform's buffer functions reach them from the loaded window's handle.
#pragma once

#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/display_window_state.h"

// Releases every surface and binds what is left to no window.
void ReleaseComposition(Composition& surfaces);

// Draws the picture scaled into the box.
void PaintPicture(HDC target, Composition& surfaces, const platform::Picture* picture, int x, int y,
                  int w, int h);

// Frees the picture's scaled copy and takes its bytes off the budget's account.
void ReleaseScaledCopy(platform::Picture* picture);
