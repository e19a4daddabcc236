#include <gtest/gtest.h>

#include "platform/x11/command_options.h"

using platform::x11::CommandOptions;
using platform::x11::ParseCommandLine;
using platform::x11::Target;

namespace {

CommandOptions Parsed(const std::vector<std::string>& line) {
    auto result = ParseCommandLine(line);
    EXPECT_TRUE(result.options) << result.error;
    return result.options.value_or(CommandOptions{});
}

}  // namespace

TEST(X11CommandLine, WhereItDrawsFollowsTheDaemonsSwitchesInEitherSpelling) {
    struct Case {
        std::vector<std::string> line;
        Target target;
        unsigned long windowId;
    } cases[] = {
        {{"a.scr"}, Target::OwnFullScreen, 0},
        {{"--window", "a.scr"}, Target::OwnWindow, 0},
        {{"-root", "a.scr"}, Target::Root, 0},
        {{"--root", "--saver", "a.scr"}, Target::Root, 0},
        {{"-window-id", "0x2a00007", "a.scr"}, Target::GivenWindow, 0x2a00007},
        {{"--window-id", "1234", "a.scr"}, Target::GivenWindow, 1234},
        // xscreensaver-settings' preview: the daemon's line with the window added; the window
        // wins, whatever the order.
        {{"--root", "--saver", "a.scr", "--window-id", "0x3c00007"},
         Target::GivenWindow,
         0x3c00007},
        {{"-window-id", "0x3c00007", "-root", "a.scr"}, Target::GivenWindow, 0x3c00007},
    };
    for (const Case& c : cases) {
        const CommandOptions o = Parsed(c.line);
        EXPECT_EQ(o.target, c.target) << c.line[0];
        EXPECT_EQ(o.windowId, c.windowId) << c.line[0];
        EXPECT_EQ(o.saverPath, "a.scr");
    }
}

TEST(X11CommandLine, OptionsPassOnAsTheStoreWouldHoldThemAndAbsentOnesStayAbsent) {
    const CommandOptions given = Parsed(
        {"--no-moving", "--stretch", "--reverse", "--no-reverse", "--speed", "500", "a.scr"});
    EXPECT_EQ(given.moving, "0");
    EXPECT_EQ(given.stretch, "1");
    EXPECT_EQ(given.reverse, "0");  // the last one given counts
    EXPECT_EQ(given.speed, "500");  // the show reads it by the settings rules, range included

    const CommandOptions none = Parsed({"a.scr"});
    EXPECT_FALSE(none.moving || none.stretch || none.reverse || none.speed);
}

TEST(X11CommandLine, RefusesLinesItCannotPlayFromWithAReason) {
    const std::vector<std::string> refused[] = {
        {"--speed"},                       // a value missing
        {"-window-id", "nope", "a.scr"},   // not a window id
        {"-window-id", "0", "a.scr"},      // no window
        {"-root", "--window", "a.scr"},    // two places to draw
        {"--window-id", "9", "--window"},  // the same
        {"--add-to-xscreensaver"},         // no saver to add
        {"--frobnicate", "a.scr"},         // unknown
        {"a.scr", "b.scr"},                // two savers
    };
    for (const auto& line : refused) {
        const auto result = ParseCommandLine(line);
        EXPECT_FALSE(result.options) << (line.empty() ? "(empty)" : line[0]);
        EXPECT_FALSE(result.error.empty());
    }
    EXPECT_TRUE(ParseCommandLine({"--help"}).options->help);
}

TEST(X11CommandLine, NoSaverLeavesThePathEmptyForTheDefaultAndAddingNamesItsSaver) {
    EXPECT_TRUE(Parsed({"--root"}).saverPath.empty());
    EXPECT_EQ(Parsed({"--add-to-xscreensaver", "b.scr"}).addToXscreensaver, "b.scr");
}

TEST(X11CommandLine, HelpNamesEveryOptionAndTheDefaults) {
    const std::string text = platform::x11::UsageText("lumenweave-x11");
    for (const char* word :
         {"--root", "--window-id", "--window", "--saver", "--add-to-xscreensaver", "--moving",
          "--no-moving", "--stretch", "--no-stretch", "--reverse", "--no-reverse", "--speed",
          "default: on", "default: off", "1 (slowest) to 150 (fastest), default 75"})
        EXPECT_NE(text.find(word), std::string::npos) << word;
}
