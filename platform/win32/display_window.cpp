// The display window frmDisplay: a borderless black window, full screen and topmost in the
// show or a child filling the preview host. Its window procedure turns messages into the
// core's events; the tick draws straight onto the window, so nothing here retains drawing.
#include <windows.h>

#include "common/credit_line.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/win32/composition.h"
#include "platform/win32/display_window_state.h"
#include "platform/win32/monitor_covers.h"
#include "platform/win32/screen_dpi.h"
#include "platform/win32/screen_pointer.h"

namespace {

constexpr wchar_t kDisplayClass[] = L"LumenweaveDisplay";
constexpr UINT_PTR kAnimationTimer = 1;
constexpr UINT_PTR kWatchTimer = 2;  // watches the preview's host, or the show's monitors
constexpr UINT kWatchMs = 250;
constexpr UINT_PTR kSmoothTimer = 3;  // draws the author's fades and pans between ticks

// Where the record lives: one display window at a time, so one record, and no heap. It is made
// fresh and handed to the window as the window loads; from then on it is reached only from the
// window's handle. The union leaves it zero-filled until then, which takes no room in the
// player's file, where a record with its starting values would.
union RecordStorage {
    constexpr RecordStorage() : unused() {}
    char unused;
    DisplayWindowRecord record;
} Storage;

// The display window while it exists: the platform's functions, which name no window, start
// from it.
HWND LoadedWindow;

bool IsPreview(HWND hwnd) { return GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD; }

// lblIcon: drawn by hand so that its background stays transparent over the frames.
void DrawLabelText(HDC dc, const DisplayWindowState& state, const platform::LabelBox& label) {
    RECT box = {static_cast<LONG>(label.left), static_cast<LONG>(label.top), 0, 0};
    box.right = box.left + static_cast<LONG>(label.width);
    box.bottom = box.top + static_cast<LONG>(label.height);
    HGDIOBJ oldFont = SelectObject(dc, state.labelFont);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    DrawTextA(dc, kCreditText, -1, &box, DT_RIGHT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, oldFont);
}

// The layout runs when the window takes a size while it is on screen.
void LayOutIfResized(HWND hwnd, DisplayWindowState& state) {
    RECT client;
    if (state.unloading || !IsWindowVisible(hwnd) || !GetClientRect(hwnd, &client)) return;
    if (client.right == state.laidOutWidth && client.bottom == state.laidOutHeight) return;
    state.laidOutWidth = client.right;
    state.laidOutHeight = client.bottom;
    frmDisplay_Resize();
}

// The credit line's font, at the window's dots per inch.
void MakeLabelFont(DisplayWindowState& state) {
    HFONT old = state.labelFont;
    state.labelFont = CreateFontW(-MulDiv(825, state.dpi, 7200), 0, 0, 0, FW_BOLD, 0, 0, 0,
                                  DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0, L"Verdana");
    if (old) DeleteObject(old);
}

// After monitors come, go, move or change resolution: the show takes the primary monitor as it
// is now (its layout runs again if that changed its size) and the other monitors are covered
// again as they are now.
void FollowTheDisplay(HWND hwnd) {
    if (IsPreview(hwnd)) return;  // the host follows its own display
    platform::MaximiseDisplayWindow();
    CoverOtherMonitors(hwnd);
}

void FillHostClientArea(HWND hwnd) {
    HWND host = GetParent(hwnd);
    RECT area;
    if (host && GetClientRect(host, &area))
        SetWindowPos(hwnd, nullptr, 0, 0, area.right, area.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- Message handlers --------------------------------------------------------------------

// The record comes with the window's creation, made fresh by LoadDisplayWindow.
void OnNcCreate(HWND hwnd, const CREATESTRUCTW& creation) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation.lpCreateParams));
}

void OnTimer(HWND hwnd, UINT_PTR timer) {
    if (timer == kAnimationTimer) {
        tmrDisplay_Timer();
    } else if (timer == kSmoothTimer) {
        tmrSmooth_Timer();
    } else if (IsPreview(hwnd)) {
        if (!IsWindow(GetParent(hwnd))) platform::UnloadDisplayWindow();  // the host has gone
    } else if (MonitorsChanged(hwnd)) {
        FollowTheDisplay(hwnd);
    }
}

// The erase has blacked the window: the core draws the frame on show and the label again.
// The class's own DC, which BeginPaint hands back, is the one they are drawn on.
void OnPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    frmDisplay_Paint();
    EndPaint(hwnd, &ps);
}

bool OnSetCursor(const DisplayWindowState& state, UINT hitTest) {
    if (hitTest != HTCLIENT) return false;
    if (!ShowScreenPointer()) SetCursor(CursorFor(state.displayPointer));
    return true;
}

void OnButtonDown(HWND hwnd, DisplayWindowState& state, Press press) {
    state.pendingPress = press;
    // A preview's host keeps the mouse; clicks there do not end anything.
    if (!IsPreview(hwnd)) SetCapture(hwnd);
}

