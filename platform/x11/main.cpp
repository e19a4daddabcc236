// lumenweave-x11: plays a saver on X11, in a window of its own, in a window a daemon or a
// settings program gives it, or on the root window.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/platform.h"
#include "platform/x11/command_options.h"
#include "platform/x11/x11_host.h"

namespace {

using platform::x11::Host;
using platform::x11::Target;

constexpr int kFailedStatus = 1;
constexpr int kUsageStatus = 2;

// A daemon stops its display program with a signal: the loop wakes and unloads the show.
void OnStopSignal(int) {
    platform::x11::StopRequested = 1;
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = write(Host.wakePipe[1], &byte, 1);
}

bool CatchStopSignals() {
    if (pipe2(Host.wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        if (sigaction(signal, &action, nullptr) != 0) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 0 ? argv[0] : "lumenweave-x11";
    const platform::x11::ParseResult parsed =
        platform::x11::ParseCommandLine(std::vector<std::string>(argv + (argc > 0), argv + argc));
    if (!parsed.options) {
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), parsed.error.c_str(),
                     platform::x11::UsageText(program).c_str());
        return kUsageStatus;
    }
    if (parsed.options->help) {
        std::fputs(platform::x11::UsageText(program).c_str(), stdout);
        return 0;
    }
    if (!CatchStopSignals() || !platform::x11::Connect(*parsed.options)) return kFailedStatus;

    // A preview is the settings program's small picture of the show; everything else is the
    // show itself.
    StartShow(Host.options.target == Target::GivenWindow);
    if (Host.window.loaded) {
        if (Host.options.target == Target::OwnFullScreen) platform::MaximiseDisplayWindow();
        platform::ShowDisplayWindowModal();
    }
    EndShow();
    XCloseDisplay(Host.display);
    if (platform::x11::StopRequested) return 0;
    return Host.failed ? kFailedStatus : 0;
}
