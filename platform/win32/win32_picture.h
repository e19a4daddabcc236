// A decoded frame as the Win32 back end keeps it: a top-down 32-bit DIB section ready for
// block copies, with its pixel size.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/platform.h"

struct platform::Picture {
    HBITMAP bitmap = nullptr;  // owned
    int width = 0;             // pixels
    int height = 0;
    // The picture scaled to the size it is drawn at, made on its first draw at that size,
    // so a stretched show scales each frame once instead of on every tick.
    HBITMAP scaled = nullptr;
    int scaledWidth = 0;
    int scaledHeight = 0;
    RECT lastBox = {};  // where it was drawn last, in the target's pixels; empty before then
};

// Draws the whole picture into `area` of `target`, scaled with halftoning (or the stretch mode
// given), through `scratch`, a memory DC that holds the picture's bitmap for the copy.
void StretchPicture(HDC target, const RECT& area, HDC scratch, const platform::Picture* picture,
                    int mode = HALFTONE);
