// The screen's dots per inch along one axis (LOGPIXELSX or LOGPIXELSY); 96 when unknown.
#pragma once

#include <windows.h>

int ScreenDpi(int axis);

// The dots per inch of the monitor that a window is on, as the system scales it for this
// program; the screen's when the system cannot tell them apart (before Windows 10).
int WindowDpi(HWND window);
