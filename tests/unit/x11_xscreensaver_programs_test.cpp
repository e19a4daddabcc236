#include <gtest/gtest.h>

#include "platform/x11/xscreensaver_programs.h"

using platform::x11::ProgramsEntry;
using platform::x11::WithEntryInPrograms;

namespace {

// A file as xscreensaver writes it, cut down: settings before and after the programs.
const char kWritten[] =
    "timeout:\t\t0:10:00\n"
    "mode:\t\trandom\n"
    "programs:\t\t\t\t\t\t\t\t      \\\n"
    "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
    "- GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
    "  \"Old one\"  /usr/bin/lumenweave-x11 --root --saver /old.scr \\n\\\n"
    "\n"
    "\n"
    "pointerHysteresis:\t10\n";

}  // namespace

TEST(X11XscreensaverPrograms, TheEntryCarriesTheOptionsThatDifferFromTheDefaults) {
    platform::x11::CommandOptions options;
    options.moving = "0";
    options.stretch = "1";
    options.reverse = "1";  // the default: left out, as the settings program leaves it out
    options.speed = "120";
    EXPECT_EQ(
        ProgramsEntry("/a.scr", options),
        "\"Lumenweave\" lumenweave-x11 --root --no-moving --stretch --speed 120 --saver /a.scr");
    options = {};
    options.placement = PlacementChoice::Whole;
    options.motion = MotionChoice::PanZoom;
    options.order = OrderChoice::Forward;
    options.fadeTicks = 8;
    options.fadeText = "0.5";
    EXPECT_EQ(ProgramsEntry("/a.scr", options),
              "\"Lumenweave\" lumenweave-x11 --root --placement whole --motion pan-zoom --order "
              "forward --fade 0.5 --saver /a.scr");
    options = {};
    options.speed = "75";
    options.moving = "1";
    EXPECT_EQ(ProgramsEntry("/a.scr", options),
              "\"Lumenweave\" lumenweave-x11 --root --saver /a.scr");
}

TEST(X11XscreensaverPrograms, TheEntryQuotesOnlyWhatTheShellWouldSplit) {
    EXPECT_EQ(ProgramsEntry("/home/me/holiday.scr"),
              "\"Lumenweave\" lumenweave-x11 --root --saver /home/me/holiday.scr");
    EXPECT_EQ(ProgramsEntry("/home/me/Bob's trip.scr"),
              "\"Lumenweave\" lumenweave-x11 --root --saver '/home/me/Bob'\\''s trip.scr'");
}

TEST(X11XscreensaverPrograms, PutsTheEntryFirstReplacesTheOldOneAndKeepsTheRest) {
    const std::string entry = ProgramsEntry("/new.scr");
    const std::string out = WithEntryInPrograms(kWritten, entry);
    EXPECT_EQ(out,
              "timeout:\t\t0:10:00\n"
              "mode:\t\trandom\n"
              "programs:\t\t\t\t\t\t\t\t      \\\n"
              "\t\t\t\t" +
                  entry +
                  "\t\t\t    \\n\\\n"
                  "\t\t\t\tmaze --root\t\t\t    \\n\\\n"
                  "\t\t\t\t- GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
                  "\n"
                  "pointerHysteresis:\t10\n");
    // Adding again changes nothing.
    EXPECT_EQ(WithEntryInPrograms(out, entry), out);
}

TEST(X11XscreensaverPrograms, AFileWithoutProgramsGainsThemAndANewFileIsJustThem) {
    const std::string entry = ProgramsEntry("/a.scr");
    const std::string programs =
        "programs:\t\t\t\t\t\t\t\t      \\\n\t\t\t\t" + entry + "\t\t\t    \\n\\\n\n";
    EXPECT_EQ(WithEntryInPrograms("", entry), programs);
    EXPECT_EQ(WithEntryInPrograms("lock:\tFalse\n", entry), "lock:\tFalse\n\n" + programs);
    // The one-line form a person writes by hand.
    EXPECT_EQ(WithEntryInPrograms("programs: qix --root \\n\nlock: True\n", entry),
              "programs:\t\t\t\t\t\t\t\t      \\\n\t\t\t\t" + entry +
                  "\t\t\t    \\n\\\n\t\t\t\tqix --root\t\t\t    \\n\\\n\nlock: True\n");
}
