#include "platform/x11/command_options.h"

#include <cerrno>
#include <cstdlib>

#include "common/saver_settings.h"
#include "common/setting_keys.h"

namespace platform::x11 {

namespace {

const char* OnOff(const char* storedDefault) { return storedDefault[0] == '0' ? "off" : "on"; }

// Window ids come in decimal or, as xwininfo prints them, in hexadecimal with 0x.
bool ParseWindowId(const std::string& text, unsigned long& id) {
    if (text.empty() || text[0] == '-') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 0);
    if (errno != 0 || end == text.c_str() || *end != '\0' || value == 0) return false;
    id = value;
    return true;
}

// Daemons spell their switches with one dash; people often type two. Both are taken.
std::string Normalised(const std::string& argument) {
    if (argument.size() > 2 && argument[0] == '-' && argument[1] == '-') return argument.substr(1);
    return argument;
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandOptions options;
    bool root = false, windowId = false, window = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& raw = arguments[i];
        const std::string arg = Normalised(raw);
        auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size()) return false;
            out = arguments[++i];
            return true;
        };
        std::string text;
        if (arg == "-help" || arg == "-h") {
            options.help = true;
        } else if (arg == "-root") {
            root = true;
        } else if (arg == "-window-id") {
            if (!value(text) || !ParseWindowId(text, options.windowId))
                return {std::nullopt, raw + " needs a window id (decimal or 0x hexadecimal)"};
            windowId = true;
        } else if (arg == "-window") {
            window = true;
        } else if (arg == "-saver") {
            if (!value(options.saverPath) || options.saverPath.empty())
                return {std::nullopt, raw + " needs the saver's file"};
        } else if (arg == "-add-to-xscreensaver") {
            if (!value(text) || text.empty())
                return {std::nullopt, raw + " needs the saver's file"};
            options.addToXscreensaver = text;
        } else if (arg == "-moving" || arg == "-no-moving") {
            options.moving = arg == "-moving" ? "1" : "0";
        } else if (arg == "-stretch" || arg == "-no-stretch") {
            options.stretch = arg == "-stretch" ? "1" : "0";
        } else if (arg == "-reverse" || arg == "-no-reverse") {
            options.reverse = arg == "-reverse" ? "1" : "0";
        } else if (arg == "-speed") {
            // Passed on as text: the show reads it by the settings rules, out-of-range
            // values included, exactly as it reads the stored option.
            if (!value(text)) return {std::nullopt, raw + " needs a number"};
            options.speed = text;
        } else if (!raw.empty() && raw[0] == '-' && raw != "-") {
            return {std::nullopt, "unknown option " + raw};
        } else if (options.saverPath.empty()) {
            options.saverPath = raw;
        } else {
            return {std::nullopt, "more than one saver given: " + raw};
        }
    }
    if (options.help || options.addToXscreensaver) return {options, {}};
    // xscreensaver's settings program starts the daemon's line for its preview with the window
    // added: --root and --window-id together, in either order, and the window wins.
    if (window && (root || windowId))
        return {std::nullopt, "--window cannot be given with --root or --window-id"};
    options.target = windowId ? Target::GivenWindow
                     : root   ? Target::Root
                     : window ? Target::OwnWindow
                              : Target::OwnFullScreen;
    return {options, {}};
}

std::string UsageText(const std::string& program) {
    return "usage: " + program +
           " [options] [[--saver] SAVER.scr]\n"
           "Plays a Lumenweave saver on X11.\n"
           "\n"
           "Where it draws:\n"
           "  (none)            its own full-screen window; a key, a click or a move of the\n"
           "                    mouse ends it\n"
           "  --window          an ordinary resizable window that ends when closed\n"
           "  --root            the window in XSCREENSAVER_WINDOW, else the root window\n"
           "  --window-id ID    the window ID (a settings program's preview); it wins over\n"
           "                    --root, as xscreensaver's settings program gives both\n"
           "\n"
           "Options (the defaults are the saver's own defaults):\n"
           "  --saver PATH      the saver to play (or give it as the first argument);\n"
           "                    without one, ~/.lumenweave.scr\n"
           "  --moving, --no-moving      the frame moves about the screen (default: " +
           OnOff(kMovingDefault) +
           ")\n"
           "  --stretch, --no-stretch    the frame fills the screen's height (default: " +
           OnOff(kStretchDefault) +
           ")\n"
           "  --reverse, --no-reverse    plays forwards, then back (default: " +
           OnOff(kReverseDefault) +
           ")\n"
           "  --speed N         " +
           std::to_string(kSlowestSpeed) + " (slowest) to " + std::to_string(kFastestSpeed) +
           " (fastest), default " + std::to_string(kDefaultSpeed) + "; other values read as " +
           std::to_string(kDefaultSpeed) +
           "\n"
           "  --add-to-xscreensaver SAVER  puts a line that plays SAVER, with the options\n"
           "                    given, first in the programs of ~/.xscreensaver, keeping the\n"
           "                    rest of the file\n"
           "  --help            this text\n"
           "\n"
           "Ends at once on SIGTERM, SIGINT or SIGHUP. A saver that cannot be played: in its own\n"
           "window, the reason on stderr and status 1; under a daemon (--root, --window-id), the\n"
           "reason drawn on the window until the daemon ends it.\n"
           "The one-dash spellings (-root, -window-id ...) are taken as well. A saver whose\n"
           "decoded frames would pass a quarter of the memory (LUMENWEAVE_DECODED_BUDGET_MB)\n"
           "is kept as JPEG and decoded as it plays.\n";
}

}  // namespace platform::x11
