// Everything the display window holds, in one record: its own state, the covers over the
// other monitors and its drawing surfaces. The record is made fresh each time the window
// loads, handed to the window as it is created and reached from its handle from then on, so
// no part of one show's window outlives it into the next.
#pragma once

#include <windows.h>

#include "platform/platform.h"

// A click ends the show on its release: ended on the press, the window would be gone before
// the release, which would then reach whatever window lies below (a right button's release
// opens that window's context menu there). The press takes the mouse capture, so its release
// comes back to the display window wherever the pointer is.
enum class Press { None, Single, Double };

// The window itself: its DC, the size it was laid out at, its pointer, a pending click and the
// credit line's font. Where the label goes and whether it shows, the core holds.
struct DisplayWindowState {
    HDC windowDC = nullptr;  // the class keeps its own DC, so this stays valid
    bool unloading = false;
    int laidOutWidth = -1;
    int laidOutHeight = -1;
    // The shape WM_SETCURSOR sets again each time the pointer moves over the window.
    platform::Pointer displayPointer = platform::Pointer::Default;
    Press pendingPress = Press::None;
    HFONT labelFont = nullptr;
    int dpi = 96;  // the window's, which its label font is made at (WM_DPICHANGED tells it)
};

// The black windows over every monitor but the primary one (monitor_covers.cpp).
struct MonitorCovers {
    static constexpr int kMost = 32;
    HWND windows[kMost] = {};
    int count = 0;
    int placed = 0;   // covers placed so far by the walk over the monitors
    UINT layout = 0;  // a fingerprint of the monitors' places and sizes when they were covered
};

// The drawing surfaces (composition.cpp).
struct Composition {
    HDC windowDC = nullptr;
    // P: a memory DC over a bitmap that only grows, so ticks allocate nothing once it is
    // large enough.
    HDC bufferDC = nullptr;
    HBITMAP bufferBitmap = nullptr;
    int capacityW = 0, capacityH = 0;
    int width = 0, height = 0;  // the size the core asked for: P's part that is drawn and shown
    HDC pictureDC = nullptr;    // selects a frame's bitmap for copying
    // A frame's part on P, drawn there for a blend, and a black pixel for darkening; only
    // grows, like P.
    HDC scratchDC = nullptr;
    HBITMAP scratchBitmap = nullptr;
    int scratchW = 0, scratchH = 0;
};

// The whole record, which one assignment makes fresh.
struct DisplayWindowRecord {
    DisplayWindowState window;
    MonitorCovers covers;
    Composition composition;
};

// The record of a display window, which it is given at WM_NCCREATE; null before then.
DisplayWindowRecord* RecordOf(HWND displayWindow);

// The record of the display window that is loaded now, reached from its handle; null before
// it loads and once it is gone.
DisplayWindowRecord* LoadedDisplayRecord();
