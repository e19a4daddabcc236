// What the core decides about the display window's surface, held here once: where the credit
// line lblIcon is and whether it shows, the size P is composed at, and the timer tmrDisplay.
// The back end only carries each decision out (platform/platform.h) and keeps none of it.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct DisplaySurface {
    bool LabelShown = false;
    platform::LabelBox Label;
    int BufferWidth = 0;  // P's size as the last successful SetBufferSize left it
    int BufferHeight = 0;
    std::uint32_t TimerInterval = 0;  // 0: never set, and the timer then never ticks
    bool TimerEnabled = false;

    // The credit line in the bottom right corner of a client area of this size, 10 pixels in
    // from both edges, at the window's dots per inch; shown from now on.
    void ShowLabelInCorner(float clientWidth, float clientHeight, int dpi);
    // Draws the shown label again, only inside a rectangle of the window that was just drawn
    // fresh: the text is smoothed and transparent, so drawing it over itself would thicken it.
    void RepaintLabelWithin(int x, int y, int width, int height) const;
    // Draws the shown label whole, on a window that has just been drawn again from black.
    void PaintLabel() const;

    bool SetBufferSize(int width, int height);
    void ClearBuffer() const;
    void CopyBufferToWindow(int x, int y) const;

    // The interval is taken when the timer is next enabled.
    void SetTimerInterval(std::uint32_t milliseconds);
    void SetTimerEnabled(bool enabled);
};
