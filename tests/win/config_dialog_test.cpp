// The settings dialog under the real dialog manager, driven from a thread timer while its
// modal loop runs.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>

#include "platform/platform.h"
#include "resources/resource_ids.h"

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

// ---- The banner's shell call ----------------------------------------------------------------
// The controls that the pointer can be over, the dialog itself (0) among them.
const int kDialogParts[] = {0,         IDOK,     IDCANCEL,        IDC_MOVING,
                            IDC_SPEED, IDC_SLOW, IDC_SPEED_FRAME, IDC_TITLE};
std::map<int, HCURSOR> CursorsDuringCall;
std::map<int, HCURSOR> CursorsAfterCall;
int ShellCalls;

// What the system shows over a part of the dialog when the pointer moves there.
HCURSOR CursorOver(int id) {
    HWND part = id ? GetDlgItem(ConfigDialog(), id) : ConfigDialog();
    SetCursor(nullptr);
    SendMessageW(part, WM_SETCURSOR, reinterpret_cast<WPARAM>(part),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor();
}

void CALLBACK ClickTheBannerThenCancel(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    HWND banner = GetDlgItem(ConfigDialog(), IDC_TITLE);
    SendMessageW(ConfigDialog(), WM_COMMAND, MAKEWPARAM(IDC_TITLE, STN_CLICKED),
                 reinterpret_cast<LPARAM>(banner));
    for (int id : kDialogParts) CursorsAfterCall[id] = CursorOver(id);
    platform::UnloadConfigDialog();
}

}  // namespace

// The shell service of these tests, in place of the back end's, which returns at once under
// Wine: one that takes long enough for the pointer to move across the whole dialog.
void platform::ShellOpen(WindowHandle owner, const char*) {
    ++ShellCalls;
    EXPECT_EQ(reinterpret_cast<HWND>(owner), ConfigDialog());
    for (int id : kDialogParts) CursorsDuringCall[id] = CursorOver(id);
}

namespace {

const char* Named(HCURSOR cursor) {
    if (cursor == LoadCursorW(nullptr, IDC_WAIT)) return "hourglass";
    if (cursor == LoadCursorW(nullptr, IDC_ARROW)) return "arrow";
    if (cursor == LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDC_BANNER_HAND)))
        return "hand";
    return "another cursor";
}

TEST(ConfigDialog, HourglassShowsOverTheWholeDialogWhileTheShellCallRuns) {
    SetTimer(nullptr, 0, 100, ClickTheBannerThenCancel);
    platform::ShowConfigDialogModal();
    ASSERT_EQ(ShellCalls, 1);
    for (int id : kDialogParts) {
        EXPECT_STREQ(Named(CursorsDuringCall[id]), "hourglass") << "during the call, over " << id;
        EXPECT_STREQ(Named(CursorsAfterCall[id]), id == IDC_TITLE ? "hand" : "arrow")
            << "after it, over " << id;
    }
}

// A window of another thread that shares this thread's input, as a preview's host does: the
// screen-wide pointer leaves its cursor alone while the pointer is over it.
DWORD WINAPI RunHostWindow(void* ready) {
    HWND host = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"host", WS_POPUP | WS_VISIBLE, 0, 0, 200,
                                200, nullptr, nullptr, nullptr, nullptr);
    SetEvent(ready);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    DestroyWindow(host);
    return 0;
}

TEST(ScreenPointer, LeavesTheWindowsOfOtherThreadsAlone) {
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD hostThread = 0;
    HANDLE thread = CreateThread(nullptr, 0, RunHostWindow, ready, 0, &hostThread);
    WaitForSingleObject(ready, 5000);
    ASSERT_TRUE(AttachThreadInput(GetCurrentThreadId(), hostThread, TRUE));
    SetCursorPos(100, 100);
    POINT at;
    GetCursorPos(&at);
    HWND under = WindowFromPoint(at);
    EXPECT_EQ(GetWindowThreadProcessId(under, nullptr), hostThread)
        << "the host is under the pointer";

    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    platform::SetScreenPointer(platform::Pointer::Hourglass);
    EXPECT_STREQ(Named(GetCursor()), "arrow");
    platform::SetScreenPointer(platform::Pointer::Default);

    AttachThreadInput(GetCurrentThreadId(), hostThread, FALSE);
    PostThreadMessageW(hostThread, WM_QUIT, 0, 0);
    WaitForSingleObject(thread, 5000);
    CloseHandle(thread);
    CloseHandle(ready);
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
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, REG_OPTION_VOLATILE, KEY_WRITE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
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
