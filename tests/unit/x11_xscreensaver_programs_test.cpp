/*
 * Tests the building of an xscreensaver "programs" entry for a saver file, and the editing of the
 * programs setting in the text of an xscreensaver settings file. ProgramsEntry makes a
 * double-quoted label from the file's name, then a lumenweave-x11 command line carrying only the
 * options that differ from their defaults, with --saver and the path last. WithEntryInPrograms
 * puts an entry first in the list and rewrites every entry in one tabbed, backslash-continued
 * layout. It replaces any entry for the same saver path, and it creates the list when the file has
 * none. WithoutSaverInPrograms drops a path's entries and reports how many it dropped. Every test
 * works on strings alone.
 */
#include <gtest/gtest.h>

#include "platform/x11/xscreensaver_programs.h"

using platform::x11::ProgramsEntry;
using platform::x11::WithEntryInPrograms;
using platform::x11::WithoutSaverInPrograms;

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
    // moving "0" becomes --no-moving, stretch "1" becomes --stretch, and speed "120" becomes
    // --speed 120, in that order, with --saver after them.
    options.moving = "0";
    options.stretch = "1";
    options.reverse = "1";  // the default: left out, as the settings program leaves it out
    options.speed = "120";
    EXPECT_EQ(
        ProgramsEntry("/a.scr", options),
        "\"Lumenweave: a\" lumenweave-x11 --root --no-moving --stretch --speed 120 --saver /a.scr");
    // Resetting to {} clears every option, so the next entry shows only the choices set below.
    options = {};
    options.placement = PlacementChoice::Whole;
    options.motion = MotionChoice::PanZoom;
    options.order = OrderChoice::Forward;
    options.fadeTicks = 8;
    // The --fade flag carries this text, "0.5", and not the tick count.
    options.fadeText = "0.5";
    EXPECT_EQ(ProgramsEntry("/a.scr", options),
              "\"Lumenweave: a\" lumenweave-x11 --root --placement whole --motion pan-zoom --order "
              "forward --fade 0.5 --saver /a.scr");
    // Both values equal the defaults, so only --root and --saver remain.
    options = {};
    options.speed = "75";
    options.moving = "1";
    EXPECT_EQ(ProgramsEntry("/a.scr", options),
              "\"Lumenweave: a\" lumenweave-x11 --root --saver /a.scr");
}

TEST(X11XscreensaverPrograms, TheEntryQuotesOnlyWhatTheShellWouldSplit) {
    // The label is the file's name without its directory or its .scr ending.
    EXPECT_EQ(ProgramsEntry("/home/me/holiday.scr"),
              "\"Lumenweave: holiday\" lumenweave-x11 --root --saver /home/me/holiday.scr");
    // A space forces single quotes around the path, and the apostrophe inside them is written as
    // '\''; inside the label's double quotes it stays as it is.
    EXPECT_EQ(
        ProgramsEntry("/home/me/Bob's trip.scr"),
        "\"Lumenweave: Bob's trip\" lumenweave-x11 --root --saver '/home/me/Bob'\\''s trip.scr'");
}

TEST(X11XscreensaverPrograms, EachSaverIsAnEntryOfItsOwnAndAddingOneAgainReplacesOnlyIt) {
    const std::string entry = ProgramsEntry("/new.scr");
    // Each old entry is re-indented with four tabs and padded to the same tail before "\n\", "-
    // GL:" keeps its inner tabs, and the two blank lines after the list become one.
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
                  "\t\t\t\t\"Old one\"  /usr/bin/lumenweave-x11 --root --saver /old.scr\t\t\t    "
                  "\\n\\\n"
                  "\n"
                  "pointerHysteresis:\t10\n");
    // Adding again changes nothing; the same saver with other options replaces its own entry
    // alone, and comes first.
    EXPECT_EQ(WithEntryInPrograms(out, entry), out);
    platform::x11::CommandOptions options;
    options.reverse = "0";
    // reverse "0" becomes --no-reverse. This entry replaces the "Old one" entry although that
    // entry has another label and a full program path, because the two share the --saver path.
    const std::string again = WithEntryInPrograms(out, ProgramsEntry("/old.scr", options));
    EXPECT_EQ(again.find("Old one"), std::string::npos);
    EXPECT_NE(again.find(entry), std::string::npos);
    // The replacing entry lands before the /new.scr entry, since an added entry always goes first.
    EXPECT_LT(again.find("--no-reverse --saver /old.scr"), again.find(entry));
}

TEST(X11XscreensaverPrograms, RemovesTheEntriesOfOneSaverAndNothingElse) {
    // Starting at -1 shows that the call really sets the count.
    int removed = -1;
    const std::string out = WithoutSaverInPrograms(
        WithEntryInPrograms(kWritten, ProgramsEntry("/new.scr")), "/old.scr", removed);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(out.find("/old.scr"), std::string::npos);
    EXPECT_NE(out.find("--saver /new.scr"), std::string::npos);
    EXPECT_NE(out.find("maze --root"), std::string::npos);
    EXPECT_NE(out.find("pointerHysteresis"), std::string::npos);
    // A saver named the way the shell quotes it is found by its own name.
    const std::string quoted = WithEntryInPrograms("", ProgramsEntry("/m/Bob's trip.scr"));
    EXPECT_EQ(WithoutSaverInPrograms(quoted, "/m/Bob's trip.scr", removed).find("Bob"),
              std::string::npos);
    EXPECT_EQ(removed, 1);
    // A saver that is not there leaves the file as it was.
    EXPECT_EQ(WithoutSaverInPrograms(kWritten, "/nowhere.scr", removed), kWritten);
    EXPECT_EQ(removed, 0);
}

TEST(X11XscreensaverPrograms, AFileWithoutProgramsGainsThemAndANewFileIsJustThem) {
    const std::string entry = ProgramsEntry("/a.scr");
    const std::string programs =
        "programs:\t\t\t\t\t\t\t\t      \\\n\t\t\t\t" + entry + "\t\t\t    \\n\\\n\n";
    EXPECT_EQ(WithEntryInPrograms("", entry), programs);
    // A file without the setting keeps its text, then gets a blank line and the new list.
    EXPECT_EQ(WithEntryInPrograms("lock:\tFalse\n", entry), "lock:\tFalse\n\n" + programs);
    // The one-line form a person writes by hand.
    EXPECT_EQ(WithEntryInPrograms("programs: qix --root \\n\nlock: True\n", entry),
              "programs:\t\t\t\t\t\t\t\t      \\\n\t\t\t\t" + entry +
                  "\t\t\t    \\n\\\n\t\t\t\tqix --root\t\t\t    \\n\\\n\nlock: True\n");
}
