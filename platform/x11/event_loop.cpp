// The show's loop: X events, tmrDisplay's ticks and the signals that end the program, all
// waited for in one poll, so a stop is seen at once whatever the show is doing.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>

#include "platform/events.h"
#include "platform/platform.h"
#include "platform/x11/x11_host.h"

namespace platform::x11 {

namespace {

using Clock = std::chrono::steady_clock;

void Dispatch(XEvent& event) {
    const Window window = Host.window.window;
    switch (event.type) {
        case ConfigureNotify:
            if (event.xconfigure.window == window)
                WindowResized(event.xconfigure.width, event.xconfigure.height);
            break;
        case Expose:
            if (event.xexpose.count == 0) WindowExposed();
            break;
        case DestroyNotify:
            if (event.xdestroywindow.window == window) StopRequested = 1;
            break;
        case ClientMessage:
            if (static_cast<Atom>(event.xclient.data.l[0]) == Host.deleteWindow)
                platform::UnloadDisplayWindow();
            break;
        case KeyPress: frmDisplay_KeyDown(); break;
        case ButtonRelease: frmDisplay_Click(); break;
        case MotionNotify:
            frmDisplay_MouseMove(static_cast<float>(event.xmotion.x),
                                 static_cast<float>(event.xmotion.y));
            break;
        default: break;
    }
}

// Only the last of a burst of size changes is laid out: a drag would otherwise reload the
// frames at every step.
bool LaterResizePending(const XEvent& event) {
    if (event.type != ConfigureNotify) return false;
    XEvent later;
    return XCheckTypedWindowEvent(Host.display, event.xconfigure.window, ConfigureNotify, &later) &&
           (XPutBackEvent(Host.display, &later), true);
}

// One of the loop's two timers: tmrDisplay, or tmrSmooth that draws fades and pans between
// its ticks. Each runs while its interval is set; a late tick is not made up for.
struct LoopTimer {
    bool running = false;
    Clock::time_point next;

    // True when it is time to tick (and the next tick is set).
    bool Due(std::uint32_t intervalMs, Clock::time_point now) {
        const auto interval = std::chrono::milliseconds(intervalMs);
        if (intervalMs > 0 && !running) next = now + interval;
        running = intervalMs > 0;
        if (!running || now < next) return false;
        next += interval;
        if (next <= now) next = now + interval;
        return true;
    }
    int MsUntil(Clock::time_point now) const {
        return running ? static_cast<int>(
                             std::chrono::ceil<std::chrono::milliseconds>(next - now).count())
                       : -1;
    }
};

int Sooner(int a, int b) { return a < 0 ? b : b < 0 ? a : a < b ? a : b; }

}  // namespace

void RunEventLoop() {
    ::Display* d = Host.display;
    LoopTimer display, smooth;
    while (Host.window.loaded && !StopRequested) {
        while (XPending(d) && Host.window.loaded && !StopRequested) {
            XEvent event;
            XNextEvent(d, &event);
            if (!LaterResizePending(event)) Dispatch(event);
        }
        if (!Host.window.loaded || StopRequested) break;

        Clock::time_point now = Clock::now();
        if (display.Due(Host.window.timerMs, now)) {
            tmrDisplay_Timer();
            XFlush(d);
            continue;
        }
        if (smooth.Due(Host.window.smoothMs, now)) {
            tmrSmooth_Timer();
            XFlush(d);
            continue;
        }
        XFlush(d);
        const int timeout = Sooner(display.MsUntil(now), smooth.MsUntil(now));
        pollfd waits[2] = {{ConnectionNumber(d), POLLIN, 0}, {Host.wakePipe[0], POLLIN, 0}};
        poll(waits, 2, timeout);
    }
    if (Host.window.loaded) platform::UnloadDisplayWindow();
}

}  // namespace platform::x11
