// System services of the exit guard: the pointer's display count, the screen-saver-running
// flag, the password setting and the system's screen-saver password services.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/system_library.h"

namespace platform {

// The system counts showings: at least one step, then on until the count is on the side asked
// for (the pointer shows while it is 0 or more).
void ShowDisplayPointer(PointerState pointer) {
    if (pointer.shown) {
        while (ShowCursor(TRUE) < 0) {}
    } else {
        while (ShowCursor(FALSE) >= 0) {}
    }
}

void SetScreenSaverRunningFlag(std::int32_t flag) {
    UINT scratch = 0;
    SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, static_cast<UINT>(flag), &scratch, 0);
}

RegistryValue4 ReadUserRegistryValue4(const char* subKey, const char* valueName) {
    RegistryValue4 result;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return result;
    // A value longer than four bytes fails for want of room, and counts as not read.
    DWORD size = sizeof result.bytes;
    result.valueRead =
        RegQueryValueExA(key, valueName, nullptr, nullptr, result.bytes, &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return result;
}

bool VerifyScreenSaverPassword(WindowHandle parent, std::int32_t& answer) {
    using VerifyFunction = BOOL(WINAPI*)(HWND);
    HMODULE library = LoadSystemLibrary(L"password.cpl");
    if (!library) return false;
    auto verify = reinterpret_cast<VerifyFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, "VerifyScreenSavePwd")));
    if (verify) answer = verify(reinterpret_cast<HWND>(parent));
    FreeLibrary(library);
    return verify != nullptr;
}

bool ChangeScreenSaverPassword(const char* provider, WindowHandle owner) {
    using ChangeFunction = DWORD(WINAPI*)(LPCSTR, HWND, DWORD, LPVOID);
    HMODULE library = LoadSystemLibrary(L"mpr.dll");
    if (!library) return false;
    auto change = reinterpret_cast<ChangeFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, "PwdChangePasswordA")));
    if (change) change(provider, reinterpret_cast<HWND>(owner), 0, nullptr);
    FreeLibrary(library);
    return change != nullptr;
}

}  // namespace platform
