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

}  // namespace

void RunEventLoop() {
    ::Display* d = Host.display;
    Clock::time_point nextTick = Clock::now();
    bool ticking = false;
    while (Host.window.loaded && !StopRequested) {
        while (XPending(d) && Host.window.loaded && !StopRequested) {
            XEvent event;
            XNextEvent(d, &event);
            if (!LaterResizePending(event)) Dispatch(event);
        }
        if (!Host.window.loaded || StopRequested) break;

        const bool timerOn = Host.window.timerMs > 0;
        const auto interval = std::chrono::milliseconds(Host.window.timerMs);
        Clock::time_point now = Clock::now();
        if (timerOn && !ticking) nextTick = now + interval;
        ticking = timerOn;
        if (ticking && now >= nextTick) {
            tmrDisplay_Timer();
            XFlush(d);
            // A late tick is not made up for: the next one comes an interval after it.
            nextTick += interval;
            if (nextTick <= now) nextTick = now + interval;
            continue;
        }
        XFlush(d);
        int timeout = -1;
        if (ticking)
            timeout = static_cast<int>(
                std::chrono::ceil<std::chrono::milliseconds>(nextTick - now).count());
        pollfd waits[2] = {{ConnectionNumber(d), POLLIN, 0}, {Host.wakePipe[0], POLLIN, 0}};
        poll(waits, 2, timeout);
    }
    if (Host.window.loaded) platform::UnloadDisplayWindow();
}

}  // namespace platform::x11