// The second press of a double click arrives as a double-click message: its release is the
// double click, so a double click asks the exit guard once per press and release.
void OnButtonUp(HWND hwnd, DisplayWindowState& state) {
    const Press press = state.pendingPress;
    if (press == Press::None) return;  // the press happened before the show, elsewhere
    state.pendingPress = Press::None;
    if (GetCapture() == hwnd) ReleaseCapture();
    if (press == Press::Double)
        frmDisplay_DblClick();
    else
        frmDisplay_Click();
}

void OnMouseMove(LPARAM position) {
    frmDisplay_MouseMove(static_cast<float>(static_cast<short>(LOWORD(position))),
                         static_cast<float>(static_cast<short>(HIWORD(position))));
}

// The credit line keeps its size in inches on a primary monitor scaled anew.
void OnDpiChanged(HWND hwnd, DisplayWindowState& state, int dpi) {
    state.dpi = dpi;
    MakeLabelFont(state);
    state.laidOutWidth = -1;  // lays out again to place the label at its new size
    FollowTheDisplay(hwnd);
    LayOutIfResized(hwnd, state);
}

// Also reached when the preview host is destroyed with its children.
void OnDestroy(HWND hwnd, DisplayWindowState& state) {
    RemoveCovers(hwnd);
    if (!state.unloading) {
        state.unloading = true;
        frmDisplay_Unload();
    }
    KillTimer(hwnd, kAnimationTimer);
    KillTimer(hwnd, kWatchTimer);
    KillTimer(hwnd, kSmoothTimer);
}

void OnNcDestroy(DisplayWindowRecord& record) {
    PostQuitMessage(0);  // wakes the modal loop, which ends with the window
    ReleaseComposition(record.composition);
    if (record.window.labelFont) DeleteObject(record.window.labelFont);
    record.window.labelFont = nullptr;
    LoadedWindow = nullptr;
}

LRESULT CALLBACK DisplayProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) OnNcCreate(hwnd, *reinterpret_cast<const CREATESTRUCTW*>(lParam));
    DisplayWindowRecord* record = RecordOf(hwnd);
    if (!record) return DefWindowProcW(hwnd, message, wParam, lParam);  // before WM_NCCREATE
    DisplayWindowState& state = record->window;
    switch (message) {
        case WM_SIZE: LayOutIfResized(hwnd, state); return 0;
        case WM_TIMER: OnTimer(hwnd, wParam); return 0;
        case WM_PAINT: OnPaint(hwnd); return 0;
        case WM_SETCURSOR:
            if (OnSetCursor(state, LOWORD(lParam))) return TRUE;
            break;
        case WM_MOUSEACTIVATE:
            if (IsPreview(hwnd)) return MA_NOACTIVATE;  // a preview never takes the focus
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: frmDisplay_KeyDown(); return 0;
        case WM_SYSKEYUP:
        case WM_SYSCHAR: return 0;  // keep Alt and F10 from opening a system menu
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_XBUTTONDOWN: OnButtonDown(hwnd, state, Press::Single); return TRUE;
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
        case WM_XBUTTONDBLCLK: OnButtonDown(hwnd, state, Press::Double); return TRUE;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
        case WM_XBUTTONUP:
            OnButtonUp(hwnd, state);
            return TRUE;  // never to DefWindowProc, which would raise WM_CONTEXTMENU
        case WM_MOUSEMOVE: OnMouseMove(lParam); return 0;
        case WM_DISPLAYCHANGE: FollowTheDisplay(hwnd); return 0;
        case WM_DPICHANGED: OnDpiChanged(hwnd, state, LOWORD(wParam)); return 0;
        case WM_CLOSE: platform::UnloadDisplayWindow(); return 0;
        case WM_DESTROY: OnDestroy(hwnd, state); return 0;
        case WM_NCDESTROY: OnNcDestroy(*record); break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The loaded window's own state; null when none is loaded.
DisplayWindowState* Loaded() {
    DisplayWindowRecord* record = LoadedDisplayRecord();
    return record ? &record->window : nullptr;
}

}  // namespace

DisplayWindowRecord* RecordOf(HWND displayWindow) {
    return reinterpret_cast<DisplayWindowRecord*>(GetWindowLongPtrW(displayWindow, GWLP_USERDATA));
}

DisplayWindowRecord* LoadedDisplayRecord() {
    return LoadedWindow ? RecordOf(LoadedWindow) : nullptr;
}

namespace platform {

void LoadDisplayWindow() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass = {};
    // Redrawn whole at every change of size, so no pixels of an earlier layout stay behind.
    windowClass.style = CS_OWNDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = DisplayProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kDisplayClass;
    RegisterClassW(&windowClass);

    Storage.record = DisplayWindowRecord{};
    // A tool window has no taskbar button. As a preview it is another process's child, and
    // must not make its host answer a notification while it goes away.
    HWND window =
        CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOPARENTNOTIFY, kDisplayClass, L"", WS_POPUP, 0, 0,
                        0, 0, nullptr, nullptr, instance, &Storage.record);
    if (!window) return;
    LoadedWindow = window;
    DisplayWindowRecord& record = *RecordOf(window);
    record.window.windowDC = GetDC(window);
    record.composition.windowDC = record.window.windowDC;
    record.window.dpi = WindowDpi(window);  // full screen, the window is on the primary monitor
    MakeLabelFont(record.window);
    frmDisplay_Load();
}

