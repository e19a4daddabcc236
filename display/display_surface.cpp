/*
 * Keeps the surface decisions in the struct and hands each one to the platform back end. Drawing,
 * copying and clearing read the stored label box, buffer size and timer interval.
 */
#include "display/display_surface.h"

#include "common/credit_line.h"
#include "display/unit_conversions.h"

namespace {

constexpr float kLabelMarginPixels = 10;

}  // namespace

void DisplaySurface::ShowLabelInCorner(float clientWidth, float clientHeight, int dpi) {
    const auto width = static_cast<float>(ScaledFrom96(kCreditWidth96, dpi));
    const auto height = static_cast<float>(ScaledFrom96(kCreditHeight96, dpi));
    // The margin is in pixels after the label's size is scaled to the window's dots per inch, so
    // only the label grows with dpi.
    Label = {clientWidth - width - kLabelMarginPixels, clientHeight - height - kLabelMarginPixels,
             width, height};
    LabelShown = true;
    platform::ShowLabel(Label);
}

void DisplaySurface::RepaintLabelWithin(int x, int y, int width, int height) const {
    if (LabelShown) platform::DrawLabel(Label, x, y, width, height);
}

void DisplaySurface::PaintLabel() const {
    if (LabelShown)
        platform::DrawLabel(Label, static_cast<int>(Label.left), static_cast<int>(Label.top),
                            static_cast<int>(Label.width), static_cast<int>(Label.height));
}

bool DisplaySurface::SetBufferSize(int width, int height) {
    // The stored size changes only when the platform accepts it, so clearing and copying keep
    // using the last size that worked.
    if (!platform::SetBufferSize(width, height)) return false;
    BufferWidth = width;
    BufferHeight = height;
    return true;
}

void DisplaySurface::ClearBuffer() const { platform::ClearBuffer(BufferWidth, BufferHeight); }

void DisplaySurface::CopyBufferToWindow(int x, int y) const {
    platform::CopyBufferToWindow(x, y, BufferWidth, BufferHeight);
}

void DisplaySurface::SetTimerInterval(std::uint32_t milliseconds) { TimerInterval = milliseconds; }

void DisplaySurface::SetTimerEnabled(bool enabled) {
    TimerEnabled = enabled;
    // An interval of 0 stops the timer even when enabled, though TimerEnabled still records true.
    if (enabled && TimerInterval > 0)
        platform::StartTimer(TimerInterval);
    else
        platform::StopTimer();
}
