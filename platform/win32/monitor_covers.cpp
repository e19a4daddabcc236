#include "platform/win32/monitor_covers.h"

namespace {

constexpr wchar_t kCoverClass[] = L"LumenweaveCover";
constexpr int kMostCovers = 32;

struct MonitorCovers {
    HWND windows[kMostCovers];
    int count;
    int placed;   // covers placed so far by the walk over the monitors
    UINT layout;  // a fingerprint of the monitors' places and sizes when they were covered
};

MonitorCovers Covers;

bool IsInput(UINT message) {
    return message == WM_SETCURSOR || (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

LRESULT CALLBACK CoverProc(HWND cover, UINT message, WPARAM wParam, LPARAM lParam) {
    // The display window keeps the keyboard whichever monitor is clicked.
    if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    HWND display = GetWindow(cover, GW_OWNER);
    if (!display || !IsInput(message)) return DefWindowProcW(cover, message, wParam, lParam);
    if (message == WM_SETCURSOR) {
        wParam = reinterpret_cast<WPARAM>(display);
    } else if (message >= WM_MOUSEFIRST) {
        POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        MapWindowPoints(cover, display, &at, 1);
        lParam = MAKELPARAM(at.x, at.y);
    }
    return SendMessageW(display, message, wParam, lParam);
}

// Covers are moved rather than made anew when the monitors change: making and destroying
// windows is slow on some systems (under Wine, with no window manager, each takes a second),
// and a cover that went and came back would let the desktop show in between.
BOOL CALLBACK CoverMonitor(HMONITOR, HDC, LPRECT area, LPARAM display) {
    // Only the primary monitor has its top left corner at the origin of the screen.
    if ((area->left == 0 && area->top == 0) || Covers.placed == kMostCovers) return TRUE;
    const int width = area->right - area->left, height = area->bottom - area->top;
    HWND& cover = Covers.windows[Covers.placed];
    if (Covers.placed < Covers.count) {
        SetWindowPos(cover, HWND_TOPMOST, area->left, area->top, width, height, SWP_NOACTIVATE);
    } else {
        cover =
            CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kCoverClass, L"", WS_POPUP,
                            area->left, area->top, width, height, reinterpret_cast<HWND>(display),
                            nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!cover) return TRUE;
        ShowWindow(cover, SW_SHOWNA);
        ++Covers.count;
    }
    ++Covers.placed;
    return TRUE;
}

BOOL CALLBACK AddToLayout(HMONITOR, HDC, LPRECT area, LPARAM layout) {
    UINT& fingerprint = *reinterpret_cast<UINT*>(layout);
    const LONG edges[] = {area->left, area->top, area->right, area->bottom};
    for (LONG edge : edges) fingerprint = fingerprint * 31 + static_cast<UINT>(edge);
    return TRUE;
}

UINT MonitorLayout() {
    UINT fingerprint = 17;
    EnumDisplayMonitors(nullptr, nullptr, AddToLayout, reinterpret_cast<LPARAM>(&fingerprint));
    return fingerprint;
}

}  // namespace

bool MonitorsChanged() { return MonitorLayout() != Covers.layout; }

void RemoveCovers() {
    while (Covers.count) DestroyWindow(Covers.windows[--Covers.count]);
}

void CoverOtherMonitors(HWND display) {
    WNDCLASSW coverClass = {};
    coverClass.lpfnWndProc = CoverProc;
    coverClass.hInstance = GetModuleHandleW(nullptr);
    coverClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    coverClass.lpszClassName = kCoverClass;
    RegisterClassW(&coverClass);  // fails harmlessly once the class is there

    Covers.layout = MonitorLayout();
    Covers.placed = 0;
    EnumDisplayMonitors(nullptr, nullptr, CoverMonitor, reinterpret_cast<LPARAM>(display));
    while (Covers.count > Covers.placed) DestroyWindow(Covers.windows[--Covers.count]);
}
