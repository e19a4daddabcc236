// The screen-wide pointer: the hourglass while the settings dialog's shell call runs. It shows
// over the player's own windows only, each answering WM_SETCURSOR with it while it is set; a
// preview's host shares the input queue, and its windows keep their own pointers.
#pragma once

#include <windows.h>

#include "platform/platform.h"

HCURSOR CursorFor(platform::Pointer pointer);

// For WM_SETCURSOR: shows the screen-wide pointer and returns true while one is set.
bool ShowScreenPointer();
