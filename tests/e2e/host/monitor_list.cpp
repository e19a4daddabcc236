// Prints the monitors as Windows reports them, one line, for the monitor tests to wait until
// Wine has taken in an arrangement made with xrandr:
//   "<count>: <left>,<top> <width>x<height>[*] ..." with * on the primary monitor.
#include <windows.h>

#include <cstdio>

namespace {

BOOL CALLBACK PrintMonitor(HMONITOR monitor, HDC, LPRECT area, LPARAM) {
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    GetMonitorInfoW(monitor, &info);
    std::printf(" %ld,%ld %ldx%ld%s", area->left, area->top, area->right - area->left,
                area->bottom - area->top, info.dwFlags & MONITORINFOF_PRIMARY ? "*" : "");
    return TRUE;
}

}  // namespace

int wmain() {
    std::printf("%d:", GetSystemMetrics(SM_CMONITORS));
    EnumDisplayMonitors(nullptr, nullptr, PrintMonitor, 0);
    std::printf("\n");
    return 0;
}
