// Dots per inch: the screen's, a window's, and the lookup of the newer user32 functions
// that say them.
#pragma once

#include <windows.h>

// The screen's dots per inch, the same along both axes; 96 when unknown.
int ScreenDpi();

// A function of user32 that older systems lack, looked up when needed; null where absent.
void* User32Function(const char* name);

// The dots per inch of the monitor that a window is on, as the system scales it for this
// program; the screen's when the system cannot tell them apart (before Windows 10).
int WindowDpi(HWND window);
