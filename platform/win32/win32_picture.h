// A decoded frame as the Win32 back end keeps it: a bitmap ready for block copies, with its
// pixel size and the size the picture reports in HIMETRIC.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/platform.h"

struct IPicture;

struct platform::Picture {
    IPicture* source = nullptr;  // owns `bitmap`
    HBITMAP bitmap = nullptr;
    int width = 0;               // pixels
    int height = 0;
    std::int32_t himetricWidth = 0;
    std::int32_t himetricHeight = 0;
};
