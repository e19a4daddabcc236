// The settings dialog under the real dialog manager, driven from a thread timer while its
// modal loop runs.
#include <windows.h>

#include <gtest/gtest.h>

#include <iterator>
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

// ---- A change of DPI ------------------------------------------------------------------------
// Wine gives every screen the same DPI, so the move to a screen of another one is told to the
// dialog directly, as the system would: the new DPI and a suggested window rectangle.

// The controls placed straight from the dialog's layout in pixels at 96 dpi (the captions
// "Slow" and "Fast" are fitted to their text instead).
struct Placement {
    int id, left, top, width, height;
};
const Placement kPlacedAt96[] = {
    {IDC_TITLE, 0, 0, 400, 75},     {IDC_EFFECTS_FRAME, 20, 89, 138, 90},
    {IDC_MOVING, 55, 105, 67, 22},  {IDC_REVERSE, 55, 128, 67, 22},
    {IDC_STRETCH, 55, 151, 67, 22}, {IDC_SPEED_FRAME, 169, 89, 210, 90},
    {IDC_SPEED, 181, 137, 184, 17}, {IDOK, 217, 195, 78, 23},
    {IDCANCEL, 300, 195, 78, 23},
};
const int kCaptions[] = {IDC_SLOW, IDC_FAST};

// A part's rectangle in the dialog's client area.
RECT PartRect(int id) {
    RECT box;
    GetWindowRect(GetDlgItem(ConfigDialog(), id), &box);
    MapWindowPoints(nullptr, ConfigDialog(), reinterpret_cast<POINT*>(&box), 2);
    return box;
}

LONG FontHeight(int id) {
    LOGFONTW look = {};
    GetObjectW(reinterpret_cast<HFONT>(SendDlgItemMessageW(ConfigDialog(), id, WM_GETFONT, 0, 0)),
               sizeof look, &look);
    return look.lfHeight;
}

// The size of a caption's text in the caption's own font.
SIZE TextSize(int id) {
    HWND caption = GetDlgItem(ConfigDialog(), id);
    wchar_t text[16];
    int length = GetWindowTextW(caption, text, 16);
    HDC dc = GetDC(caption);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(caption, WM_GETFONT, 0, 0)));
    SIZE size = {};
    GetTextExtentPoint32W(dc, text, length, &size);
    SelectObject(dc, old);
    ReleaseDC(caption, dc);
    return size;
}

// Everything about the dialog's layout that a change of DPI touches.
constexpr size_t kPartCount = std::size(kPlacedAt96) + std::size(kCaptions);
struct DialogLayout {
    RECT parts[kPartCount];
    LONG fontHeights[kPartCount];
    RECT client, window;
};

DialogLayout LayoutNow() {
    DialogLayout layout = {};
    int at = 0;
    for (const Placement& place : kPlacedAt96) {
        layout.fontHeights[at] = FontHeight(place.id);
        layout.parts[at++] = PartRect(place.id);
    }
    for (int id : kCaptions) {
        layout.fontHeights[at] = FontHeight(id);
        layout.parts[at++] = PartRect(id);
    }
    GetClientRect(ConfigDialog(), &layout.client);
    GetWindowRect(ConfigDialog(), &layout.window);
    OffsetRect(&layout.window, -layout.window.left, -layout.window.top);  // its size only
    return layout;
}

