// Module-level state of the display window frmDisplay: its settings copy, its frames, the
// geometry and animation values that the layout sets and the tick advances, and its surface.
#pragma once

#include <cstdint>

#include "payload/frame_table.h"
#include "common/saver_settings.h"
#include "display/display_surface.h"

struct DisplayGeometry {
    std::int32_t ClientW = 0;
    std::int32_t ClientH = 0;
    std::int32_t FrameW = 0;
    std::int32_t FrameH = 0;
    std::int32_t CurrentFrame = 0;
    std::int16_t PosX = 0;
    std::int16_t PosY = 0;
    std::int16_t PrevX = 0;
    std::int16_t PrevY = 0;
    std::int16_t StepX = 0;
    std::int16_t StepY = 0;
    std::int16_t Direction = 0;
    std::int16_t HoldCount = 0;
    std::int32_t ShownTicks = 0;  // ticks the current frame has had of its duration
    std::int32_t DrawnFrame = 0;  // the frame the last tick drew, at PrevX, PrevY; 0: none
};

struct DisplayState {
    SaverSettings Settings;
    FrameTable Table;
    DisplayGeometry Geometry;
    DisplaySurface Surface;
    float LastMouseX = 0;  // the mouse handler's reference point; (0, 0) means none yet
    float LastMouseY = 0;
};

// The display window's state, owned by the display window and made fresh when it loads.
extern DisplayState frmDisplay;
