// A saver that cannot be played, under a daemon: the reason is drawn on the window the daemon
// gave, as xscreensaver's own programs do when they have nothing to show, and stays there
// until the daemon ends the program (a signal, or the window destroyed).
#include <poll.h>

#include <string>
#include <vector>

#include "platform/x11/x11_host.h"

namespace platform::x11 {

namespace {

constexpr int kMargin = 16;

// The text in lines that fit the width, broken between words; a word too long is cut.
std::vector<std::string> Wrapped(const std::string& text, int width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        const std::string joined = line.empty() ? word : line + ' ' + word;
        if (!line.empty() &&
            XTextWidth(Host.font, joined.c_str(), static_cast<int>(joined.size())) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = joined;
        }
        at = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void Draw(GC gc, const std::vector<std::string>& paragraphs) {
    ::Display* d = Host.display;
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(d, Host.window.window, &root, &x, &y, &width, &height, &border, &depth))
        return;
    XSetForeground(d, gc, BlackPixel(d, Host.screen));
    XFillRectangle(d, Host.window.window, gc, 0, 0, width, height);
    if (!Host.font) return;
    std::vector<std::string> lines;
    for (const std::string& paragraph : paragraphs)
        for (std::string& line : Wrapped(paragraph, static_cast<int>(width) - 2 * kMargin))
            lines.push_back(std::move(line));
    const int lineHeight = Host.font->ascent + Host.font->descent;
    int baseline = (static_cast<int>(height) - lineHeight * static_cast<int>(lines.size())) / 2 +
                   Host.font->ascent;
    if (baseline < kMargin + Host.font->ascent) baseline = kMargin + Host.font->ascent;
    XSetForeground(d, gc, WhitePixel(d, Host.screen));
    XSetFont(d, gc, Host.font->fid);
    for (const std::string& line : lines) {
        XDrawString(d, Host.window.window, gc, kMargin, baseline, line.c_str(),
                    static_cast<int>(line.size()));
        baseline += lineHeight;
    }
    XFlush(d);
}

}  // namespace

void ShowReasonUntilEnded(const std::vector<std::string>& paragraphs) {
    ::Display* d = Host.display;
    const Window window = Host.window.window;
    XSelectInput(d, window, StructureNotifyMask | ExposureMask);
    GC gc = XCreateGC(d, window, 0, nullptr);
    Draw(gc, paragraphs);
    while (!StopRequested) {
        while (XPending(d) && !StopRequested) {
            XEvent event;
            XNextEvent(d, &event);
            if (event.type == DestroyNotify && event.xdestroywindow.window == window)
                StopRequested = 1;
            else if ((event.type == Expose && event.xexpose.count == 0) ||
                     event.type == ConfigureNotify)
                Draw(gc, paragraphs);
        }
        if (StopRequested) break;
        pollfd waits[2] = {{ConnectionNumber(d), POLLIN, 0}, {Host.wakePipe[0], POLLIN, 0}};
        poll(waits, 2, -1);
    }
    XFreeGC(d, gc);
    XSelectInput(d, window, NoEventMask);
    ClearGivenWindow();
}

}  // namespace platform::x11
