// The display window frmDisplay: a borderless black window, full screen and topmost in the
// show or a child filling the preview host. Its window procedure turns messages into the
// core's events; the tick draws straight onto the window, so nothing here retains drawing.
#include <windows.h>

#include "display/frm_display.h"
#include "platform/platform.h"
#include "platform/win32/screen_dpi.h"
#include "platform/win32/screen_pointer.h"
#include "platform/win32/win32_picture.h"
#include "settings/product_info.h"

namespace {

constexpr wchar_t kDisplayClass[] = L"LumenweaveDisplay";
constexpr UINT_PTR kAnimationTimer = 1;
constexpr UINT_PTR kHostWatchTimer = 2;
constexpr UINT kHostWatchMs = 250;

HWND Window;
HDC WindowDC;          // the class keeps its own DC, so this stays valid
bool Unloading;
int LaidOutWidth = -1;
int LaidOutHeight = -1;
UINT TimerInterval;
platform::Pointer DisplayPointer = platform::Pointer::Default;

// P: a memory DC over a DIB that only grows, so ticks allocate nothing once it is large enough.
HDC BufferDC;
HBITMAP BufferBitmap;
int BufferCapacityW, BufferCapacityH, BufferW, BufferH;
HDC PictureDC;  // selects a frame's bitmap for copying

// lblIcon: drawn by hand so that its background stays transparent over the frames.
constexpr char kCreditText[] = "Created by Kestrova Lumenweave " LUMENWEAVE_PRODUCT_PAGE;
HFONT LabelFont;
bool LabelShown;
float LabelLeft, LabelTop;
int Dpi = 96;  // read once when the window loads; the tick repaints the label often

void DrawLabel(HDC dc) {
    if (!LabelShown) return;
    RECT box = {static_cast<LONG>(LabelLeft), static_cast<LONG>(LabelTop), 0, 0};
    box.right = box.left + static_cast<LONG>(platform::LabelWidth());
    box.bottom = box.top + static_cast<LONG>(platform::LabelHeight());
    HGDIOBJ oldFont = SelectObject(dc, LabelFont);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    DrawTextA(dc, kCreditText, -1, &box, DT_RIGHT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, oldFont);
}

// Scaled copies are kept while they fit this budget; past it, frames are scaled per draw.
constexpr long long kScaledBudgetBytes = 192ll << 20;
long long ScaledBytes;

// Makes the picture's scaled copy at w x h, if the budget allows; false when it does not.
bool MakeScaledCopy(platform::Picture* picture, int w, int h) {
    ReleaseScaledCopy(picture);
    long long bytes = 4ll * w * h;
    if (ScaledBytes + bytes > kScaledBudgetBytes) return false;
    HBITMAP scaled = CreateCompatibleBitmap(WindowDC, w, h);
    if (!scaled) return false;
    HDC scaledDC = CreateCompatibleDC(WindowDC);
    HGDIOBJ oldScaled = SelectObject(scaledDC, scaled);
    HGDIOBJ oldSource = SelectObject(PictureDC, picture->bitmap);
    SetStretchBltMode(scaledDC, HALFTONE);
    SetBrushOrgEx(scaledDC, 0, 0, nullptr);
    StretchBlt(scaledDC, 0, 0, w, h, PictureDC, 0, 0, picture->width, picture->height, SRCCOPY);
    SelectObject(PictureDC, oldSource);
    SelectObject(scaledDC, oldScaled);
    DeleteDC(scaledDC);
    picture->scaled = scaled;
    picture->scaledWidth = w;
    picture->scaledHeight = h;
    ScaledBytes += bytes;
    return true;
}

void PaintPicture(HDC target, const platform::Picture* constPicture, int x, int y, int w, int h) {
    auto* picture = const_cast<platform::Picture*>(constPicture);
    if (!picture || !picture->bitmap || w <= 0 || h <= 0) return;
    if (!PictureDC) PictureDC = CreateCompatibleDC(WindowDC);
    bool ownSize = w == picture->width && h == picture->height;
    bool scaledReady = picture->scaled && w == picture->scaledWidth && h == picture->scaledHeight;
    if (!ownSize && !scaledReady) scaledReady = MakeScaledCopy(picture, w, h);

    HGDIOBJ old = SelectObject(PictureDC, ownSize || !scaledReady ? picture->bitmap : picture->scaled);
    if (ownSize || scaledReady) {
        BitBlt(target, x, y, w, h, PictureDC, 0, 0, SRCCOPY);
    } else {
        SetStretchBltMode(target, HALFTONE);
        SetBrushOrgEx(target, 0, 0, nullptr);
        StretchBlt(target, x, y, w, h, PictureDC, 0, 0, picture->width, picture->height, SRCCOPY);
    }
    SelectObject(PictureDC, old);
}

// The layout runs when the window takes a size while it is on screen.
void LayOutIfResized() {
    RECT client;
    if (!Window || Unloading || !IsWindowVisible(Window) || !GetClientRect(Window, &client)) return;
    if (client.right == LaidOutWidth && client.bottom == LaidOutHeight) return;
    LaidOutWidth = client.right;
    LaidOutHeight = client.bottom;
    frmDisplay_Resize();
}

void FillHostClientArea() {
    HWND host = GetParent(Window);
    RECT area;
    if (host && GetClientRect(host, &area))
        SetWindowPos(Window, nullptr, 0, 0, area.right, area.bottom,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

void ReleaseDrawingResources() {
    if (BufferDC) DeleteDC(BufferDC);
    if (BufferBitmap) DeleteObject(BufferBitmap);
    if (PictureDC) DeleteDC(PictureDC);
    if (LabelFont) DeleteObject(LabelFont);
    BufferDC = PictureDC = nullptr;
    BufferBitmap = nullptr;
    LabelFont = nullptr;
    BufferCapacityW = BufferCapacityH = BufferW = BufferH = 0;
}

LRESULT CALLBACK DisplayProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            LayOutIfResized();
            return 0;
        case WM_TIMER:
            if (wParam == kAnimationTimer) {
                tmrDisplay_Timer();
            } else if (!IsWindow(GetParent(hwnd))) {
                platform::UnloadDisplayWindow();  // the preview host has gone
            }
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            DrawLabel(dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT) {
                if (!ShowScreenPointer()) SetCursor(CursorFor(DisplayPointer));
                return TRUE;
            }
            break;
        case WM_MOUSEACTIVATE:
            // A preview never takes the focus from its host.
            if (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) return MA_NOACTIVATE;
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            frmDisplay_KeyDown();
            return 0;
        case WM_SYSKEYUP:
        case WM_SYSCHAR:
            return 0;  // keep Alt and F10 from opening a system menu
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_XBUTTONDOWN:
            frmDisplay_Click();
            return 0;
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
        case WM_XBUTTONDBLCLK:
            frmDisplay_DblClick();
            return 0;
        case WM_MOUSEMOVE:
            frmDisplay_MouseMove(static_cast<float>(static_cast<short>(LOWORD(lParam))),
                                 static_cast<float>(static_cast<short>(HIWORD(lParam))));
            return 0;
        case WM_CLOSE:
            platform::UnloadDisplayWindow();
            return 0;
        case WM_DESTROY:
            // Also reached when the preview host is destroyed with its children.
            if (!Unloading) {
                Unloading = true;
                frmDisplay_Unload();
            }
            KillTimer(hwnd, kAnimationTimer);
            KillTimer(hwnd, kHostWatchTimer);
            return 0;
        case WM_NCDESTROY:
            PostQuitMessage(0);  // wakes the modal loop, which ends with the window
            Window = nullptr;
            WindowDC = nullptr;
            ReleaseDrawingResources();
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void ReleaseScaledCopy(platform::Picture* picture) {
    if (!picture->scaled) return;
    DeleteObject(picture->scaled);
    ScaledBytes -= 4ll * picture->scaledWidth * picture->scaledHeight;
    picture->scaled = nullptr;
}

namespace platform {

void LoadDisplayWindow() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass = {};
    windowClass.style = CS_OWNDC | CS_DBLCLKS;
    windowClass.lpfnWndProc = DisplayProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kDisplayClass;
    RegisterClassW(&windowClass);

    // A tool window has no taskbar button. As a preview it is another process's child, and
    // must not make its host answer a notification while it goes away.
    Window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOPARENTNOTIFY, kDisplayClass, L"", WS_POPUP, 0, 0, 0, 0,
                             nullptr, nullptr, instance, nullptr);
    if (!Window) return;
    WindowDC = GetDC(Window);
    Dpi = ScreenDpi(LOGPIXELSX);
    LabelFont = CreateFontW(-MulDiv(825, Dpi, 7200), 0, 0, 0, FW_BOLD, 0, 0, 0,
                            DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0, L"Verdana");
    frmDisplay_Load();
}

void MaximiseDisplayWindow() {
    if (!Window) return;
    SetWindowPos(Window, HWND_TOPMOST, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                 GetSystemMetrics(SM_CYSCREEN), SWP_NOACTIVATE);
}

void ShowDisplayWindowModal() {
    if (!Window) return;
    if (GetWindowLongW(Window, GWL_STYLE) & WS_CHILD) {
        FillHostClientArea();
        SetTimer(Window, kHostWatchTimer, kHostWatchMs, nullptr);
        ShowWindow(Window, SW_SHOWNA);
    } else {
        ShowWindow(Window, SW_SHOW);
        SetForegroundWindow(Window);
        SetFocus(Window);
    }
    LayOutIfResized();

    MSG message;
    while (Window && GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void UnloadDisplayWindow() {
    if (!Window || Unloading) return;
    Unloading = true;
    frmDisplay_Unload();
    DestroyWindow(Window);
}

bool DisplayWindowLoaded() { return Window && !Unloading; }

WindowHandle DisplayWindowHandle() { return reinterpret_cast<WindowHandle>(Window); }

void SetDisplayCaption(const char* caption) { SetWindowTextA(Window, caption); }

void SetDisplayPointer(Pointer pointer) {
    DisplayPointer = pointer;
    SetCursor(CursorFor(pointer));
}

float DisplayClientWidth() {
    RECT client = {};
    GetClientRect(Window, &client);
    return static_cast<float>(client.right);
}

float DisplayClientHeight() {
    RECT client = {};
    GetClientRect(Window, &client);
    return static_cast<float>(client.bottom);
}

float TwipsPerPixelX() { return 1440.0f / static_cast<float>(ScreenDpi(LOGPIXELSX)); }
float TwipsPerPixelY() { return TwipsPerPixelX(); }
float ScreenWidthTwips() { return static_cast<float>(GetSystemMetrics(SM_CXSCREEN)) * TwipsPerPixelX(); }
float ScreenHeightTwips() { return static_cast<float>(GetSystemMetrics(SM_CYSCREEN)) * TwipsPerPixelY(); }

void PaintPictureOnWindow(const Picture* picture, int x, int y, int width, int height) {
    if (WindowDC) PaintPicture(WindowDC, picture, x, y, width, height);
}

bool SetBufferSize(int width, int height) {
    if (width < 0 || height < 0 || !WindowDC) return false;
    if (width > BufferCapacityW || height > BufferCapacityH) {
        int newW = width > BufferCapacityW ? width : BufferCapacityW;
        int newH = height > BufferCapacityH ? height : BufferCapacityH;
        HBITMAP bitmap = CreateCompatibleBitmap(WindowDC, newW, newH);
        if (!bitmap) return false;
        if (!BufferDC) BufferDC = CreateCompatibleDC(WindowDC);
        SelectObject(BufferDC, bitmap);
        if (BufferBitmap) DeleteObject(BufferBitmap);
        BufferBitmap = bitmap;
        BufferCapacityW = newW;
        BufferCapacityH = newH;
    }
    BufferW = width;
    BufferH = height;
    return true;
}

int BufferWidth() { return BufferW; }
int BufferHeight() { return BufferH; }

void ClearBuffer() {
    if (BufferDC) PatBlt(BufferDC, 0, 0, BufferW, BufferH, BLACKNESS);
}

void PaintPictureOnBuffer(const Picture* picture, int x, int y, int width, int height) {
    if (BufferDC) PaintPicture(BufferDC, picture, x, y, width, height);
}

void CopyBufferToWindow(int x, int y, int width, int height) {
    if (BufferDC && WindowDC) BitBlt(WindowDC, x, y, width, height, BufferDC, 0, 0, SRCCOPY);
}

// lblIcon's fixed 214 x 28 pixels at 96 dpi.
float LabelWidth() { return static_cast<float>(MulDiv(214, Dpi, 96)); }
float LabelHeight() { return static_cast<float>(MulDiv(28, Dpi, 96)); }

void MoveLabel(float left, float top) {
    LabelLeft = left;
    LabelTop = top;
}

void SetLabelVisible(bool visible) {
    LabelShown = visible;
    if (Window) InvalidateRect(Window, nullptr, TRUE);
}

bool LabelVisible() { return LabelShown; }

void RepaintLabel() {
    if (WindowDC) DrawLabel(WindowDC);
}

void SetTimerInterval(std::uint32_t milliseconds) { TimerInterval = milliseconds; }

void SetTimerEnabled(bool enabled) {
    if (!Window) return;
    if (enabled && TimerInterval > 0) {
        SetTimer(Window, kAnimationTimer, TimerInterval, nullptr);
    } else {
        KillTimer(Window, kAnimationTimer);
    }
}

void ShowWarningMessage(const char* text, const char* title) {
    // Owned by the full-screen window, so the box shows above it and input waits for it.
    HWND owner = Window && !(GetWindowLongW(Window, GWL_STYLE) & WS_CHILD) ? Window : nullptr;
    MessageBoxA(owner, text, title, MB_OK | MB_ICONWARNING | MB_TOPMOST | MB_SETFOREGROUND);
}

bool FindRunningShow(const char* title) {
    wchar_t wideTitle[128];
    if (!MultiByteToWideChar(CP_ACP, 0, title, -1, wideTitle, 128)) return false;
    return FindWindowW(kDisplayClass, wideTitle) != nullptr;
}

}  // namespace platform
