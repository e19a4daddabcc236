#include "platform/win32/monitor_covers.h"

#include "platform/win32/display_window_state.h"

namespace {

constexpr wchar_t kCoverClass[] = L"LumenweaveCover";

// The covers are part of the display window's record, which owns them.
MonitorCovers& CoversOf(HWND display) { return RecordOf(display)->covers; }

// ---- Message handlers: a cover passes its input on to the display window, which owns it ----

// Every cover is made with the display window as its owner.
HWND Owner(HWND cover) { return GetWindow(cover, GW_OWNER); }

// As if the pointer were over the display window, which sets the show's pointer then.
LRESULT OnSetCursor(HWND cover, LPARAM lParam) {
    HWND display = Owner(cover);
    return SendMessageW(display, WM_SETCURSOR, reinterpret_cast<WPARAM>(display), lParam);
}

LRESULT OnKey(HWND cover, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageW(Owner(cover), message, wParam, lParam);
}

// With its point in the display window's own coordinates.
LRESULT OnMouse(HWND cover, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND display = Owner(cover);
    POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    MapWindowPoints(cover, display, &at, 1);
    return SendMessageW(display, message, wParam, MAKELPARAM(at.x, at.y));
}

LRESULT CALLBACK CoverProc(HWND cover, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;  // the display window keeps the keyboard
        case WM_SETCURSOR: return OnSetCursor(cover, lParam);
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_DEADCHAR:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_SYSCHAR:
        case WM_SYSDEADCHAR:
        case WM_UNICHAR: return OnKey(cover, message, wParam, lParam);
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MBUTTONDBLCLK:
        case WM_MOUSEWHEEL:
        case WM_XBUTTONDOWN:
        case WM_XBUTTONUP:
        case WM_XBUTTONDBLCLK:
        case WM_MOUSEHWHEEL: return OnMouse(cover, message, wParam, lParam);
    }
    return DefWindowProcW(cover, message, wParam, lParam);
}

// Covers are moved rather than made anew when the monitors change: making and destroying
// windows is slow on some systems (under Wine, with no window manager, each takes a second),
// and a cover that went and came back would let the desktop show in between.
BOOL CALLBACK CoverMonitor(HMONITOR, HDC, LPRECT area, LPARAM displayWindow) {
    HWND display = reinterpret_cast<HWND>(displayWindow);
    MonitorCovers& covers = CoversOf(display);
    // Only the primary monitor has its top left corner at the origin of the screen.
    if ((area->left == 0 && area->top == 0) || covers.placed == MonitorCovers::kMost) return TRUE;
    const int width = area->right - area->left, height = area->bottom - area->top;
    HWND& cover = covers.windows[covers.placed];
    if (covers.placed < covers.count) {
        SetWindowPos(cover, HWND_TOPMOST, area->left, area->top, width, height, SWP_NOACTIVATE);
    } else {
        cover = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kCoverClass, L"", WS_POPUP,
                                area->left, area->top, width, height, display, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        if (!cover) return TRUE;
        ShowWindow(cover, SW_SHOWNA);
        ++covers.count;
    }
    ++covers.placed;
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

void RemoveCoversFrom(MonitorCovers& covers, int kept) {
    while (covers.count > kept) DestroyWindow(covers.windows[--covers.count]);
}

}  // namespace

bool MonitorsChanged(HWND display) { return MonitorLayout() != CoversOf(display).layout; }

void RemoveCovers(HWND display) { RemoveCoversFrom(CoversOf(display), 0); }

void CoverOtherMonitors(HWND display) {
    WNDCLASSW coverClass = {};
    coverClass.lpfnWndProc = CoverProc;
    coverClass.hInstance = GetModuleHandleW(nullptr);
    coverClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    coverClass.lpszClassName = kCoverClass;
    RegisterClassW(&coverClass);  // fails harmlessly once the class is there

    MonitorCovers& covers = CoversOf(display);
    covers.layout = MonitorLayout();
    covers.placed = 0;
    EnumDisplayMonitors(nullptr, nullptr, CoverMonitor, reinterpret_cast<LPARAM>(display));
    RemoveCoversFrom(covers, covers.placed);
}