::testing::AssertionResult Same(const RECT& got, const RECT& expected) {
    if (EqualRect(&got, &expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << got.left << ", " << got.top << ")-(" << got.right << ", " << got.bottom
           << "), expected (" << expected.left << ", " << expected.top << ")-(" << expected.right
           << ", " << expected.bottom << ")";
}

// The colour the dialog shows at a point of its client area, once painted.
COLORREF ShownAt(int x, int y) {
    UpdateWindow(ConfigDialog());
    HDC dc = GetDC(ConfigDialog());
    COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(ConfigDialog(), dc);
    return colour;
}

// Checks the dialog laid out at `dpi`, its controls' font made from `startHeight` at
// `startDpi`, and its window at `topLeft`.
void ExpectLaidOutAt(int dpi, int startDpi, LONG startHeight, POINT topLeft) {
    auto scaled = [dpi](int pixels) { return MulDiv(pixels, dpi, 96); };
    SCOPED_TRACE(::testing::Message() << "at " << dpi << " dpi");
    for (const Placement& place : kPlacedAt96) {
        RECT expected = {scaled(place.left), scaled(place.top), 0, 0};
        expected.right = expected.left + scaled(place.width);
        expected.bottom = expected.top + scaled(place.height);
        EXPECT_TRUE(Same(PartRect(place.id), expected)) << "control " << place.id;
    }
    for (int id : kCaptions) {
        RECT box = PartRect(id);
        SIZE text = TextSize(id);
        EXPECT_EQ(box.right - box.left, text.cx) << "caption " << id << " fits its text";
        EXPECT_EQ(box.bottom - box.top, text.cy) << "caption " << id << " fits its text";
    }
    EXPECT_EQ(PartRect(IDC_SLOW).left, scaled(169 + 12)) << "Slow keeps its left edge";
    EXPECT_EQ(PartRect(IDC_FAST).right, scaled(169 + 175) + scaled(20))
        << "Fast keeps its right edge";
    for (const Placement& place : kPlacedAt96) {
        if (place.id == IDC_SPEED) continue;  // a scroll bar shows no text and has no font
        EXPECT_EQ(FontHeight(place.id), MulDiv(startHeight, dpi, startDpi))
            << "control " << place.id;
    }
    for (int id : kCaptions)
        EXPECT_EQ(FontHeight(id), MulDiv(startHeight, dpi, startDpi)) << "caption " << id;
    // Wine draws every frame at the one DPI it has, so only there does the client area come
    // out exactly; at another DPI the window must be the frame the system gives the scaled
    // client area at that DPI.
    RECT client;
    GetClientRect(ConfigDialog(), &client);
    if (dpi == startDpi) {
        EXPECT_TRUE(Same(client, {0, 0, scaled(400), scaled(233)})) << "client area";
    }
    RECT frame = {0, 0, scaled(400), scaled(233)};
    AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongW(ConfigDialog(), GWL_STYLE)),
                             FALSE, static_cast<DWORD>(GetWindowLongW(ConfigDialog(), GWL_EXSTYLE)),
                             static_cast<UINT>(dpi));
    OffsetRect(&frame, topLeft.x - frame.left, topLeft.y - frame.top);
    RECT window;
    GetWindowRect(ConfigDialog(), &window);
    EXPECT_TRUE(Same(window, frame)) << "the window, at the suggested top-left";
    // The etched rule below the banner: a light grey row, a white one, then the dialog's face.
    EXPECT_EQ(ShownAt(4, scaled(75)), RGB(192, 192, 192));
    EXPECT_EQ(ShownAt(4, scaled(76)), RGB(255, 255, 255));
    EXPECT_EQ(ShownAt(4, scaled(77)), GetSysColor(COLOR_BTNFACE));
}

bool DpiChangesSent;

// Once the dialog shows, so that what it paints can be read back.
void CALLBACK ChangeTheDpiThereAndBack(HWND, UINT, UINT_PTR timer, DWORD) {
    if (!IsWindowVisible(ConfigDialog())) return;
    KillTimer(nullptr, timer);
    DpiChangesSent = true;
    const int startDpi = static_cast<int>(GetDpiForWindow(ConfigDialog()));
    const LONG startHeight = FontHeight(IDOK);
    RECT window;
    GetWindowRect(ConfigDialog(), &window);
    ExpectLaidOutAt(startDpi, startDpi, startHeight, {window.left, window.top});
    const DialogLayout before = LayoutNow();
    // Through a scale that rounds, to twice the start, and back to the start.
    const struct {
        int dpi;
        RECT suggested;
    } kSteps[] = {
        {startDpi * 3 / 2, {30, 20, 630, 400}},
        {startDpi * 2, {40, 30, 850, 530}},
        {startDpi, {50, 40, 460, 310}},
    };
    for (const auto& step : kSteps) {
        SendMessageW(ConfigDialog(), WM_DPICHANGED, MAKEWPARAM(step.dpi, step.dpi),
                     reinterpret_cast<LPARAM>(&step.suggested));
        ExpectLaidOutAt(step.dpi, startDpi, startHeight, {step.suggested.left, step.suggested.top});
    }
    const DialogLayout after = LayoutNow();
    for (size_t part = 0; part < kPartCount; ++part) {
        EXPECT_TRUE(Same(after.parts[part], before.parts[part])) << "part " << part;
        EXPECT_EQ(after.fontHeights[part], before.fontHeights[part]) << "part " << part;
    }
    EXPECT_TRUE(Same(after.client, before.client)) << "client area";
    EXPECT_TRUE(Same(after.window, before.window)) << "window size";
    platform::UnloadConfigDialog();
}

TEST(ConfigDialog, LaysItselfOutAgainAtANewDpiAndBackExactly) {
    SetTimer(nullptr, 0, 100, ChangeTheDpiThereAndBack);
    platform::ShowConfigDialogModal();
    EXPECT_TRUE(DpiChangesSent);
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
