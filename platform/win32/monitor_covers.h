// Black, topmost windows over every monitor but the primary one. The show plays on the
// primary monitor; these hide the rest of the desktop for as long as the show runs.
#pragma once

#include <windows.h>

// Covers every monitor but the primary one as the monitors are now, moving the covers
// already there and adding or taking away the difference. The covers are owned by the
// display window, so they go with it, and they pass their input on to it in its own
// coordinates: a movement from one monitor to another is one movement, as over one window.
// The covers are kept in the display window's record.
void CoverOtherMonitors(HWND display);

// Takes every cover of the display window away.
void RemoveCovers(HWND display);

// Whether any monitor has come, gone, moved or changed resolution since the covers were
// last made. The system says so with WM_DISPLAYCHANGE, but not every system does (Wine
// does not), so the show also asks.
bool MonitorsChanged(HWND display);
