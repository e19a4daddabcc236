// Module-level state of the display window frmDisplay: its settings copy, its frames, the
// geometry and animation values that the layout sets and the tick advances, and its surface.
#pragma once

#include <cstdint>

#include "payload/frame_table.h"
#include "common/saver_settings.h"
#include "display/display_surface.h"
#include "display/show_plan.h"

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

// The author's show as the layout set it up and the ticks advance it: the choices in force,
// a shuffled pass, and the frame fading out while the current one fades in. Times are the
// platform's milliseconds.
struct ShowTimeline {
    bool Active = false;  // some choice is the author's; otherwise the viewer's show runs
    ShowChoices Choices;
    std::int16_t Order[FrameTable::kMaxFrames] = {};  // the shuffled pass
    std::int32_t OrderPos = 0;
    std::int32_t PrevFrame = 0;  // fading out under the frame drawn; 0 when no fade runs
    std::uint32_t FrameStart = 0, FrameSpan = 0;  // the drawn frame's start and its motion's length
    std::uint32_t PrevStart = 0, PrevSpan = 0;
    std::uint32_t FadeMs = 0;
    show::Pan Pan, PrevPan;
    std::uint32_t SmoothMs = 0;  // tmrSmooth's interval
    bool SmoothRunning = false;
};

struct DisplayState {
    SaverSettings Settings;
    FrameTable Table;
    DisplayGeometry Geometry;
    DisplaySurface Surface;
    ShowTimeline Show;
    float LastMouseX = 0;  // the mouse handler's reference point; (0, 0) means none yet
    float LastMouseY = 0;
};

// The display window's state, owned by the display window and made fresh when it loads.
extern DisplayState frmDisplay;