void MaximiseDisplayWindow() {
    if (!LoadedWindow) return;
    SetWindowPos(LoadedWindow, HWND_TOPMOST, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                 GetSystemMetrics(SM_CYSCREEN), SWP_NOACTIVATE);
}

void ShowDisplayWindowModal() {
    HWND window = LoadedWindow;
    if (!window) return;
    if (IsPreview(window)) {
        FillHostClientArea(window);
        ShowWindow(window, SW_SHOWNA);
    } else {
        ShowWindow(window, SW_SHOW);
        SetForegroundWindow(window);
        SetFocus(window);
        CoverOtherMonitors(window);  // before the frames load, which takes a moment
    }
    SetTimer(window, kWatchTimer, kWatchMs, nullptr);
    if (DisplayWindowState* state = Loaded()) LayOutIfResized(window, *state);

    MSG message;
    while (LoadedWindow && GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void UnloadDisplayWindow() {
    DisplayWindowState* state = Loaded();
    if (!state || state->unloading) return;
    state->unloading = true;
    frmDisplay_Unload();
    DestroyWindow(LoadedWindow);
}

WindowHandle DisplayWindowHandle() { return reinterpret_cast<WindowHandle>(LoadedWindow); }

void SetDisplayCaption(const char* caption) { SetWindowTextA(LoadedWindow, caption); }

void SetDisplayPointer(PointerState pointer) {
    if (DisplayWindowState* state = Loaded()) state->displayPointer = pointer.shape;
    SetCursor(CursorFor(pointer.shape));
}

float DisplayClientWidth() {
    RECT client = {};
    GetClientRect(LoadedWindow, &client);
    return static_cast<float>(client.right);
}

float DisplayClientHeight() {
    RECT client = {};
    GetClientRect(LoadedWindow, &client);
    return static_cast<float>(client.bottom);
}

int DisplayDotsPerInch() {
    const DisplayWindowState* state = Loaded();
    return state ? state->dpi : 96;
}

int ScreenWidthPixels() { return GetSystemMetrics(SM_CXSCREEN); }
int ScreenHeightPixels() { return GetSystemMetrics(SM_CYSCREEN); }
int ScreenDotsPerInch() { return ScreenDpi(); }

void PaintPictureOnWindow(const Picture* picture, int x, int y, int width, int height) {
    DisplayWindowRecord* record = LoadedDisplayRecord();
    if (record && record->window.windowDC)
        PaintPicture(record->window.windowDC, record->composition, picture, x, y, width, height);
}

// Drawn over what the window holds, smoothed text would thicken: the whole window is drawn
// again from black, and its paint draws the label.
void ShowLabel(LabelBox) {
    if (LoadedWindow) InvalidateRect(LoadedWindow, nullptr, TRUE);
}

void DrawLabel(LabelBox box, int x, int y, int width, int height) {
    const DisplayWindowState* state = Loaded();
    HDC dc = state ? state->windowDC : nullptr;
    if (!dc) return;
    // The class's own DC keeps its state between calls: the clip goes again afterwards.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, x, y, x + width, y + height);
    DrawLabelText(dc, *state, box);
    RestoreDC(dc, saved);
}

void StartTimer(std::uint32_t milliseconds) {
    if (LoadedWindow) SetTimer(LoadedWindow, kAnimationTimer, milliseconds, nullptr);
}

void StopTimer() {
    if (LoadedWindow) KillTimer(LoadedWindow, kAnimationTimer);
}

void StartSmoothTimer(std::uint32_t milliseconds) {
    if (LoadedWindow) SetTimer(LoadedWindow, kSmoothTimer, milliseconds, nullptr);
}

void StopSmoothTimer() {
    if (LoadedWindow) KillTimer(LoadedWindow, kSmoothTimer);
}

// The rate of the window's monitor. Some drivers answer 0 or 1 for their default rate, which
// says nothing.
int DisplayRefreshRate() {
    const DisplayWindowState* state = Loaded();
    const int rate = state && state->windowDC ? GetDeviceCaps(state->windowDC, VREFRESH) : 0;
    return rate > 1 ? rate : 0;
}

void ShowWarningMessage(const char* text, const char* title) {
    // Owned by the full-screen window, so the box shows above it and input waits for it.
    HWND owner = LoadedWindow && !IsPreview(LoadedWindow) ? LoadedWindow : nullptr;
    MessageBoxA(owner, text, title, MB_OK | MB_ICONWARNING | MB_TOPMOST | MB_SETFOREGROUND);
}

bool FindRunningShow(const char* title) {
    wchar_t wideTitle[128];
    if (!MultiByteToWideChar(CP_ACP, 0, title, -1, wideTitle, 128)) return false;
    return FindWindowW(kDisplayClass, wideTitle) != nullptr;
}

}  // namespace platform
