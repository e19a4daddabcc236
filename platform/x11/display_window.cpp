// The display window frmDisplay on X11: a window of this program's own, or a window another
// program gave it (the root, a daemon's window, a settings program's preview), which it draws
// into and watches but never changes. P is a pixmap; lblIcon is drawn as text.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xrandr.h>

#include <chrono>
#include <cstring>

#include "common/credit_line.h"
#include "common/screen_units.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/x11/decode_ahead.h"
#include "platform/x11/show_drawing.h"
#include "platform/x11/x11_host.h"

namespace {

using platform::x11::Host;
using platform::x11::Target;

// The primary monitor, where a full-screen show goes and what a preview is measured against;
// the whole screen where the server does not tell monitors apart.
XRectangle PrimaryMonitor() {
    ::Display* d = Host.display;
    XRectangle area{0, 0, static_cast<unsigned short>(DisplayWidth(d, Host.screen)),
                    static_cast<unsigned short>(DisplayHeight(d, Host.screen))};
    int event = 0, error = 0, count = 0;
    if (!XRRQueryExtension(d, &event, &error)) return area;
    XRRMonitorInfo* monitors = XRRGetMonitors(d, RootWindow(d, Host.screen), True, &count);
    for (int i = 0; i < count; ++i) {
        if (monitors[i].primary || i == 0)
            area = {static_cast<short>(monitors[i].x), static_cast<short>(monitors[i].y),
                    static_cast<unsigned short>(monitors[i].width),
                    static_cast<unsigned short>(monitors[i].height)};
        if (monitors[i].primary) break;
    }
    if (monitors) XRRFreeMonitors(monitors);
    return area;
}

bool OwnWindow() {
    return Host.options.target == Target::OwnFullScreen || Host.options.target == Target::OwnWindow;
}

void CreateOwnWindow() {
    ::Display* d = Host.display;
    const XRectangle monitor = PrimaryMonitor();
    const bool fullScreen = Host.options.target == Target::OwnFullScreen;
    const int width = fullScreen ? monitor.width : monitor.width / 2;
    const int height = fullScreen ? monitor.height : monitor.height / 2;
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(d, Host.screen);
    attributes.event_mask = StructureNotifyMask | ExposureMask;
    if (fullScreen)
        attributes.event_mask |=
            KeyPressMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    Host.window.window = XCreateWindow(d, RootWindow(d, Host.screen), monitor.x, monitor.y, width,
                                       height, 0, Host.layout.depth, InputOutput,
                                       Host.layout.visual, CWBackPixel | CWEventMask, &attributes);
    XSetWMProtocols(d, Host.window.window, &Host.deleteWindow, 1);
    XClassHint hint{const_cast<char*>("lumenweave-x11"), const_cast<char*>("Lumenweave")};
    XSetClassHint(d, Host.window.window, &hint);
    Host.window.owned = true;
}

// The window's size now, and the screen the layout measures frames against: a show in a
// window of its own or a daemon's is its own screen; a preview or an ordinary window is
// measured against the monitor, so it shows the saver smaller, as a preview does.
void ReadSizes() {
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (XGetGeometry(Host.display, Host.window.window, &root, &x, &y, &width, &height, &border,
                     &depth)) {
        Host.window.width = static_cast<int>(width);
        Host.window.height = static_cast<int>(height);
    }
    const Target target = Host.options.target;
    if (target == Target::Root || target == Target::OwnFullScreen) {
        Host.window.screenWidth = Host.window.width;
        Host.window.screenHeight = Host.window.height;
    } else {
        const XRectangle monitor = PrimaryMonitor();
        Host.window.screenWidth = monitor.width;
        Host.window.screenHeight = monitor.height;
    }
}

Cursor BlankCursor() {
    char none[1] = {0};
    const Pixmap empty = XCreateBitmapFromData(Host.display, Host.window.window, none, 1, 1);
    XColor black{};
    const Cursor cursor = XCreatePixmapCursor(Host.display, empty, empty, &black, &black, 0, 0);
    XFreePixmap(Host.display, empty);
    return cursor;
}

// The credit line: white, right-aligned, broken between words to fit its box, drawn only
// where it meets the rectangle given.
void DrawLabelWithin(const platform::LabelBox& box, int left, int top, int width, int height) {
    const auto& w = Host.window;
    if (!Host.font) return;
    const int boxX = static_cast<int>(box.left), boxY = static_cast<int>(box.top);
    const int boxW = static_cast<int>(box.width), boxH = static_cast<int>(box.height);
    const int x0 = left > boxX ? left : boxX;
    const int y0 = top > boxY ? top : boxY;
    const int x1 = (left + width) < boxX + boxW ? left + width : boxX + boxW;
    const int y1 = (top + height) < boxY + boxH ? top + height : boxY + boxH;
    if (x1 <= x0 || y1 <= y0) return;
    XRectangle clip{static_cast<short>(x0), static_cast<short>(y0),
                    static_cast<unsigned short>(x1 - x0), static_cast<unsigned short>(y1 - y0)};
    XSetClipRectangles(Host.display, w.gc, 0, 0, &clip, 1, Unsorted);
    XSetForeground(Host.display, w.gc, WhitePixel(Host.display, Host.screen));
    XSetFont(Host.display, w.gc, Host.font->fid);
    const char* text = kCreditText;
    const int lineHeight = Host.font->ascent + Host.font->descent;
    int baseline = boxY + Host.font->ascent;
    while (*text) {
        // The longest run of whole words that fits; a single word too long is cut.
        int length = static_cast<int>(std::strlen(text)), fits = 0;
        for (int end = 1; end <= length; ++end)
            if ((end == length || text[end] == ' ') && XTextWidth(Host.font, text, end) <= boxW)
                fits = end;
        if (fits == 0) fits = length;
        const int textWidth = XTextWidth(Host.font, text, fits);
        XDrawString(Host.display, w.window, w.gc, boxX + boxW - textWidth, baseline, text, fits);
        text += fits;
        while (*text == ' ') ++text;
        baseline += lineHeight;
    }
    XSetClipMask(Host.display, w.gc, None);
}

}  // namespace

