// The display window's drawing surfaces: P, the hidden composition buffer, and the painter
// that copies a frame to a DC, scaling it once and keeping the scaled copy while a memory
// budget allows.
#pragma once

#include <windows.h>

#include "platform/platform.h"

// Binds the surfaces to the window's DC (the class keeps its own, so it stays valid), or
// releases them all with null.
void BindComposition(HDC windowDC);

void PaintPicture(HDC target, const platform::Picture* picture, int x, int y, int w, int h);

// P's DC, null until it has a size.
HDC BufferDC();

// Frees the picture's scaled copy and takes its bytes off the budget's account.
void ReleaseScaledCopy(platform::Picture* picture);
