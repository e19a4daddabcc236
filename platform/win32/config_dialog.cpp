// frmConfig on Win32: a dialog built from the resource template, its controls placed in
// pixels, and a dialog procedure that turns the controls' messages into the core's handlers.
#include <windows.h>

#include "platform/win32/screen_dpi.h"
#include "platform/win32/screen_pointer.h"
#include "platform/win32/win32_picture.h"
#include "resources/resource_ids.h"
#include "common/saver_settings.h"
#include "platform/events.h"

namespace {

constexpr int kSlowest = kSlowestSpeed;
constexpr int kFastest = kFastestSpeed;
constexpr int kSmallChange = 1;
constexpr int kLargeChange = 10;

// The dialog's geometry in pixels at 96 dots per inch. Controls inside a frame are given as
// the frame's corner plus their place in it.
constexpr int kClientWidth = 400;
constexpr int kClientHeight = 233;
constexpr int kRuleTop = 75;  // light grey row, then a white row: the etched rule

struct Placement {
    short id, left, top, width, height;
};

constexpr Placement kLayout[] = {
    {IDC_TITLE, 0, 0, 400, 75},
    {IDC_EFFECTS_FRAME, 20, 89, 138, 90},
    {IDC_MOVING, 20 + 35, 89 + 16, 67, 22},
    {IDC_REVERSE, 20 + 35, 89 + 39, 67, 22},
    {IDC_STRETCH, 20 + 35, 89 + 62, 67, 22},
    {IDC_SPEED_FRAME, 169, 89, 210, 90},
    {IDC_SLOW, 169 + 12, 89 + 31, 23, 13},
    {IDC_FAST, 169 + 175, 89 + 31, 20, 13},
    {IDC_SPEED, 169 + 12, 89 + 48, 184, 17},
    {IDOK, 217, 195, 78, 23},
    {IDCANCEL, 300, 195, 78, 23},
};

// Everything the dialog holds, made fresh each time it is created.
struct ConfigDialogState {
    HWND dialog = nullptr;
    int dpi = 96;
    int fontDpi = 96;      // the DPI the dialog manager made its font for
    HFONT font = nullptr;  // the controls' font at another DPI, made here
    HCURSOR handCursor = nullptr;
    platform::Pointer bannerPointer = platform::Pointer::Default;
    platform::Picture* banner = nullptr;
};

ConfigDialogState Config;

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

int Scaled(int pixels) { return MulDiv(pixels, Config.dpi, 96); }

HWND Control(int id) { return GetDlgItem(Config.dialog, id); }

int CheckBoxId(platform::CheckBox box) {
    switch (box) {
        case platform::CheckBox::Moving: return IDC_MOVING;
        case platform::CheckBox::Stretch: return IDC_STRETCH;
        case platform::CheckBox::Reverse: return IDC_REVERSE;
    }
    return IDC_REVERSE;  // unreachable: every box is listed above
}

// A caption takes the size of its text in the font the system gave it, which need not be
// the one the layout was made with; the right-hand one keeps its right edge.
void FitCaption(int id, bool keepRightEdge) {
    HWND caption = Control(id);
    wchar_t text[16];
    int length = GetWindowTextW(caption, text, 16);
    HDC dc = GetDC(caption);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(caption, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = SelectObject(dc, font);
    SIZE size = {};
    GetTextExtentPoint32W(dc, text, length, &size);
    SelectObject(dc, oldFont);
    ReleaseDC(caption, dc);
    RECT box;
    GetWindowRect(caption, &box);
    MapWindowPoints(nullptr, Config.dialog, reinterpret_cast<POINT*>(&box), 2);
    SetWindowPos(caption, nullptr, keepRightEdge ? box.right - size.cx : box.left, box.top, size.cx,
                 size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Places the controls and sizes the frame at Config.dpi, the frame's corner at (left, top)
// unless `move` is SWP_NOMOVE. Once the DPI has changed, the controls take the font made for
// it first, so that the captions fit their text in it.
void PlaceControls(int left, int top, UINT move) {
    for (const Placement& place : kLayout) {
        HWND control = Control(place.id);
        if (Config.font)
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(Config.font), TRUE);
        SetWindowPos(control, nullptr, Scaled(place.left), Scaled(place.top), Scaled(place.width),
                     Scaled(place.height), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    FitCaption(IDC_SLOW, false);
    FitCaption(IDC_FAST, true);
    RECT frame = {0, 0, Scaled(kClientWidth), Scaled(kClientHeight)};
    const auto style = static_cast<DWORD>(GetWindowLongW(Config.dialog, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongW(Config.dialog, GWL_EXSTYLE));
    // The frame's borders and caption bar are as thick as the dialog's DPI makes them, where
    // the system can say so (Windows 10 1607 on).
    using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    if (auto adjust = reinterpret_cast<AdjustForDpi>(User32Function("AdjustWindowRectExForDpi")))
        adjust(&frame, style, FALSE, exStyle, static_cast<UINT>(Config.dpi));
    else
        AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    SetWindowPos(Config.dialog, nullptr, left, top, frame.right - frame.left,
                 frame.bottom - frame.top, move | SWP_NOZORDER | SWP_NOACTIVATE);
}

platform::Picture* LoadBanner() {
    HRSRC found = FindResourceW(Instance(), MAKEINTRESOURCEW(IDR_BANNER), MAKEINTRESOURCEW(10));
    HGLOBAL loaded = found ? LoadResource(Instance(), found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return nullptr;
    return platform::DecodeJpeg(static_cast<const std::uint8_t*>(bytes),
                                SizeofResource(Instance(), found));
}

void DrawBanner(HDC target, const RECT& area) {
    if (!Config.banner) return;
    HDC scratch = CreateCompatibleDC(target);
    StretchPicture(target, area, scratch, Config.banner);
    DeleteDC(scratch);
}

void DrawRule(HDC target) {
    RECT grey = {0, Scaled(kRuleTop), Scaled(kClientWidth), Scaled(kRuleTop + 1)};
    RECT white = {0, grey.bottom, grey.right, Scaled(kRuleTop + 2)};
    FillRect(target, &grey, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    FillRect(target, &white, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

BOOL OnInitDialog(HWND dialog) {
    Config = ConfigDialogState{};
    Config.dialog = dialog;
    // The controls are placed here, in pixels at the dialog's DPI, and placed again here when
    // it changes. The system's own re-layout of a dialog made from a template (per-monitor
    // aware, Windows 10 1703 on) would scale them a second time, so it is switched off.
    using SetDpiBehavior =
        BOOL(WINAPI*)(HWND, DIALOG_DPI_CHANGE_BEHAVIORS, DIALOG_DPI_CHANGE_BEHAVIORS);
    if (auto setBehavior =
            reinterpret_cast<SetDpiBehavior>(User32Function("SetDialogDpiChangeBehavior")))
        setBehavior(dialog, DDC_DISABLE_ALL, DDC_DISABLE_ALL);
    Config.dpi = WindowDpi(dialog);
    Config.fontDpi = Config.dpi;
    PlaceControls(0, 0, SWP_NOMOVE);  // where the dialog manager put it
    HANDLE icon =
        LoadImageW(Instance(), MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON, 0, 0, LR_SHARED);
    SendMessageW(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    SendMessageW(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SetScrollRange(Control(IDC_SPEED), SB_CTL, kSlowest, kFastest, FALSE);
    SetScrollPos(Control(IDC_SPEED), SB_CTL, kSlowest, FALSE);
    Config.banner = LoadBanner();
    frmConfig_Load();
    SetFocus(Control(IDOK));
    return FALSE;  // focus is set
}

void OnCommand(int id, int notification) {
    if (notification != BN_CLICKED) return;  // STN_CLICKED has the same value
    switch (id) {
        case IDOK: cmdOK_Click(); break;
        case IDCANCEL: cmdCancel_Click(); break;
        case IDC_MOVING: chkMoving_Click(); break;
        case IDC_STRETCH: chkStretch_Click(); break;
        case IDC_REVERSE: chkReverse_Click(); break;
        case IDC_TITLE: imgTitle_Click(); break;
    }
}

// Arrows, track clicks, keys and the end of a drag change the value; the drag itself does
// not, so the speed is taken once the thumb is let go.
void OnHorizontalScroll(int request, int thumbPosition) {
    int value = platform::SpeedScrollValue();
    switch (request) {
        case SB_LINELEFT: value -= kSmallChange; break;
        case SB_LINERIGHT: value += kSmallChange; break;
        case SB_PAGELEFT: value -= kLargeChange; break;
        case SB_PAGERIGHT: value += kLargeChange; break;
        case SB_LEFT: value = kSlowest; break;
        case SB_RIGHT: value = kFastest; break;
        case SB_THUMBPOSITION: value = thumbPosition; break;
        default: return;
    }
    platform::SetSpeedScrollValue(value);
}

// While the banner's shell call runs, the hourglass shows over the whole dialog.
bool OnSetCursor(HWND under) {
    if (!ShowScreenPointer()) {
        if (under != Control(IDC_TITLE) || Config.bannerPointer == platform::Pointer::Default)
            return false;
        HCURSOR cursor = Config.bannerPointer == platform::Pointer::Custom
                             ? Config.handCursor
                             : CursorFor(Config.bannerPointer);
        if (!cursor) return false;
        SetCursor(cursor);
    }
    SetWindowLongPtrW(Config.dialog, DWLP_MSGRESULT, TRUE);
    return true;
}

INT_PTR OnControlColour(HDC dc, HWND control) {
    int id = GetDlgCtrlID(control);
    if (id != IDC_SPEED_FRAME && id != IDC_EFFECTS_FRAME) return FALSE;
    // The frames' captions take the colour of an active window's title bar.
    SetTextColor(dc, GetSysColor(COLOR_ACTIVECAPTION));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
}

BOOL OnDrawItem(const DRAWITEMSTRUCT& item) {
    if (item.CtlID != IDC_TITLE) return FALSE;
    DrawBanner(item.hDC, item.rcItem);
    return TRUE;
}

void OnPaint(HWND dialog) {
    PAINTSTRUCT paint;
    DrawRule(BeginPaint(dialog, &paint));
    EndPaint(dialog, &paint);
}

// The dialog moved to a screen of another DPI (or that screen's DPI changed): the font, the
// placement, the frame, the rule and the banner all take the new scale, each computed from
// the 96-dpi layout or the dialog manager's font, so that nothing drifts from change to change.
void OnDpiChanged(int dpi, const RECT& suggested) {
    // The dialog keeps the dialog manager's font (which the manager deletes); the controls
    // take one made from it, which is deleted here once replaced.
    LOGFONTW look;
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Config.dialog, WM_GETFONT, 0, 0)), sizeof look,
               &look);
    look.lfHeight = MulDiv(look.lfHeight, dpi, Config.fontDpi);
    HFONT replaced = Config.font;
    Config.font = CreateFontIndirectW(&look);
    Config.dpi = dpi;
    PlaceControls(suggested.left, suggested.top, 0);
    DeleteObject(replaced);  // none the first time, which it ignores
    InvalidateRect(Config.dialog, nullptr, TRUE);
}

void OnDestroy() {
    platform::ReleasePicture(Config.banner);
    Config.banner = nullptr;
    DeleteObject(Config.font);
    Config.font = nullptr;
}

INT_PTR CALLBACK ConfigDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: return OnInitDialog(dialog);
        case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam)); return TRUE;
        case WM_HSCROLL:
            OnHorizontalScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
            return TRUE;
        case WM_CLOSE: platform::UnloadConfigDialog(); return TRUE;  // nothing written
        case WM_SETCURSOR: return OnSetCursor(reinterpret_cast<HWND>(wParam));
        case WM_CTLCOLORSTATIC:
            return OnControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_DRAWITEM: return OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        case WM_PAINT: OnPaint(dialog); return TRUE;
        case WM_DPICHANGED:
            OnDpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return TRUE;
        case WM_DESTROY: OnDestroy(); return FALSE;
    }
    return FALSE;
}

}  // namespace

namespace platform {

void ShowConfigDialogModal() {
    // An owned window gets no taskbar button; a hidden owner keeps the dialog off the
    // taskbar without tying it to any window the user sees.
    HWND owner = CreateWindowExW(0, L"STATIC", nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                 Instance(), nullptr);
    DialogBoxParamW(Instance(), MAKEINTRESOURCEW(IDD_CONFIG), owner, ConfigDialogProc, 0);
    if (owner) DestroyWindow(owner);
    Config.dialog = nullptr;
}

void UnloadConfigDialog() { EndDialog(Config.dialog, 0); }

WindowHandle ConfigWindowHandle() { return reinterpret_cast<WindowHandle>(Config.dialog); }

void SetCheckBoxValue(CheckBox box, int value) {
    if (CheckBoxValue(box) == value) return;
    CheckDlgButton(Config.dialog, CheckBoxId(box), value ? BST_CHECKED : BST_UNCHECKED);
    switch (box) {
        case CheckBox::Moving: chkMoving_Click(); break;
        case CheckBox::Stretch: chkStretch_Click(); break;
        case CheckBox::Reverse: chkReverse_Click(); break;
    }
}

int CheckBoxValue(CheckBox box) {
    return IsDlgButtonChecked(Config.dialog, CheckBoxId(box)) == BST_CHECKED ? 1 : 0;
}

void SetSpeedScrollValue(int value) {
    value = value < kSlowest ? kSlowest : value > kFastest ? kFastest : value;
    if (SpeedScrollValue() == value) return;
    SetScrollPos(Control(IDC_SPEED), SB_CTL, value, TRUE);
    scrSpeed_Change();
}

int SpeedScrollValue() { return GetScrollPos(Control(IDC_SPEED), SB_CTL); }

bool LoadBannerHandCursor() {
    Config.handCursor = LoadCursorW(Instance(), MAKEINTRESOURCEW(IDC_BANNER_HAND));
    return Config.handCursor != nullptr;
}

void SetBannerPointer(Pointer pointer) { Config.bannerPointer = pointer; }

}  // namespace platform
