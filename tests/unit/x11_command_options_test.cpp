/*
 * Checks ParseCommandLine, which turns X11 command-line words into CommandOptions or an error
 * text, along with FadeTicksOf and UsageText. Where to draw is chosen by -root, --window or
 * -window-id, each spelled with one or two dashes, and a window id beats -root in any order.
 * Settings options become the text the store would hold, show options become choice values, and
 * any option left out stays empty so the saver's own value applies. Parsed fails the test with the
 * parser's reason when a line is refused.
 */
#include <gtest/gtest.h>

#include "platform/x11/command_options.h"

using platform::x11::CommandOptions;
using platform::x11::ParseCommandLine;
using platform::x11::Target;

namespace {

// value_or hands back default options after a failed expectation, so the caller's checks still
// run.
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
    // In every case a.scr ends up as the saver path, whether it comes before or after the
    // switches.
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
    // Absent options are empty optionals rather than default texts, so the store's own values can
    // apply.
    EXPECT_FALSE(none.moving || none.stretch || none.reverse || none.speed);
}

TEST(X11CommandLine, ShowOptionsFixEachChoiceAloneAndAbsentOnesLeaveTheSavers) {
    const CommandOptions all = Parsed({"--placement", "fill", "--motion", "pan-zoom", "--order",
                                       "shuffle", "--fade", "1", "a.scr"});
    EXPECT_EQ(all.placement, PlacementChoice::Fill);
    EXPECT_EQ(all.motion, MotionChoice::PanZoom);
    EXPECT_EQ(all.order, OrderChoice::Shuffle);
    // One second of fade becomes 15 ticks.
    EXPECT_EQ(all.fadeTicks, 15);

    const CommandOptions viewer =
        Parsed({"--placement", "viewer", "--motion", "still", "--order", "forward", "a.scr"});
    EXPECT_EQ(viewer.placement, PlacementChoice::Viewer);
    EXPECT_EQ(viewer.motion, MotionChoice::Still);
    EXPECT_EQ(viewer.order, OrderChoice::Forward);
    // A choice that is not given stays empty, so each choice is fixed on its own.
    EXPECT_FALSE(viewer.fadeTicks);

    const CommandOptions one = Parsed({"--placement", "whole", "a.scr"});
    EXPECT_EQ(one.placement, PlacementChoice::Whole);
    EXPECT_FALSE(one.motion || one.order || one.fadeTicks);
}

// Seconds times 15 are rounded half to even. The refusal depends on the seconds, not the ticks:
// 2184 gives 32760, 2185 would give 32775, and 2184.0000001 would round to 32760 yet is refused.
// Signs, units and exponents are refused, and a leading point is allowed, so ".2" gives 3.
TEST(X11CommandLine, FadeSecondsBecomeTicksHalvesToTheEvenTick) {
    struct Case {
        const char* seconds;
        int ticks;  // -1: refused
    } cases[] = {
        {"0", 0},
        {"1", 15},
        {"0.5", 8},   // 7.5 ticks: to 8, the even one
        {"0.1", 2},   // 1.5 ticks: to 2
        {"0.3", 4},   // 4.5 ticks: to 4
        {"0.7", 10},  // 10.5 ticks: to 10
        {"2.0", 30},
        {"2184", 32760},
        {".2", 3},
        {"2184.0000001", -1},
        {"2185", -1},
        {"-1", -1},
        {"1s", -1},
        {"", -1},
        {".", -1},
        {"1e3", -1},
        {"99999999999999999999", -1},
    };
    for (const Case& c : cases) {
        const auto ticks = platform::x11::FadeTicksOf(c.seconds);
        // 65535 as the fallback makes a missing result fail the comparison instead of matching.
        if (c.ticks < 0)
            EXPECT_FALSE(ticks) << c.seconds;
        else
            EXPECT_EQ(ticks.value_or(65535), c.ticks) << c.seconds;
    }
}

// Each refused line must carry a non-empty reason, while "--help" alone parses without a saver and
// sets help.
TEST(X11CommandLine, RefusesLinesItCannotPlayFromWithAReason) {
    const std::vector<std::string> refused[] = {
        {"--speed"},                          // a value missing
        {"-window-id", "nope", "a.scr"},      // not a window id
        {"-window-id", "0", "a.scr"},         // no window
        {"-root", "--window", "a.scr"},       // two places to draw
        {"--window-id", "9", "--window"},     // the same
        {"--add-to-xscreensaver"},            // no saver to add
        {"--frobnicate", "a.scr"},            // unknown
        {"a.scr", "b.scr"},                   // two savers
        {"--placement", "stretch", "a.scr"},  // not a placement
        {"--motion", "pan", "a.scr"},         // not a motion
        {"--order", "reverse", "a.scr"},      // not an order
        {"--fade", "3000", "a.scr"},          // past the longest fade
        {"--fade"},                           // no seconds
    };
    for (const auto& line : refused) {
        const auto result = ParseCommandLine(line);
        EXPECT_FALSE(result.options) << (line.empty() ? "(empty)" : line[0]);
        EXPECT_FALSE(result.error.empty());
    }
    EXPECT_TRUE(ParseCommandLine({"--help"}).options->help);
}

// With no saver named, saverPath stays empty so a default can be used, and --add-to-xscreensaver
// takes the next word as its saver.
TEST(X11CommandLine, NoSaverLeavesThePathEmptyForTheDefaultAndAddingNamesItsSaver) {
    EXPECT_TRUE(Parsed({"--root"}).saverPath.empty());
    EXPECT_EQ(Parsed({"--add-to-xscreensaver", "b.scr"}).addToXscreensaver, "b.scr");
}

// UsageText must name every switch, both of its flag forms, the show options with their values,
// the defaults and the speed range, so an undocumented option fails here.
TEST(X11CommandLine, HelpNamesEveryOptionAndTheDefaults) {
    const std::string text = platform::x11::UsageText("lumenweave-x11");
    for (const char* word :
         {"--root", "--window-id", "--window", "--saver", "--add-to-xscreensaver", "--moving",
          "--no-moving", "--stretch", "--no-stretch", "--reverse", "--no-reverse", "--speed",
          "--placement whole|fill|viewer", "--motion still|pan-zoom|viewer",
          "--order forward|shuffle|viewer", "--fade SECONDS", "default: on", "default: off",
          "1 (slowest) to 150 (fastest), default 75"})
        EXPECT_NE(text.find(word), std::string::npos) << word;
}
