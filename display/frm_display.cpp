// The display window's lifecycle and input: Load, Unload, and the key, click and mouse
// handlers that end a full-screen show through the exit guard.
#include "display/author_show.h"
#include "display/display_state.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "settings/settings_store.h"
#include "startup/exit_guard.h"
#include "common/display_pointer.h"
#include "common/run_state.h"

namespace {

// How far the pointer may drift from its reference point, on either axis, before the show
// takes it as a deliberate movement: a desk's vibration must not end a show.
constexpr float kMoveThresholdPixels = 5;

// Ends the show when the exit guard agrees.
void AskToEnd() {
    if (VerifyExit(platform::DisplayWindowHandle()) != 0) platform::UnloadDisplayWindow();
}

}  // namespace

void frmDisplay_Load() {
    frmDisplay.Table.ReleaseAll();
    frmDisplay = DisplayState{};
    ReadSettings(frmDisplay.Settings);
    if (RunMode == RunModeValue::Preview) {
        platform::SetDisplayCaption("Preview");
    } else {
        platform::SetDisplayCaption(kApplicationTitle);
        SetSaverStopped(false);
    }
    // An unreadable Speed leaves the interval unset, and the timer then never ticks.
    if (frmDisplay.Settings.Speed > 0)
        frmDisplay.Surface.SetTimerInterval(
            static_cast<std::uint32_t>(TickMilliseconds(frmDisplay.Settings.Speed)));
    platform::SeedRandomFromClock();
}

void frmDisplay_Unload() {
    frmDisplay.Surface.SetTimerEnabled(false);
    StopAuthorShow();
    frmDisplay.Table.ReleaseAll();
    SetPointerShown(true);
    SetSaverStopped(true);
}

void frmDisplay_KeyDown() { frmDisplay_Click(); }

void frmDisplay_Click() {
    if (RunMode == RunModeValue::Saver) AskToEnd();
}

void frmDisplay_DblClick() { frmDisplay_Click(); }

// Small movements leave the reference point in place, so they add up until the pointer is
// more than the threshold from it on either axis. (0, 0) means no reference point yet.
void frmDisplay_MouseMove(float x, float y) {
    float& lastX = frmDisplay.LastMouseX;
    float& lastY = frmDisplay.LastMouseY;
    if (lastX == 0 && lastY == 0) {
        lastX = x;
        lastY = y;
    }
    if (RunMode == RunModeValue::Saver) {
        const float dx = x - lastX, dy = y - lastY;
        if (!(dx > kMoveThresholdPixels || dx < -kMoveThresholdPixels ||
              dy > kMoveThresholdPixels || dy < -kMoveThresholdPixels))
            return;
        AskToEnd();
    } else if (RunMode != RunModeValue::Verifying) {
        return;
    }
    lastX = x;
    lastY = y;
}
