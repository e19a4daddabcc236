/*
 * Stands in for the settings dialog's controls and shell calls, keeping every control's value in
 * fake.dialog. Setting a value from code raises the control's event only when the value changes.
 * The User functions act as a person would: they always change the value first and then raise the
 * event. ShowConfigDialogModal puts the controls back to their design values before frmConfig_Load
 * runs, so anything Load sets from there raises events just as in a fresh dialog.
 */
#include <algorithm>

#include "common/saver_settings.h"
#include "platform/events.h"
#include "tests/fake/fake_platform.h"

namespace {

// Any box other than Moving or Stretch resolves to the Reverse value, and callers write through
// the returned reference.
int& BoxValue(platform::CheckBox box) {
    switch (box) {
        case platform::CheckBox::Moving: return fake.dialog.checkMoving;
        case platform::CheckBox::Stretch: return fake.dialog.checkStretch;
        case platform::CheckBox::Reverse: break;
    }
    return fake.dialog.checkReverse;
}

void RaiseClick(platform::CheckBox box) {
    switch (box) {
        case platform::CheckBox::Moving: chkMoving_Click(); break;
        case platform::CheckBox::Stretch: chkStretch_Click(); break;
        case platform::CheckBox::Reverse: chkReverse_Click(); break;
    }
}

}  // namespace

void UserTogglesCheckBox(platform::CheckBox box) {
    int& value = BoxValue(box);
    // A toggle turns 0 into 1 and any other value into 0.
    value = value ? 0 : 1;
    RaiseClick(box);
}

void UserMovesScrollBar(int value) {
    // Unlike SetSpeedScrollValue, this does no clamping, so a test can put the bar anywhere;
    // moving it to its current value raises no Change.
    if (fake.dialog.scrollValue == value) return;
    fake.dialog.scrollValue = value;
    scrSpeed_Change();
}

namespace platform {

// Each showing is a freshly created dialog: controls at their design values, then Load.
void ShowConfigDialogModal() {
    fake.dialog.checkMoving = fake.dialog.checkStretch = fake.dialog.checkReverse = 0;
    fake.dialog.scrollValue = 1;
    fake.dialog.loaded = true;
    fake.dialog.unloaded = false;
    frmConfig_Load();
}
void UnloadConfigDialog() { fake.dialog.unloaded = true; }
WindowHandle ConfigWindowHandle() { return fake.dialog.handle; }

void SetCheckBoxValue(CheckBox box, int value) {
    int& current = BoxValue(box);
    if (current == value) return;
    current = value;
    RaiseClick(box);
}
int CheckBoxValue(CheckBox box) { return BoxValue(box); }

// The scroll bar keeps its value within its range, as the real one does.
void SetSpeedScrollValue(int value) {
    // A value beyond either end lands on that end, and when that end is already the current value
    // no Change event follows.
    value = std::clamp(value, int{kSlowestSpeed}, int{kFastestSpeed});
    if (fake.dialog.scrollValue == value) return;
    fake.dialog.scrollValue = value;
    scrSpeed_Change();
}
int SpeedScrollValue() { return fake.dialog.scrollValue; }

bool LoadBannerHandCursor() {
    // The loaded flag copies the availability, so it stays false both before any call and when the
    // cursor is unavailable.
    fake.dialog.handCursorLoaded = fake.dialog.handCursorAvailable;
    return fake.dialog.handCursorAvailable;
}
void SetBannerPointer(Pointer pointer) { fake.dialog.bannerPointer = pointer; }
void ShellOpen(WindowHandle owner, const char* address) {
    fake.dialog.shellOpens.push_back(address);
    fake.dialog.shellOwners.push_back(owner);
    // The screen pointer at the moment of the call is kept, so tests can check which pointer
    // showed while the address was being opened.
    fake.dialog.pointerDuringShell.push_back(fake.window.screenPointer);
}

}  // namespace platform
