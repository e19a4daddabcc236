// Fake settings dialog controls and shell.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

struct FakeDialog {
    bool loaded = false;
    bool unloaded = false;
    int checkMoving = 0;
    int checkStretch = 0;
    int checkReverse = 0;
    int scrollValue = 1;
    bool handCursorAvailable = true;
    bool handCursorLoaded = false;
    platform::Pointer bannerPointer = platform::Pointer::Default;
    std::vector<std::string> shellOpens;
    std::vector<platform::WindowHandle> shellOwners;
    std::vector<platform::Pointer> pointerDuringShell;
    platform::WindowHandle handle = 0x5151;
};

// What the user does to the controls, as the real controls do it: the control changes its
// own value first and then raises its event.
void UserTogglesCheckBox(platform::CheckBox box);
void UserMovesScrollBar(int value);
