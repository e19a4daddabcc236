// The animation: the tick of tmrDisplay. Draws the current frame (moving and bouncing it,
// or in place), then chooses the frame for the next tick, after each frame's duration and
// the rests on the first and the last frame.
#include "display/author_show.h"
#include "display/display_state.h"
#include "display/frame_motion.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "common/number_rules.h"

namespace {

std::int16_t MinInt(std::int16_t a, std::int16_t b) { return a < b ? a : b; }
std::int16_t MaxInt(std::int16_t a, std::int16_t b) { return a > b ? a : b; }

// A sign flip that cannot overflow: -32768 keeps its value, as a skipped step would.
void Turn(std::int16_t& step) { (void)Narrow16(-step, step); }

// The moving frame: the union of where it was and where it goes is composed off screen and
// copied to the window in one block, one pixel wider on every side, so the strip it leaves
// turns black in the same copy that draws it.
void DrawMoving(DisplayGeometry& g, DisplaySurface& surface, const platform::Picture* picture) {
    std::int16_t prevRight = 0, posRight = 0, prevBottom = 0, posBottom = 0;
    (void)CheckedAdd16(g.PrevX, g.FrameW, prevRight);
    (void)CheckedAdd16(g.PosX, g.FrameW, posRight);
    (void)CheckedAdd16(g.PrevY, g.FrameH, prevBottom);
    (void)CheckedAdd16(g.PosY, g.FrameH, posBottom);
    const std::int16_t unionLeft = MinInt(g.PrevX, g.PosX);
    const std::int16_t unionRight = MaxInt(prevRight, posRight);
    const std::int16_t unionTop = MinInt(g.PrevY, g.PosY);
    const std::int16_t unionBottom = MaxInt(prevBottom, posBottom);

    std::int16_t width = 0, height = 0;
    if (Narrow16(unionRight - unionLeft + 2, width) && Narrow16(unionBottom - unionTop + 2, height))
        surface.SetBufferSize(width, height);
    surface.ClearBuffer();
    if (picture)
        platform::PaintPictureOnBuffer(picture, g.PosX - unionLeft + 1, g.PosY - unionTop + 1,
                                       g.FrameW, g.FrameH);
    std::int16_t left = 0, top = 0;
    if (CheckedAdd16(unionLeft, -1, left) && CheckedAdd16(unionTop, -1, top)) {
        surface.CopyBufferToWindow(left, top);
        // The block may have covered part of the credit line: that part, and only that part,
        // is drawn again. The rest still holds its last drawing, which must not be drawn over.
        surface.RepaintLabelWithin(left, top, surface.BufferWidth, surface.BufferHeight);
    }

    g.PrevX = g.PosX;
    g.PrevY = g.PosY;
    MoveAndBounce(g, g.FrameW, g.FrameH);
}

}  // namespace

void MoveAndBounce(DisplayGeometry& g, std::int32_t frameW, std::int32_t frameH) {
    (void)CheckedAdd16(g.PosX, g.StepX, g.PosX);
    (void)CheckedAdd16(g.PosY, g.StepY, g.PosY);

    // Right is strict and bottom is not: a frame landing exactly on the right limit is
    // drawn there twice, on the bottom limit once.
    const std::int32_t limitX = g.ClientW - frameW;
    const std::int32_t limitY = g.ClientH - frameH;
    if (g.PosX > limitX) {
        (void)Narrow16(limitX, g.PosX);
        Turn(g.StepX);
    }
    if (g.PosX < 0) {
        g.PosX = 0;
        Turn(g.StepX);
    }
    if (g.PosY >= limitY) {
        (void)Narrow16(limitY, g.PosY);
        Turn(g.StepY);
    }
    if (g.PosY < 0) {
        g.PosY = 0;
        Turn(g.StepY);
    }
}

void StepSequence(DisplayGeometry& g, std::int32_t count, bool reverse) {
    if (reverse) {
        if (g.CurrentFrame == count) {
            g.Direction = -1;
            g.CurrentFrame = count - 1;
        } else if (g.CurrentFrame == 1) {
            g.Direction = 1;
            g.CurrentFrame = 2;
        } else {
            g.CurrentFrame += g.Direction;
        }
    } else {
        g.CurrentFrame = g.CurrentFrame == count ? 1 : g.CurrentFrame + 1;
    }
    // One frame played back and forth would step to frame 0; a frame table that a failed
    // reload left shorter could leave the index past its end. Frame 1 is always there.
    if (g.CurrentFrame < 1 || g.CurrentFrame > count) g.CurrentFrame = 1;
}

void tmrDisplay_Timer() {
    DisplayGeometry& g = frmDisplay.Geometry;
    const FrameTable& table = frmDisplay.Table;
    const std::int32_t count = table.FrameCount;
    // A load that found no frames leaves nothing to draw or to step through.
    if (count < 1 || count > FrameTable::kMaxFrames) return;
    if (frmDisplay.Show.Active) return AuthorShowTick();

    const platform::Picture* picture = table.At(g.CurrentFrame);
    g.DrawnFrame = g.CurrentFrame;
    if (frmDisplay.Settings.Moving)
        DrawMoving(g, frmDisplay.Surface, picture);
    else if (picture)
        platform::PaintPictureOnWindow(picture, g.PosX, g.PosY, g.FrameW, g.FrameH);

    // A frame stays for its duration; the rest below comes after it, and a rest under way
    // (HoldCount above 0) has had the duration already.
    if (const std::int32_t duration = table.TicksAt(g.CurrentFrame);
        duration > 1 && g.HoldCount == 0) {
        if (++g.ShownTicks < duration) return;
        g.ShownTicks = 0;
    }

    // The first and the last frame rest for HoldTicks extra ticks. At 32767 the count
    // cannot grow, and the rest then lasts as long as HoldTicks allows.
    if (table.HoldTicks > 0 && (g.CurrentFrame == 1 || g.CurrentFrame == count)) {
        (void)CheckedAdd16(g.HoldCount, 1, g.HoldCount);
        if (g.HoldCount <= table.HoldTicks) return;
        g.HoldCount = 0;
    }

    StepSequence(g, count, frmDisplay.Settings.Reverse != 0);
}

void frmDisplay_Paint() {
    if (frmDisplay.Show.Active) return DrawAuthorShow();
    const DisplayGeometry& g = frmDisplay.Geometry;
    const FrameTable& table = frmDisplay.Table;
    // Both kinds of tick leave the place they drew at in PrevX, PrevY.
    const platform::Picture* picture =
        table.FrameCount >= 1 && table.FrameCount <= FrameTable::kMaxFrames ? table.At(g.DrawnFrame)
                                                                            : nullptr;
    if (picture) platform::PaintPictureOnWindow(picture, g.PrevX, g.PrevY, g.FrameW, g.FrameH);
    // The label goes over the frame, with or without one.
    frmDisplay.Surface.PaintLabel();
}
