/*
 * Finds the dots per inch of the screen or of a window, and falls back to 96 when neither can be
 * read.
 */
#include "platform/win32/screen_dpi.h"

#include <windows.h>

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

void* User32Function(const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name));
}

int WindowDpi(HWND window) {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    // Looked up at run time because older user32 lacks this function; a zero answer falls back
    // too.
    auto getDpi = reinterpret_cast<GetDpiForWindowFunction>(User32Function("GetDpiForWindow"));
    const int dpi = getDpi ? static_cast<int>(getDpi(window)) : 0;
    return dpi > 0 ? dpi : ScreenDpi();
}
