// The settings dialog under the real dialog manager, driven from a thread timer while its
// modal loop runs.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

const char* const kSettingsKey = "Software\\Lumenweave ScreenSaver";

HWND ConfigDialog() { return reinterpret_cast<HWND>(platform::ConfigWindowHandle()); }

// A top-level dialog of this thread with that caption, such as a message box.
HWND ThreadDialogTitled(const wchar_t* title) {
    for (HWND window = nullptr; (window = FindWindowExW(nullptr, window, L"#32770", title));) {
        if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) return window;
    }
    return nullptr;
}

// ---- A failed save ------------------------------------------------------------------------
constexpr int kMessageIsModal = 42;
constexpr int kMessageIsNotModal = 43;

// Presses OK until the failed save's message shows, then ends the process with what it saw:
// the message must be owned by the dialog, and the dialog disabled behind it.
void CALLBACK PressOkUntilTheMessageShows(HWND, UINT, UINT_PTR, DWORD) {
    HWND message = ThreadDialogTitled(L"Lumenweave ScreenSaver");
    if (!message) {
        PostMessageW(ConfigDialog(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return;
    }
    bool modal = GetWindow(message, GW_OWNER) == ConfigDialog() && !IsWindowEnabled(ConfigDialog());
    ExitProcess(modal ? kMessageIsModal : kMessageIsNotModal);
}

// The options' key is volatile, so the save cannot create its stable "Options" below it.
void FailSavesAndRunTheDialog() {
    RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, REG_OPTION_VOLATILE,
                        KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        ExitProcess(1);
    RegCloseKey(key);
    SetTimer(nullptr, 0, 100, PressOkUntilTheMessageShows);
    platform::ShowConfigDialogModal();
    ExitProcess(2);  // the dialog closed although its save failed
}

TEST(ConfigDialogDeathTest, FailedSaveMessageIsModalToTheDialog) {
    EXPECT_EXIT(FailSavesAndRunTheDialog(), ::testing::ExitedWithCode(kMessageIsModal), "");
    RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
}

}  // namespace
