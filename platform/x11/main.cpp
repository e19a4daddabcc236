// lumenweave-x11: plays a saver on X11, in a window of its own, in a window a daemon or a
// settings program gives it, or on the root window.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/platform.h"
#include "platform/x11/command_options.h"
#include "platform/x11/picture.h"
#include "platform/x11/saver_check.h"
#include "platform/x11/xscreensaver_file.h"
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

// Why a load that the file's check let through still failed: a frame the decoder refused,
// or frames that would not fit in the memory left.
std::string WhyTheLoadFailed() {
    if (!Host.decodeFailure.empty()) return "This scr file is corrupt: " + Host.decodeFailure;
    return "its frames could not be loaded: decoded, they need more than the " +
           std::to_string(Host.memoryLeft >> 20) + " MB of memory the system has free";
}

// Plays the saver; the reason it could not, or empty (a stop is no failure).
std::string Play() {
    // A preview is the settings program's small picture of the show; everything else is the
    // show itself.
    StartShow(Host.options.target == Target::GivenWindow);
    if (Host.window.loaded) {
        if (Host.options.target == Target::OwnFullScreen) platform::MaximiseDisplayWindow();
        platform::ShowDisplayWindowModal();
    }
    EndShow();
    return Host.failed && !platform::x11::StopRequested ? WhyTheLoadFailed() : std::string();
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
    platform::x11::CommandOptions options = *parsed.options;
    if (options.help) {
        std::fputs(platform::x11::UsageText(program).c_str(), stdout);
        return 0;
    }
    if (options.addToXscreensaver) return platform::x11::AddToXscreensaver(options);
    if (options.removeFromXscreensaver) return platform::x11::RemoveFromXscreensaver(options);
    // The saver a daemon's line without --saver plays, as xsecurelock's module does.
    if (options.saverPath.empty()) {
        const char* home = std::getenv("HOME");
        options.saverPath = std::string(home ? home : "") + "/.lumenweave.scr";
    }

    // Under a daemon the reason is drawn on its window; in a window of its own, the program
    // says it on stderr and ends, without the display.
    const bool underDaemon =
        options.target == Target::Root || options.target == Target::GivenWindow;
    const platform::x11::SaverCheck check = platform::x11::CheckSaver(options.saverPath);
    std::string reason = check.whyNot;
    const auto report = [&] {
        std::fprintf(stderr, "%s: %s: %s\n", program.c_str(), options.saverPath.c_str(),
                     reason.c_str());
    };
    if (!reason.empty() && !underDaemon) {
        report();
        return kFailedStatus;
    }
    if (!CatchStopSignals() || !platform::x11::Connect(options)) return kFailedStatus;
    Host.keepCompressed = check.decodedBytes > platform::x11::DecodedFramesBudget();
    if (reason.empty()) reason = Play();
    if (!reason.empty()) {
        report();
        if (underDaemon)
            platform::x11::ShowReasonUntilEnded(
                {"Lumenweave cannot play this saver:", options.saverPath, reason});
    }
    if (std::getenv("LUMENWEAVE_COUNT_DRAWINGS"))
        std::fprintf(stderr, "%s: %u drawings in %u ms from the first\n", program.c_str(),
                     Host.drawings, platform::MillisecondsNow() - Host.firstDrawingMs);
    XCloseDisplay(Host.display);
    if (platform::x11::StopRequested) return 0;
    return reason.empty() ? 0 : kFailedStatus;
}