namespace platform::x11 {

// The window took a new size: it is laid out again, as a window resized on the desktop is.
void WindowResized(int width, int height) {
    if (!Host.window.loaded || (width == Host.window.width && height == Host.window.height)) return;
    ReadSizes();
    if (!Host.window.shown) return;
    XClearArea(Host.display, Host.window.window, 0, 0, 0, 0, False);
    XSetForeground(Host.display, Host.window.gc, BlackPixel(Host.display, Host.screen));
    XFillRectangle(Host.display, Host.window.window, Host.window.gc, 0, 0, Host.window.width,
                   Host.window.height);
    frmDisplay_Resize();
}

void WindowExposed() { frmDisplay_Paint(); }

// Run by hand on the root, the show would otherwise stay on the desktop after it ends.
void ClearGivenWindow() {
    XClearWindow(Host.display, Host.window.window);
    XFlush(Host.display);
}

}  // namespace platform::x11

namespace platform {

void LoadDisplayWindow() {
    const Window given = Host.window.owned ? 0 : Host.window.window;
    Host.window = x11::DrawingWindow{.loaded = true};
    if (OwnWindow())
        CreateOwnWindow();
    else {
        Host.window.window = given;
        // Another program's window: its size and its end are all this program watches.
        XSelectInput(Host.display, given, StructureNotifyMask | ExposureMask);
    }
    Host.window.gc = XCreateGC(Host.display, Host.window.window, 0, nullptr);
    XSetGraphicsExposures(Host.display, Host.window.gc, False);
    Host.window.blankCursor = BlankCursor();
    ReadSizes();
    frmDisplay_Load();
}

void MaximiseDisplayWindow() {
    if (!Host.window.owned) return;
    ::Display* d = Host.display;
    Atom fullScreen = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
    XChangeProperty(d, Host.window.window, XInternAtom(d, "_NET_WM_STATE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&fullScreen), 1);
}

void ShowDisplayWindowModal() {
    ::Display* d = Host.display;
    if (Host.window.owned) {
        XMapRaised(d, Host.window.window);
        XEvent event;
        do XWindowEvent(d, Host.window.window, StructureNotifyMask, &event);
        while (event.type != MapNotify);
        if (Host.options.target == Target::OwnFullScreen)
            XSetInputFocus(d, Host.window.window, RevertToParent, CurrentTime);
    }
    ReadSizes();
    XSetForeground(d, Host.window.gc, BlackPixel(d, Host.screen));
    XFillRectangle(d, Host.window.window, Host.window.gc, 0, 0, Host.window.width,
                   Host.window.height);
    Host.window.shown = true;
    // The window takes its size when it is first shown; the layout comes with it.
    frmDisplay_Resize();
    x11::RunEventLoop();
}

void UnloadDisplayWindow() {
    auto& w = Host.window;
    if (!w.loaded || w.unloading) return;
    w.unloading = true;
    frmDisplay_Unload();
    x11::FreeBufferPicture();
    if (w.buffer) XFreePixmap(Host.display, w.buffer);
    if (w.blankCursor) XFreeCursor(Host.display, w.blankCursor);
    if (w.gc) XFreeGC(Host.display, w.gc);
    if (w.owned) {
        XDestroyWindow(Host.display, w.window);
    } else {  // a window already gone makes this fail, which the error handler takes as the end
        XSelectInput(Host.display, w.window, NoEventMask);
        x11::ClearGivenWindow();
    }
    XFlush(Host.display);
    w.loaded = false;
}

WindowHandle DisplayWindowHandle() {
    return Host.window.loaded ? static_cast<WindowHandle>(Host.window.window) : 0;
}

void SetDisplayCaption(const char* caption) {
    if (Host.window.owned) XStoreName(Host.display, Host.window.window, caption);
}

// A hidden pointer keeps its blank shape whatever shape the show sets meanwhile.
void SetDisplayPointer(PointerState pointer) {
    if (!Host.window.owned || !pointer.shown) return;
    if (pointer.shape == Pointer::Hourglass) {
        const Cursor watch = XCreateFontCursor(Host.display, XC_watch);
        XDefineCursor(Host.display, Host.window.window, watch);
        XFreeCursor(Host.display, watch);
    } else {
        XUndefineCursor(Host.display, Host.window.window);
    }
    XFlush(Host.display);
}

// Shown, the pointer takes the window's default shape.
void ShowDisplayPointer(PointerState pointer) {
    if (!Host.window.owned) return;
    if (pointer.shown)
        XUndefineCursor(Host.display, Host.window.window);
    else
        XDefineCursor(Host.display, Host.window.window, Host.window.blankCursor);
}

float DisplayClientWidth() { return static_cast<float>(Host.window.width); }
float DisplayClientHeight() { return static_cast<float>(Host.window.height); }

// The show takes no dots per inch from the server: it is measured as on the reference screen.
int DisplayDotsPerInch() { return kDotsPerInch; }
int ScreenWidthPixels() { return Host.window.screenWidth; }
int ScreenHeightPixels() { return Host.window.screenHeight; }
int ScreenDotsPerInch() { return kDotsPerInch; }

bool SetBufferSize(int width, int height) {
    auto& w = Host.window;
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return false;
    if (width == w.pixmapW && height == w.pixmapH && w.buffer) return true;
    x11::FreeBufferPicture();
    if (w.buffer) XFreePixmap(Host.display, w.buffer);
    w.buffer = XCreatePixmap(Host.display, w.window, width, height, Host.layout.depth);
    w.pixmapW = width;
    w.pixmapH = height;
    x11::MakeBufferPicture();
    return true;
}

void ClearBuffer(int width, int height) {
    auto& w = Host.window;
    if (!w.buffer) return;
    XSetForeground(Host.display, w.gc, BlackPixel(Host.display, Host.screen));
    XFillRectangle(Host.display, w.buffer, w.gc, 0, 0, width, height);
}

void CopyBufferToWindow(int x, int y, int width, int height) {
    auto& w = Host.window;
    if (!w.buffer) return;
    XCopyArea(Host.display, w.buffer, w.window, w.gc, 0, 0, width, height, x, y);
    if (Host.drawings++ == 0) Host.firstDrawingMs = MillisecondsNow();
    x11::DrawingShown();
}

// The window was cleared before the layout that shows the label: it is drawn at once.
void ShowLabel(LabelBox box) {
    DrawLabelWithin(box, static_cast<int>(box.left), static_cast<int>(box.top),
                    static_cast<int>(box.width), static_cast<int>(box.height));
}

// Core-font text is not smoothed, so drawing it again over itself changes nothing; it is
// still drawn only where the tick has just covered it.
void DrawLabel(LabelBox box, int x, int y, int width, int height) {
    DrawLabelWithin(box, x, y, width, height);
}

// The event loop ticks while the interval is set (event_loop.cpp).
void StartTimer(std::uint32_t milliseconds) { Host.window.timerMs = milliseconds; }
void StopTimer() { Host.window.timerMs = 0; }
void StartSmoothTimer(std::uint32_t milliseconds) { Host.window.smoothMs = milliseconds; }
void StopSmoothTimer() { Host.window.smoothMs = 0; }

std::uint32_t MillisecondsNow() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The rate of the mode the primary monitor's controller shows (else the first one lit), from
// the server's current configuration: asking for it does not make the server probe the
// outputs again. 0 where the server has no RandR 1.3 or the mode gives no timings.
int DisplayRefreshRate() {
    ::Display* d = Host.display;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!d || !XRRQueryExtension(d, &event, &error) || !XRRQueryVersion(d, &major, &minor) ||
        major * 100 + minor < 103)
        return 0;
    const Window root = RootWindow(d, Host.screen);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(d, root);
    if (!resources) return 0;
    RRCrtc crtc = 0;
    const RROutput primary = XRRGetOutputPrimary(d, root);
    if (XRROutputInfo* output = primary ? XRRGetOutputInfo(d, resources, primary) : nullptr) {
        crtc = output->crtc;
        XRRFreeOutputInfo(output);
    }
    double rate = 0;
    for (int i = -1; i < resources->ncrtc && rate == 0; ++i) {
        const RRCrtc id = i < 0 ? crtc : resources->crtcs[i];
        if (!id) continue;
        XRRCrtcInfo* info = XRRGetCrtcInfo(d, resources, id);
        if (!info) continue;
        for (int m = 0; m < resources->nmode; ++m) {
            const XRRModeInfo& mode = resources->modes[m];
            if (mode.id == info->mode && mode.hTotal && mode.vTotal)
                rate = double(mode.dotClock) / (double(mode.hTotal) * mode.vTotal);
        }
        XRRFreeCrtcInfo(info);
    }
    XRRFreeScreenResources(resources);
    return static_cast<int>(rate + 0.5);
}

}  // namespace platform
