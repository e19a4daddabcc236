// The program's command line, in the manner of X11 screen-saver programs: where to draw,
// which saver to play and the four options. Parsing touches no display, so it is tested alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/show_choices.h"

namespace platform::x11 {

enum class Target {
    OwnFullScreen,  // no -root or -window-id: a full-screen window that ends on input
    OwnWindow,      // --window: an ordinary resizable window that ends when closed
    Root,           // -root: XSCREENSAVER_WINDOW if set, else the root window
    GivenWindow,    // -window-id ID: a settings program's preview
};

struct CommandOptions {
    Target target = Target::OwnFullScreen;
    unsigned long windowId = 0;  // for GivenWindow
    std::string saverPath;       // empty when none was given: the program plays its default
    // Each option as the settings store would hold it; absent ones read as the defaults.
    std::optional<std::string> moving, stretch, reverse, speed;
    // The author's show's choices the line fixes over the saver's, each alone; absent ones
    // leave the saver's. The fade keeps the seconds as given, for the line written back.
    std::optional<PlacementChoice> placement;
    std::optional<MotionChoice> motion;
    std::optional<OrderChoice> order;
    std::optional<std::uint16_t> fadeTicks;
    std::string fadeText;
    bool help = false;
    // --add-to-xscreensaver SAVER: adds the saver to ~/.xscreensaver instead of playing.
    std::optional<std::string> addToXscreensaver;
    // --remove-from-xscreensaver SAVER: takes the saver's entries out of ~/.xscreensaver.
    std::optional<std::string> removeFromXscreensaver;
};

struct ParseResult {
    std::optional<CommandOptions> options;  // empty when the line is refused
    std::string error;                      // why, for stderr
};

ParseResult ParseCommandLine(const std::vector<std::string>& arguments);
std::string UsageText(const std::string& program);
// The show options given, spelt as the line takes them (" --placement whole --fade 1"), or
// empty.
std::string ShowOptionWords(const CommandOptions& options);
// SECONDS of a fade at the default speed as ticks of 1/15 s, halves to the even tick; empty
// when the text is no number of seconds from 0 to 2184.
std::optional<std::uint16_t> FadeTicksOf(const std::string& seconds);

}  // namespace platform::x11
