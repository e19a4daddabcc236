// The display window frmDisplay: a borderless black window, full screen and topmost in the
// show or a child filling the preview host. Its window procedure turns messages into the
// core's events; the tick draws straight onto the window, so nothing here retains drawing.
#include <windows.h>

#include "platform/events.h"
#include "platform/platform.h"
#include "platform/win32/composition.h"
#include "platform/win32/monitor_covers.h"
#include "platform/win32/screen_dpi.h"
#include "platform/win32/screen_pointer.h"
#include "common/product_info.h"

namespace {

constexpr wchar_t kDisplayClass[] = L"LumenweaveDisplay";
constexpr UINT_PTR kAnimationTimer = 1;
constexpr UINT_PTR kWatchTimer = 2;  // watches the preview's host, or the show's monitors
constexpr UINT kWatchMs = 250;

// A click ends the show on its release: ended on the press, the window would be gone before
// the release, which would then reach whatever window lies below (a right button's release
// opens that window's context menu there). The press takes the mouse capture, so its release
// comes back here wherever the pointer is.
enum class Press { None, Single, Double };

// lblIcon: drawn by hand so that its background stays transparent over the frames.
constexpr char kCreditText[] = "Created by Kestrova Lumenweave " LUMENWEAVE_PRODUCT_PAGE;

// Everything the window holds, made fresh each time it loads.
struct DisplayWindowState {
    HWND window = nullptr;
    HDC windowDC = nullptr;  // the class keeps its own DC, so this stays valid
    bool unloading = false;
    int laidOutWidth = -1;
    int laidOutHeight = -1;
    UINT timerInterval = 0;
    platform::Pointer displayPointer = platform::Pointer::Default;
    Press pendingPress = Press::None;
    HFONT labelFont = nullptr;
    bool labelShown = false;
    float labelLeft = 0, labelTop = 0;
    int dpi = 96;  // kept here, since the tick repaints the label often
};

DisplayWindowState Display;

bool IsPreview(HWND hwnd) { return GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD; }

void DrawLabel(HDC dc) {
    if (!Display.labelShown) return;
    RECT box = {static_cast<LONG>(Display.labelLeft), static_cast<LONG>(Display.labelTop), 0, 0};
    box.right = box.left + static_cast<LONG>(platform::LabelWidth());
    box.bottom = box.top + static_cast<LONG>(platform::LabelHeight());
    HGDIOBJ oldFont = SelectObject(dc, Display.labelFont);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    DrawTextA(dc, kCreditText, -1, &box, DT_RIGHT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, oldFont);
}

// The layout runs when the window takes a size while it is on screen.
void LayOutIfResized() {
    RECT client;
    HWND window = Display.window;
    if (!window || Display.unloading || !IsWindowVisible(window) || !GetClientRect(window, &client))
        return;
    if (client.right == Display.laidOutWidth && client.bottom == Display.laidOutHeight) return;
    Display.laidOutWidth = client.right;
    Display.laidOutHeight = client.bottom;
    frmDisplay_Resize();
}

// The credit line's font, at the window's dots per inch.
void MakeLabelFont() {
    HFONT old = Display.labelFont;
    Display.labelFont = CreateFontW(-MulDiv(825, Display.dpi, 7200), 0, 0, 0, FW_BOLD, 0, 0, 0,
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

// The credit line keeps its size in inches on a primary monitor scaled anew.
void OnDpiChanged(HWND hwnd, int dpi) {
    Display.dpi = dpi;
    MakeLabelFont();
    Display.laidOutWidth = -1;  // lays out again to place the label at its new size
    FollowTheDisplay(hwnd);
    LayOutIfResized();
}

void FillHostClientArea() {
    HWND host = GetParent(Display.window);
    RECT area;
    if (host && GetClientRect(host, &area))
        SetWindowPos(Display.window, nullptr, 0, 0, area.right, area.bottom,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- Message handlers --------------------------------------------------------------------

void OnTimer(HWND hwnd, UINT_PTR timer) {
    if (timer == kAnimationTimer) {
        tmrDisplay_Timer();
    } else if (IsPreview(hwnd)) {
        if (!IsWindow(GetParent(hwnd))) platform::UnloadDisplayWindow();  // the host has gone
    } else if (MonitorsChanged()) {
        FollowTheDisplay(hwnd);
    }
}

void OnPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    DrawLabel(BeginPaint(hwnd, &ps));
    EndPaint(hwnd, &ps);
}

bool OnSetCursor(UINT hitTest) {
    if (hitTest != HTCLIENT) return false;
    if (!ShowScreenPointer()) SetCursor(CursorFor(Display.displayPointer));
    return true;
}

void OnButtonDown(HWND hwnd, Press press) {
    Display.pendingPress = press;
    // A preview's host keeps the mouse; clicks there do not end anything.
    if (!IsPreview(hwnd)) SetCapture(hwnd);
}

// The second press of a double click arrives as a double-click message: its release is the
// double click, so a double click asks the exit guard once per press and release.
void OnButtonUp() {
    const Press press = Display.pendingPress;
    if (press == Press::None) return;  // the press happened before the show, elsewhere
    Display.pendingPress = Press::None;
    if (GetCapture() == Display.window) ReleaseCapture();
    if (press == Press::Double)
        frmDisplay_DblClick();
    else
        frmDisplay_Click();
}

void OnMouseMove(LPARAM position) {
    frmDisplay_MouseMove(static_cast<float>(static_cast<short>(LOWORD(position))),
                         static_cast<float>(static_cast<short>(HIWORD(position))));
}

// Also reached when the preview host is destroyed with its children.
void OnDestroy(HWND hwnd) {
    RemoveCovers();
    if (!Display.unloading) {
        Display.unloading = true;
        frmDisplay_Unload();
    }
    KillTimer(hwnd, kAnimationTimer);
    KillTimer(hwnd, kWatchTimer);
}

void OnNcDestroy() {
    PostQuitMessage(0);  // wakes the modal loop, which ends with the window
    BindComposition(nullptr);
    if (Display.labelFont) DeleteObject(Display.labelFont);
    Display.window = nullptr;
    Display.windowDC = nullptr;
    Display.labelFont = nullptr;
}

LRESULT CALLBACK DisplayProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE: LayOutIfResized(); return 0;
        case WM_TIMER: OnTimer(hwnd, wParam); return 0;
        case WM_PAINT: OnPaint(hwnd); return 0;
        case WM_SETCURSOR:
            if (OnSetCursor(LOWORD(lParam))) return TRUE;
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
        case WM_XBUTTONDOWN: OnButtonDown(hwnd, Press::Single); return TRUE;
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
        case WM_XBUTTONDBLCLK: OnButtonDown(hwnd, Press::Double); return TRUE;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
        case WM_XBUTTONUP:
            OnButtonUp();
            return TRUE;  // never to DefWindowProc, which would raise WM_CONTEXTMENU
        case WM_MOUSEMOVE: OnMouseMove(lParam); return 0;
        case WM_DISPLAYCHANGE: FollowTheDisplay(hwnd); return 0;
        case WM_DPICHANGED: OnDpiChanged(hwnd, LOWORD(wParam)); return 0;
        case WM_CLOSE: platform::UnloadDisplayWindow(); return 0;
        case WM_DESTROY: OnDestroy(hwnd); return 0;
        case WM_NCDESTROY: OnNcDestroy(); break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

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

    Display = DisplayWindowState{};
    // A tool window has no taskbar button. As a preview it is another process's child, and
    // must not make its host answer a notification while it goes away.
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOPARENTNOTIFY, kDisplayClass, L"",
                                  WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    if (!window) return;
    Display.window = window;
    Display.windowDC = GetDC(window);
    BindComposition(Display.windowDC);
    Display.dpi = WindowDpi(window);  // full screen, the window is on the primary monitor
    MakeLabelFont();
    frmDisplay_Load();
}

void MaximiseDisplayWindow() {
    if (!Display.window) return;
    SetWindowPos(Display.window, HWND_TOPMOST, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                 GetSystemMetrics(SM_CYSCREEN), SWP_NOACTIVATE);
}

void ShowDisplayWindowModal() {
    HWND window = Display.window;
    if (!window) return;
    if (IsPreview(window)) {
        FillHostClientArea();
        ShowWindow(window, SW_SHOWNA);
    } else {
        ShowWindow(window, SW_SHOW);
        SetForegroundWindow(window);
        SetFocus(window);
        CoverOtherMonitors(window);  // before the frames load, which takes a moment
    }
    SetTimer(window, kWatchTimer, kWatchMs, nullptr);
    LayOutIfResized();

    MSG message;
    while (Display.window && GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void UnloadDisplayWindow() {
    if (!Display.window || Display.unloading) return;
    Display.unloading = true;
    frmDisplay_Unload();
    DestroyWindow(Display.window);
}

WindowHandle DisplayWindowHandle() { return reinterpret_cast<WindowHandle>(Display.window); }

void SetDisplayCaption(const char* caption) { SetWindowTextA(Display.window, caption); }

void SetDisplayPointer(Pointer pointer) {
    Display.displayPointer = pointer;
    SetCursor(CursorFor(pointer));
}

float DisplayClientWidth() {
    RECT client = {};
    GetClientRect(Display.window, &client);
    return static_cast<float>(client.right);
}

float DisplayClientHeight() {
    RECT client = {};
    GetClientRect(Display.window, &client);
    return static_cast<float>(client.bottom);
}

float TwipsPerPixelX() { return 1440.0f / static_cast<float>(ScreenDpi(LOGPIXELSX)); }
float TwipsPerPixelY() { return TwipsPerPixelX(); }
float ScreenWidthTwips() {
    return static_cast<float>(GetSystemMetrics(SM_CXSCREEN)) * TwipsPerPixelX();
}
float ScreenHeightTwips() {
    return static_cast<float>(GetSystemMetrics(SM_CYSCREEN)) * TwipsPerPixelY();
}

void PaintPictureOnWindow(const Picture* picture, int x, int y, int width, int height) {
    if (Display.windowDC) PaintPicture(Display.windowDC, picture, x, y, width, height);
}

// lblIcon's fixed 214 x 28 pixels at 96 dpi.
float LabelWidth() { return static_cast<float>(MulDiv(214, Display.dpi, 96)); }
float LabelHeight() { return static_cast<float>(MulDiv(28, Display.dpi, 96)); }

void MoveLabel(float left, float top) {
    Display.labelLeft = left;
    Display.labelTop = top;
}

void SetLabelVisible(bool visible) {
    Display.labelShown = visible;
    if (Display.window) InvalidateRect(Display.window, nullptr, TRUE);
}

bool LabelVisible() { return Display.labelShown; }

void RepaintLabelWithin(int x, int y, int width, int height) {
    HDC dc = Display.windowDC;
    if (!dc) return;
    // The class's own DC keeps its state between calls: the clip goes again afterwards.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, x, y, x + width, y + height);
    DrawLabel(dc);
    RestoreDC(dc, saved);
}

void SetTimerInterval(std::uint32_t milliseconds) { Display.timerInterval = milliseconds; }

void SetTimerEnabled(bool enabled) {
    if (!Display.window) return;
    if (enabled && Display.timerInterval > 0)
        SetTimer(Display.window, kAnimationTimer, Display.timerInterval, nullptr);
    else
        KillTimer(Display.window, kAnimationTimer);
}

void ShowWarningMessage(const char* text, const char* title) {
    // Owned by the full-screen window, so the box shows above it and input waits for it.
    HWND owner = Display.window && !IsPreview(Display.window) ? Display.window : nullptr;
    MessageBoxA(owner, text, title, MB_OK | MB_ICONWARNING | MB_TOPMOST | MB_SETFOREGROUND);
}

bool FindRunningShow(const char* title) {
    wchar_t wideTitle[128];
    if (!MultiByteToWideChar(CP_ACP, 0, title, -1, wideTitle, 128)) return false;
    return FindWindowW(kDisplayClass, wideTitle) != nullptr;
}

}  // namespace platform
