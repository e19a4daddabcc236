#include "platform/win32/screen_pointer.h"

namespace {

platform::Pointer ScreenPointer = platform::Pointer::Default;

// Lets the window under the pointer choose its cursor again, when it is one of this thread's.
void RefreshPointer() {
    POINT at;
    HWND under = GetCursorPos(&at) ? WindowFromPoint(at) : nullptr;
    if (!under || GetWindowThreadProcessId(under, nullptr) != GetCurrentThreadId()) return;
    LRESULT hit = SendMessageW(under, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y));
    SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under),
                 MAKELPARAM(hit, WM_MOUSEMOVE));
}

}  // namespace

HCURSOR CursorFor(platform::Pointer pointer) {
    return LoadCursorW(nullptr, pointer == platform::Pointer::Hourglass ? IDC_WAIT : IDC_ARROW);
}

bool ShowScreenPointer() {
    if (ScreenPointer == platform::Pointer::Default) return false;
    SetCursor(CursorFor(ScreenPointer));
    return true;
}

namespace platform {

void SetScreenPointer(Pointer pointer) {
    ScreenPointer = pointer;
    RefreshPointer();
}

}  // namespace platform
