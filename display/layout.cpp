// The layout: the display window's Resize handler. Reloads the frames, sizes every frame
// from frame 1, picks the start position and the step per tick, places the credit line,
// hides the cursor, starts the timer and draws the first frame.
#include "display/author_show.h"
#include "display/display_state.h"
#include "display/unit_conversions.h"
#include "platform/events.h"
#include "payload/load_frames.h"
#include "platform/platform.h"
#include "common/display_pointer.h"
#include "common/number_rules.h"
#include "common/run_state.h"

namespace {

// Frame 1 measured along one axis: its pixel size on the screen, scaled by the ratio of the
// client area to the screen, so a preview shrinks it and a full-screen window keeps it. The
// picture's size goes through HIMETRIC and the screen's through twips at the screen's dots per
// inch, as the system's picture and screen report them, fractions of a pixel included.
void Measure(int picturePixels, int screenPixels, int dpi, std::int32_t client,
             std::int32_t& size) {
    const float pixels = HimetricToPixels(PixelsToHimetric(picturePixels, dpi), dpi);
    const float twipsPerPixel = TwipsPerPixel(dpi);
    const float screenTwips = static_cast<float>(screenPixels) * twipsPerPixel;
    (void)RoundToInt32(double(pixels) / (double(screenTwips) / double(twipsPerPixel)) * client,
                       size);
}

// A value scaled by the ratio num / den, quotient first, as both stretch steps do.
void Rescale(std::int32_t& value, std::int32_t num, std::int32_t den, std::int32_t by) {
    (void)RoundToInt32(double(num) / den * by, value);
}

}  // namespace

void frmDisplay_Resize() {
    DisplayGeometry& g = frmDisplay.Geometry;
    const SaverSettings& s = frmDisplay.Settings;

    // The error exit has already unloaded the window: nothing is left to lay out.
    if (!LoadFrames(frmDisplay.Table)) return;
    g.CurrentFrame = 1;
    g.ShownTicks = 0;
    g.DrawnFrame = 0;
    const float clientW = platform::DisplayClientWidth();
    const float clientH = platform::DisplayClientHeight();
    (void)RoundToInt32(clientW, g.ClientW);
    (void)RoundToInt32(clientH, g.ClientH);

    // Without frame 1 there is nothing to measure; a zero size keeps the window black. A
    // FrameCount past 1024 leaves an earlier load's pictures in place: they are not frames.
    g.FrameW = g.FrameH = 0;
    const FrameTable& table = frmDisplay.Table;
    if (const platform::Picture* first =
            table.FrameCount <= FrameTable::kMaxFrames ? table.At(1) : nullptr) {
        const int dpi = platform::ScreenDotsPerInch();
        Measure(platform::PictureWidth(first), platform::ScreenWidthPixels(), dpi, g.ClientW,
                g.FrameW);
        Measure(platform::PictureHeight(first), platform::ScreenHeightPixels(), dpi, g.ClientH,
                g.FrameH);
    }

    // Fill the height keeping the proportions, then fit the width. A zero size would divide
    // by zero, so it stays as measured.
    if (s.Stretch && g.FrameW != 0 && g.FrameH != 0) {
        if (g.FrameH < g.ClientH) {
            Rescale(g.FrameW, g.FrameW, g.FrameH, g.ClientH);
            g.FrameH = g.ClientH;
        }
        if (g.FrameW > g.ClientW) {
            Rescale(g.FrameH, g.FrameH, g.FrameW, g.ClientW);
            g.FrameW = g.ClientW;
        }
    }

    const double roomX = double(g.ClientW) - g.FrameW;
    const double roomY = double(g.ClientH) - g.FrameH;
    if (s.Moving) {
        (void)RoundToInt16(roomX * platform::NextRandom(), g.PosX);
        (void)RoundToInt16(roomY * platform::NextRandom(), g.PosY);
    } else {
        (void)RoundToInt16(roomX / 2, g.PosX);
        (void)RoundToInt16(roomY / 2, g.PosY);
    }
    g.PrevX = g.PosX;
    g.PrevY = g.PosY;

    const bool preview = RunMode == RunModeValue::Preview;
    std::int16_t step = 3;  // Speed 101 and above
    if (preview || (s.Speed >= 1 && s.Speed <= 20))
        step = 1;
    else if (s.Speed >= 21 && s.Speed <= 100)
        step = 2;
    g.StepX = g.StepY = step;

    StartAuthorShow();

    if (!preview) {
        if (table.HideCredit == 0)
            frmDisplay.Surface.ShowLabelInCorner(clientW, clientH, platform::DisplayDotsPerInch());
        SetPointerShown(false);
    }
    frmDisplay.Surface.SetTimerEnabled(true);
    // The first frame shows at once, not one interval later (five seconds at Speed 1); the
    // ticks that follow keep their pace.
    tmrDisplay_Timer();
}

ShowPlacement frmDisplay_Placement() {
    const DisplayGeometry& g = frmDisplay.Geometry;
    return {
        g.ClientW, g.ClientH, g.FrameW, g.FrameH, g.PosX, g.PosY, frmDisplay.Settings.Moving != 0};
}

FrameBox frmDisplay_LargestBox(std::int32_t frame) {
    if (frmDisplay.Show.Active) return AuthorLargestBox(frame);
    const DisplayGeometry& g = frmDisplay.Geometry;
    if (!frmDisplay.Table.At(frame)) return {0, 0, 0, 0};
    return {g.PosX, g.PosY, g.FrameW, g.FrameH};
}
