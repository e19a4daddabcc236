// The display window frmDisplay as a canvas of the page: its client area is the size the
// page chose, P is a second canvas, lblIcon is drawn as text. The page's timer calls the
// tick; nothing here draws on its own.
#include <emscripten.h>

#include "common/credit_line.h"
#include "common/screen_units.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/wasm/canvas_imports.h"
#include "platform/wasm/page_host.h"

namespace {

// At the page's 96 dots per inch the credit line keeps its box as designed.
constexpr float kLabelWidth = kCreditWidth96;
constexpr float kLabelHeight = kCreditHeight96;

// Everything the canvas window holds, made fresh each time it loads.
struct CanvasWindow {
    bool loaded = false;
    bool unloading = false;
    int bufferW = 0;
    int bufferH = 0;
    bool labelShown = false;
    float labelLeft = 0;
    float labelTop = 0;
    std::uint32_t timerInterval = 0;
    bool timerEnabled = false;
    bool hourglass = false;
    int cursorCount = 0;  // the system's display count: the cursor shows while it is 0 or more
};

CanvasWindow Window;

using platform::wasm::Host;

// Draws the label's text inside the given part of the window only.
void DrawLabelWithin(float left, float top, float width, float height) {
    if (Window.labelShown)
        lw_draw_label(Window.labelLeft, Window.labelTop, kLabelWidth, kLabelHeight, left, top,
                      width, height, kCreditText);
}

void DrawLabel() { DrawLabelWithin(Window.labelLeft, Window.labelTop, kLabelWidth, kLabelHeight); }

void TellTimer() {
    lw_timer(Window.timerInterval, Window.timerEnabled && Window.timerInterval > 0);
}
void TellPointer() { lw_pointer(Window.hourglass, Window.cursorCount >= 0); }

}  // namespace

void platform::wasm::ShowDisplayWindow() {
    // The player's window takes its size when it is first shown; the layout comes with it.
    if (Window.loaded) frmDisplay_Resize();
}

// tmrDisplay's tick, called by the page's interval timer while the timer is enabled.
extern "C" EMSCRIPTEN_KEEPALIVE void lw_timer_tick() {
    if (Window.loaded && Window.timerEnabled) tmrDisplay_Timer();
}

namespace platform {

void LoadDisplayWindow() {
    Window = CanvasWindow{.loaded = true};
    TellPointer();
    TellTimer();
    frmDisplay_Load();
}

void UnloadDisplayWindow() {
    if (!Window.loaded || Window.unloading) return;
    Window.unloading = true;
    frmDisplay_Unload();
    Window.timerEnabled = false;
    TellTimer();
    Window.loaded = false;
    lw_window_unloaded();
}

WindowHandle DisplayWindowHandle() { return Window.loaded ? 1 : 0; }
void SetDisplayCaption(const char* caption) { lw_caption(caption); }

void SetDisplayPointer(Pointer pointer) {
    Window.hourglass = pointer == Pointer::Hourglass;
    TellPointer();
}

float DisplayClientWidth() { return static_cast<float>(Host.show.clientWidth); }
float DisplayClientHeight() { return static_cast<float>(Host.show.clientHeight); }

float ScreenWidthTwips() { return static_cast<float>(Host.show.screenWidth) * kTwipsPerPixel; }
float ScreenHeightTwips() { return static_cast<float>(Host.show.screenHeight) * kTwipsPerPixel; }
float TwipsPerPixelX() { return kTwipsPerPixel; }
float TwipsPerPixelY() { return kTwipsPerPixel; }

bool SetBufferSize(int width, int height) {
    if (width < 0 || height < 0) return false;
    Window.bufferW = width;
    Window.bufferH = height;
    lw_buffer_size(width, height);
    return true;
}

int BufferWidth() { return Window.bufferW; }
int BufferHeight() { return Window.bufferH; }
void ClearBuffer() { lw_clear_buffer(); }
void CopyBufferToWindow(int x, int y, int width, int height) {
    lw_copy_buffer(x, y, width, height);
}

float LabelWidth() { return kLabelWidth; }
float LabelHeight() { return kLabelHeight; }

void MoveLabel(float left, float top) {
    Window.labelLeft = left;
    Window.labelTop = top;
}

void SetLabelVisible(bool visible) {
    Window.labelShown = visible;
    DrawLabel();
}

bool LabelVisible() { return Window.labelShown; }
// Antialiased text drawn over itself thickens on a canvas too: only the part of the label
// that the tick has just covered is drawn again.
void RepaintLabelWithin(int x, int y, int width, int height) {
    DrawLabelWithin(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                    static_cast<float>(height));
}

void SetTimerInterval(std::uint32_t milliseconds) {
    Window.timerInterval = milliseconds;
    TellTimer();
}

void SetTimerEnabled(bool enabled) {
    Window.timerEnabled = enabled;
    TellTimer();
}

std::int32_t ShowCursorStep(bool show) {
    Window.cursorCount += show ? 1 : -1;
    TellPointer();
    return Window.cursorCount;
}

}  // namespace platform
