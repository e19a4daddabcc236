// The display window frmDisplay as a canvas of the page: its client area is the size the
// page chose, P is a second canvas, lblIcon is drawn as text. The page's timer calls the
// tick; nothing here draws on its own.
#include <emscripten.h>

#include "platform/events.h"
#include "platform/platform.h"
#include "platform/wasm/canvas_imports.h"
#include "platform/wasm/screen_metrics.h"
#include "platform/wasm/wasm_backend.h"
#include "common/product_info.h"

namespace {

constexpr char kCreditText[] = "Created by Kestrova Lumenweave " LUMENWEAVE_PRODUCT_PAGE;
// lblIcon's fixed size, 3210 x 420 twips, in pixels at 96 dots per inch.
constexpr float kLabelWidth = 214;
constexpr float kLabelHeight = 28;

int ScreenW = 1024, ScreenH = 768, ClientW = 1024, ClientH = 768;
bool Loaded;
bool Unloading;
int BufferW, BufferH;
bool LabelShown;
float LabelLeft, LabelTop;
std::uint32_t TimerInterval;
bool TimerEnabled;
bool Hourglass;
int CursorCount;  // the system's display count: the cursor shows while it is 0 or more

// Draws the label's text inside the given part of the window only.
void DrawLabelWithin(float left, float top, float width, float height) {
    if (LabelShown)
        lw_draw_label(LabelLeft, LabelTop, kLabelWidth, kLabelHeight, left, top, width, height,
                      kCreditText);
}

void DrawLabel() { DrawLabelWithin(LabelLeft, LabelTop, kLabelWidth, kLabelHeight); }

void TellTimer() { lw_timer(TimerInterval, TimerEnabled && TimerInterval > 0); }
void TellPointer() { lw_pointer(Hourglass, CursorCount >= 0); }

}  // namespace

void platform::wasm::SetScreen(int screenWidth, int screenHeight, int clientWidth,
                               int clientHeight) {
    ScreenW = screenWidth;
    ScreenH = screenHeight;
    ClientW = clientWidth;
    ClientH = clientHeight;
}

void platform::wasm::ShowDisplayWindow() {
    if (Loaded) CloseDisplayWindow();
    platform::LoadDisplayWindow();
    // The player's window takes its size when it is first shown; the layout comes with it.
    if (Loaded) frmDisplay_Resize();
}

void platform::wasm::CloseDisplayWindow() { platform::UnloadDisplayWindow(); }

// tmrDisplay's tick, called by the page's interval timer while the timer is enabled.
extern "C" EMSCRIPTEN_KEEPALIVE void lw_timer_tick() {
    if (Loaded && TimerEnabled) tmrDisplay_Timer();
}

namespace platform {

void LoadDisplayWindow() {
    Loaded = true;
    Unloading = false;
    BufferW = BufferH = 0;
    LabelShown = false;
    TimerInterval = 0;
    TimerEnabled = false;
    Hourglass = false;
    CursorCount = 0;
    TellPointer();
    TellTimer();
    frmDisplay_Load();
}

void UnloadDisplayWindow() {
    if (!Loaded || Unloading) return;
    Unloading = true;
    frmDisplay_Unload();
    TimerEnabled = false;
    TellTimer();
    Loaded = false;
    lw_window_unloaded();
}

WindowHandle DisplayWindowHandle() { return Loaded ? 1 : 0; }
void SetDisplayCaption(const char* caption) { lw_caption(caption); }

void SetDisplayPointer(Pointer pointer) {
    Hourglass = pointer == Pointer::Hourglass;
    TellPointer();
}

float DisplayClientWidth() { return static_cast<float>(ClientW); }
float DisplayClientHeight() { return static_cast<float>(ClientH); }

float ScreenWidthTwips() { return static_cast<float>(ScreenW) * kTwipsPerPixel; }
float ScreenHeightTwips() { return static_cast<float>(ScreenH) * kTwipsPerPixel; }
float TwipsPerPixelX() { return kTwipsPerPixel; }
float TwipsPerPixelY() { return kTwipsPerPixel; }

bool SetBufferSize(int width, int height) {
    if (width < 0 || height < 0) return false;
    BufferW = width;
    BufferH = height;
    lw_buffer_size(width, height);
    return true;
}

int BufferWidth() { return BufferW; }
int BufferHeight() { return BufferH; }
void ClearBuffer() { lw_clear_buffer(); }
void CopyBufferToWindow(int x, int y, int width, int height) {
    lw_copy_buffer(x, y, width, height);
}

float LabelWidth() { return kLabelWidth; }
float LabelHeight() { return kLabelHeight; }

void MoveLabel(float left, float top) {
    LabelLeft = left;
    LabelTop = top;
}

void SetLabelVisible(bool visible) {
    LabelShown = visible;
    DrawLabel();
}

bool LabelVisible() { return LabelShown; }
// Antialiased text drawn over itself thickens on a canvas too: only the part of the label
// that the tick has just covered is drawn again.
void RepaintLabelWithin(int x, int y, int width, int height) {
    DrawLabelWithin(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                    static_cast<float>(height));
}

void SetTimerInterval(std::uint32_t milliseconds) {
    TimerInterval = milliseconds;
    TellTimer();
}

void SetTimerEnabled(bool enabled) {
    TimerEnabled = enabled;
    TellTimer();
}

std::int32_t ShowCursorStep(bool show) {
    CursorCount += show ? 1 : -1;
    TellPointer();
    return CursorCount;
}

}  // namespace platform
