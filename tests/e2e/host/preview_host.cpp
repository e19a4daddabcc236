// A stand-in for the Display Properties preview: a 152 x 112 window that starts the player
// with "/p" and its own handle, checks that the player's window becomes its child filling
// its client area without taking the focus, then closes and checks the player ends.
// Usage: preview_host PLAYER.scr   (prints PASS/FAIL lines; exit status 0 when all pass)
#include <windows.h>

#include <cstdio>

namespace {

int Failures = 0;

void Check(bool ok, const char* what) {
    std::printf("%s %s\n", ok ? "PASS" : "FAIL", what);
    if (!ok) ++Failures;
}

void Pump(DWORD milliseconds) {
    DWORD end = GetTickCount() + milliseconds;
    MSG message;
    do {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        if (milliseconds) Sleep(10);
    } while (static_cast<LONG>(end - GetTickCount()) > 0);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"PreviewHost";
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    RegisterClassW(&windowClass);
    // A pop-up without a caption: on a display with no window manager, Wine waits two
    // seconds for a captioned window to be withdrawn when it is destroyed.
    HWND host = CreateWindowW(L"PreviewHost", L"Preview Host", WS_POPUP | WS_VISIBLE, 40, 40, 152,
                              112, nullptr, nullptr, windowClass.hInstance, nullptr);
    SetForegroundWindow(host);
    SetFocus(host);
    Pump(300);

    wchar_t commandLine[1024];
    swprintf(commandLine, 1024, L"\"%ls\" /p %ld", argv[1],
             static_cast<long>(reinterpret_cast<INT_PTR>(host)));
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        Check(false, "the player starts");
        return 1;
    }

    HWND child = nullptr;
    for (int i = 0; i < 200 && !child; ++i) {
        Pump(50);
        child = FindWindowExW(host, nullptr, L"LumenweaveDisplay", nullptr);
    }
    Check(child != nullptr, "the player's window is a child of the host");
    if (child) {
        Pump(500);
        RECT area = {};
        GetClientRect(child, &area);
        std::printf("child client area %ldx%ld\n", area.right, area.bottom);
        Check(area.right == 152 && area.bottom == 112, "the child fills the host's client area");
        Check(GetParent(child) == host, "the child's parent is the host");
        Check(IsWindowVisible(child) != FALSE, "the child is visible");
        wchar_t caption[64] = {};
        GetWindowTextW(child, caption, 64);
        Check(lstrcmpW(caption, L"Preview") == 0, "the child's caption is \"Preview\"");
        Check(GetForegroundWindow() == host, "the host keeps the focus");
    }

    // On a display without a window manager, Wine spends about two seconds inside
    // DestroyWindow waiting for the X window to be withdrawn; the host has only gone once
    // the call returns, so the player's time is counted from there.
    DWORD closing = GetTickCount();
    DestroyWindow(host);
    DWORD closedAt = GetTickCount();
    std::printf("the host's DestroyWindow took %lu ms\n", closedAt - closing);
    // Keep serving messages meanwhile, as a real host does.
    DWORD waited = WAIT_TIMEOUT;
    while (GetTickCount() - closedAt < 2000 && waited != WAIT_OBJECT_0) {
        waited = MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 50, QS_ALLINPUT);
        if (waited == WAIT_OBJECT_0 + 1) Pump(0);
    }
    if (waited == WAIT_OBJECT_0)
        std::printf("player ended %lu ms after the host closed\n", GetTickCount() - closedAt);
    Check(waited == WAIT_OBJECT_0, "closing the host ends the player within two seconds");
    if (waited != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    return Failures == 0 ? 0 : 1;
}
