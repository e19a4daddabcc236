// The display window frmDisplay as a canvas of the page: its client area is the size the
// page chose, P is a second canvas, lblIcon is drawn as text. The page's timers call the
// ticks; nothing here draws on its own.
#include <emscripten.h>

#include "common/credit_line.h"
#include "common/screen_units.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/wasm/canvas_imports.h"
#include "platform/wasm/page_host.h"

namespace {

// Whether the canvas window is loaded, and on its way out.
struct CanvasWindow {
    bool loaded = false;
    bool unloading = false;
};

CanvasWindow Window;

using platform::wasm::Host;

void DrawLabelWithin(const platform::LabelBox& box, float left, float top, float width,
                     float height) {
    lw_draw_label(box.left, box.top, box.width, box.height, left, top, width, height, kCreditText);
}

void TellPointer(platform::PointerState pointer) {
    lw_pointer(pointer.shape == platform::Pointer::Hourglass, pointer.shown);
}

}  // namespace

void platform::wasm::ShowDisplayWindow() {
    // The player's window takes its size when it is first shown; the layout comes with it.
    if (Window.loaded) frmDisplay_Resize();
}

// tmrDisplay's tick, called by the page's interval timer while the timer runs.
extern "C" EMSCRIPTEN_KEEPALIVE void lw_timer_tick() {
    if (Window.loaded) tmrDisplay_Timer();
}

// tmrSmooth's tick, called by the page's second interval timer while that one runs.
extern "C" EMSCRIPTEN_KEEPALIVE void lw_smooth_tick() {
    if (Window.loaded) tmrSmooth_Timer();
}

namespace platform {

void LoadDisplayWindow() {
    Window = CanvasWindow{.loaded = true};
    frmDisplay_Load();
}

void UnloadDisplayWindow() {
    if (!Window.loaded || Window.unloading) return;
    Window.unloading = true;
    frmDisplay_Unload();
    Window.loaded = false;
    lw_window_unloaded();
}

WindowHandle DisplayWindowHandle() { return Window.loaded ? 1 : 0; }
void SetDisplayCaption(const char* caption) { lw_caption(caption); }

void SetDisplayPointer(PointerState pointer) { TellPointer(pointer); }
void ShowDisplayPointer(PointerState pointer) { TellPointer(pointer); }

float DisplayClientWidth() { return static_cast<float>(Host.show.clientWidth); }
float DisplayClientHeight() { return static_cast<float>(Host.show.clientHeight); }

// The page takes no dots per inch from the browser: it is measured as the reference screen.
int DisplayDotsPerInch() { return kDotsPerInch; }
int ScreenWidthPixels() { return Host.show.screenWidth; }
int ScreenHeightPixels() { return Host.show.screenHeight; }
int ScreenDotsPerInch() { return kDotsPerInch; }

bool SetBufferSize(int width, int height) {
    if (width < 0 || height < 0) return false;
    lw_buffer_size(width, height);
    return true;
}

// The page clears its P at the size it was last given.
void ClearBuffer(int, int) { lw_clear_buffer(); }
void DarkenBuffer(int x, int y, int width, int height, std::uint8_t alpha) {
    lw_darken(x, y, width, height, alpha);
}

void CopyBufferToWindow(int x, int y, int width, int height) {
    lw_copy_buffer(x, y, width, height);
}

void ShowLabel(LabelBox box) { DrawLabelWithin(box, box.left, box.top, box.width, box.height); }

// Antialiased text drawn over itself thickens on a canvas too: only the part of the label
// that the tick has just covered is drawn again.
void DrawLabel(LabelBox box, int x, int y, int width, int height) {
    DrawLabelWithin(box, static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                    static_cast<float>(height));
}

void StartTimer(std::uint32_t milliseconds) { lw_timer(milliseconds, 1); }
void StopTimer() { lw_timer(0, 0); }

void StartSmoothTimer(std::uint32_t milliseconds) { lw_smooth_timer(milliseconds, 1); }
void StopSmoothTimer() { lw_smooth_timer(0, 0); }

// The browser's steady clock, the one its timers and animation frames keep.
std::uint32_t MillisecondsNow() {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(emscripten_get_now()));
}

// A browser does not tell a page how often the screen is drawn: the core's own pace serves.
int DisplayRefreshRate() { return 0; }

// A page has no command line: the show is the saver's as its author chose it.
void ApplyShowChoiceOverrides(ShowChoices&) {}

}  // namespace platform
