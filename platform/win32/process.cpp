// The command line, messages, random numbers and the start-up's system calls.
#include <windows.h>

#include "common/product_info.h"
#include "common/random_sequence.h"
#include "platform/platform.h"

namespace platform {

std::string_view CommandLineText() {
    const char* line = GetCommandLineA();
    // Skip the program's path, quoted (it may contain blanks) or not.
    if (*line == '"') {
        ++line;
        while (*line && *line != '"') ++line;
        if (*line == '"') ++line;
    } else {
        while (*line && *line != ' ' && *line != '\t') ++line;
    }
    return line;
}

void Beep() { MessageBeep(MB_OK); }

[[noreturn]] void FailAndExit(WindowHandle owner, const char* text, int exitCode) {
    MessageBoxA(reinterpret_cast<HWND>(owner), text, kProductName,
                MB_OK | MB_ICONERROR | MB_TOPMOST);
    ExitProcess(static_cast<UINT>(exitCode));
}

namespace {
RandomSequence Random;
}

void SeedRandomFromClock() {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    Random.Seed(static_cast<std::uint32_t>(counter.LowPart ^ GetTickCount()));
}

float NextRandom() { return Random.Next(); }

bool IsWindow(WindowHandle window) { return ::IsWindow(reinterpret_cast<HWND>(window)); }

bool MakeChildWindowOf(WindowHandle window, WindowHandle host) {
    HWND child = reinterpret_cast<HWND>(window);
    // A child cannot also be a pop-up; the system would treat the pair inconsistently.
    LONG style = (GetWindowLongW(child, GWL_STYLE) | WS_CHILD) & ~static_cast<LONG>(WS_POPUP);
    SetLastError(0);
    if (SetWindowLongW(child, GWL_STYLE, style) == 0 && GetLastError() != 0) return false;
    return SetParent(child, reinterpret_cast<HWND>(host)) != nullptr;
}

WindowHandle ForegroundWindow() { return reinterpret_cast<WindowHandle>(GetForegroundWindow()); }

}  // namespace platform
