/*
 * Reads the command line against one table, kOptions, whose entries each carry a spelling, a value
 * name, a help text and an apply function. ParseCommandLine looks each argument up in the table,
 * reads its value if it takes one and applies it to a Reading. After the last argument it settles
 * where to draw from the flags gathered. UsageText walks the same table section by section, so the
 * help always lists exactly what is parsed. FadeTicksOf turns seconds into ticks using only
 * integers, and ShowOptionWords spells the show choices back in the line's own words.
 */
#include "platform/x11/command_options.h"

#include <cerrno>
#include <cstdlib>

#include "common/saver_settings.h"
#include "common/setting_keys.h"

namespace platform::x11 {

namespace {

// Where the line said to draw, settled once it is all read.
struct Reading {
    CommandOptions options;
    // These flags are only recorded while reading; ParseCommandLine turns them into options.target
    // after the whole line is read, so their order on the line does not matter.
    bool root = false, windowId = false, window = false;
};

// Window ids come in decimal or, as xwininfo prints them, in hexadecimal with 0x.
bool ParseWindowId(const std::string& text, unsigned long& id) {
    // A leading minus is refused here because strtoul would negate it: "-1" would read as the
    // largest unsigned long.
    if (text.empty() || text[0] == '-') return false;
    errno = 0;
    char* end = nullptr;
    // Base 0 takes decimal, 0x hexadecimal and also a leading 0 as octal, so "010" reads as 8.
    const unsigned long value = std::strtoul(text.c_str(), &end, 0);
    // Refused when it is out of range, has no digits, has text after the number, or is zero.
    if (errno != 0 || end == text.c_str() || *end != '\0' || value == 0) return false;
    id = value;
    return true;
}

std::string OnOff(const char* storedDefault) { return storedDefault[0] == '0' ? "off" : "on"; }

// One option: its spelling (two dashes; one is taken too), the name of its value or none and
// what it needs when that is missing, a second spelling that turns it off, what --help says of
// it, and what it does. `apply` returns an error for stderr, or an empty text; `off` says the
// second spelling was given.
struct Option {
    const char* name;
    const char* value;
    // Appended after the argument when its value is missing, giving for example "--speed needs a
    // number".
    const char* needs;
    const char* offName;
    std::string (*help)();
    std::string (*apply)(Reading&, const std::string& value, bool off);
};

// UsageText prints the sections in a fixed order under their own headings; within a section,
// entries keep their order in the table.
enum class Section { Where, Options, Show };

struct Entry {
    Section section;
    Option option;
};

// Writes "0" or "1", the text the settings store holds for an off or on option; it never reports
// an error.
std::string Stored(std::optional<std::string>& into, bool off) {
    into = off ? "0" : "1";
    return {};
}

// The words of a show choice, in the order of its enumeration.
constexpr const char* kPlacementWords[] = {"viewer", "whole", "fill"};
constexpr const char* kMotionWords[] = {"viewer", "still", "pan-zoom"};
constexpr const char* kOrderWords[] = {"viewer", "forward", "shuffle"};

template <typename Choice, std::size_t N>
std::string Chosen(std::optional<Choice>& into, const char* const (&words)[N],
                   const std::string& value) {
    // For example, "fill" matches at index 2 and stores choice 2; a word with no match gives
    // "needs one of viewer, whole, fill".
    for (std::size_t i = 0; i < N; ++i)
        if (value == words[i]) {
            into = static_cast<Choice>(i);
            return {};
        }
    std::string error = "needs one of";
    for (std::size_t i = 0; i < N; ++i) error += std::string(i ? ", " : " ") + words[i];
    return error;
}

constexpr int kTicksPerSecond = 15;  // at the default speed
// FadeTicksOf casts its result to 16 bits; 2184 × 15 = 32760 ticks, which fits.
constexpr int kLongestFadeSeconds = 2184;
// This keeps the scale at no more than 10^9, so the 64-bit products in FadeTicksOf cannot overflow
// even with the largest whole part that is read.
constexpr int kMostFractionDigits = 9;

// Lookup takes the first entry that matches, in this order.
const Entry kOptions[] = {
    {Section::Where,
     {"--window", nullptr, nullptr, nullptr,
      [] { return std::string("an ordinary resizable window that ends when closed"); },
      [](Reading& r, const std::string&, bool) {
          r.window = true;
          return std::string();
      }}},
    {Section::Where,
     {"--root", nullptr, nullptr, nullptr,
      [] { return std::string("the window in XSCREENSAVER_WINDOW, else the root window"); },
      [](Reading& r, const std::string&, bool) {
          r.root = true;
          return std::string();
      }}},
    {Section::Where,
     {"--window-id", "ID", "needs a window id (decimal or 0x hexadecimal)", nullptr,
      [] {
          return std::string(
              "the window ID (a settings program's preview); it wins over "
              "--root, as xscreensaver's settings program gives both");
      },
      [](Reading& r, const std::string& value, bool) {
          // ParseWindowId writes into options.windowId only on success.
          if (!ParseWindowId(value, r.options.windowId))
              return std::string("needs a window id (decimal or 0x hexadecimal)");
          r.windowId = true;
          return std::string();
      }}},
    {Section::Options,
     {"--saver", "PATH", "needs the saver's file", nullptr,
      [] {
          return std::string(
              "the saver to play (or give it as the first argument); without "
              "one, ~/.lumenweave.scr");
      },
      [](Reading& r, const std::string& value, bool) {
          r.options.saverPath = value;
          // An empty path is refused with the same words as a missing one.
          return std::string(value.empty() ? "needs the saver's file" : "");
      }}},
    {Section::Options,
     {"--moving", nullptr, nullptr, "--no-moving",
      [] { return "the frame moves about the screen (default: " + OnOff(kMovingDefault) + ")"; },
      [](Reading& r, const std::string&, bool off) { return Stored(r.options.moving, off); }}},
    {Section::Options,
     {"--stretch", nullptr, nullptr, "--no-stretch",
      [] {
          return "the frame fills the screen's height (default: " + OnOff(kStretchDefault) + ")";
      },
      [](Reading& r, const std::string&, bool off) { return Stored(r.options.stretch, off); }}},
    {Section::Options,
     {"--reverse", nullptr, nullptr, "--no-reverse",
      [] { return "plays forwards, then back (default: " + OnOff(kReverseDefault) + ")"; },
      [](Reading& r, const std::string&, bool off) { return Stored(r.options.reverse, off); }}},
    {Section::Options,
     {"--speed", "N", "needs a number", nullptr,
      [] {
          return std::to_string(kSlowestSpeed) + " (slowest) to " + std::to_string(kFastestSpeed) +
                 " (fastest), default " + std::to_string(kDefaultSpeed) +
                 "; other values read as " + std::to_string(kDefaultSpeed);
      },
      // Passed on as text: the show reads it by the settings rules, out-of-range values
      // included, exactly as it reads the stored option.
      [](Reading& r, const std::string& value, bool) {
          // This is not checked here, so any text is accepted.
          r.options.speed = value;
          return std::string();
      }}},
    {Section::Show,
     {"--placement", "whole|fill|viewer", "needs whole, fill or viewer", nullptr,
      [] {
          return std::string(
              "each frame whole at its own shape, or filling the screen (what "
              "overhangs cut), or as --stretch says");
      },
      [](Reading& r, const std::string& value, bool) {
          return Chosen(r.options.placement, kPlacementWords, value);
      }}},
    {Section::Show,
     {"--motion", "still|pan-zoom|viewer", "needs still, pan-zoom or viewer", nullptr,
      [] {
          return std::string(
              "frames in place, or drifting and zooming slowly over the whole "
              "screen, or as --moving says");
      },
      [](Reading& r, const std::string& value, bool) {
          return Chosen(r.options.motion, kMotionWords, value);
      }}},
    {Section::Show,
     {"--order", "forward|shuffle|viewer", "needs forward, shuffle or viewer", nullptr,
      [] {
          return std::string(
              "1, 2, ..., N, 1 ...; or every frame once a pass in a new order each "
              "pass; or as --reverse says");
      },
      [](Reading& r, const std::string& value, bool) {
          return Chosen(r.options.order, kOrderWords, value);
      }}},
    {Section::Show,
     {"--fade", "SECONDS", "needs seconds from 0 to 2184", nullptr,
      [] {
          return std::string(
              "each frame fades into the next over SECONDS at the default speed "
              "(in ticks of 1/15 s, which Speed scales), 0 to 2184; 0 cuts");
      },
      [](Reading& r, const std::string& value, bool) {
          const std::optional<std::uint16_t> ticks = FadeTicksOf(value);
          if (!ticks) return std::string("needs seconds from 0 to 2184");
          r.options.fadeTicks = ticks;
          // The text is kept as given, so "1.50" is written back as "1.50" rather than as its
          // ticks.
          r.options.fadeText = value;
          return std::string();
      }}},
    {Section::Options,
     {"--add-to-xscreensaver", "SAVER", "needs the saver's file", nullptr,
      [] {
          return std::string(
              "puts a line that plays SAVER, with the options given, first in the programs "
              "of ~/.xscreensaver, labelled with the saver's name (\"Lumenweave: holiday\"); "
              "it replaces an earlier line for the same saver and keeps the rest of the file");
      },
      [](Reading& r, const std::string& value, bool) {
          if (value.empty()) return std::string("needs the saver's file");
          r.options.addToXscreensaver = value;
          return std::string();
      }}},
    {Section::Options,
     {"--remove-from-xscreensaver", "SAVER", "needs the saver's file", nullptr,
      [] {
          return std::string(
              "takes the lines that play SAVER out of the programs of ~/.xscreensaver, "
              "keeping the rest of the file");
      },
      [](Reading& r, const std::string& value, bool) {
          if (value.empty()) return std::string("needs the saver's file");
          r.options.removeFromXscreensaver = value;
          return std::string();
      }}},
    {Section::Options,
     {"--help", nullptr, nullptr, nullptr, [] { return std::string("this text"); },
      [](Reading& r, const std::string&, bool) {
          r.options.help = true;
          return std::string();
      }}},
};

// Daemons spell their switches with one dash; people often type two. Both are taken.
bool Spelled(const std::string& argument, const char* name) {
    // name + 1 skips the first dash, so "--root" also matches "-root".
    return argument == name || argument == name + 1;
}

// Wraps `text` at 88 columns, each line after the first indented to column 30.
std::string Wrapped(const std::string& first, const std::string& text) {
    std::string out = "  " + first;
    std::size_t column = out.size();
    // A name shorter than the column is padded to column 28. A longer name stands on its own line,
    // and its text starts at column 28 on the next line.
    if (column < 28) {
        out.append(28 - column, ' ');
        column = 28;
    } else {
        out += "\n" + std::string(28, ' ');
        column = 28;
    }
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        // The first word on each line is always placed, even if it passes column 88; words are
        // never split.
        if (column > 28 && column + 1 + word.size() > 88) {
            out += "\n" + std::string(28, ' ');
            column = 28;
        } else if (column > 28) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        // Skips the single space. After the last word, end equals the size, so at goes past it and
        // the loop ends.
        at = end + 1;
    }
    return out + "\n";
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& arguments) {
    Reading r;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& raw = arguments[i];
        const Option* found = nullptr;
        bool off = false;
        // Both spellings are tried. For "--no-moving", found is the --moving entry with off set.
        for (const Entry& entry : kOptions) {
            const Option& o = entry.option;
            if (Spelled(raw, o.name) || (o.offName && Spelled(raw, o.offName))) {
                found = &o;
                off = o.offName && Spelled(raw, o.offName);
                break;
            }
        }
        // "-h" is checked apart from the table, since Spelled would match only "--help" or
        // "-help".
        if (raw == "-h") {
            r.options.help = true;
        } else if (found) {
            std::string value;
            if (found->value) {
                if (i + 1 >= arguments.size()) return {std::nullopt, raw + " " + found->needs};
                // The next argument is consumed whatever it is, so "--saver --root" plays a saver
                // named "--root".
                value = arguments[++i];
            }
            if (std::string error = found->apply(r, value, off); !error.empty())
                return {std::nullopt, raw + " " + error};
        } else if (!raw.empty() && raw[0] == '-' && raw != "-") {
            return {std::nullopt, "unknown option " + raw};
        } else if (r.options.saverPath.empty()) {
            r.options.saverPath = raw;
        } else {
            return {std::nullopt, "more than one saver given: " + raw};
        }
    }
    CommandOptions& options = r.options;
    // These return before the checks on where to draw, so "--help --window --root" is still
    // accepted.
    if (options.help || options.addToXscreensaver || options.removeFromXscreensaver)
        return {options, {}};
    // xscreensaver's settings program starts the daemon's line for its preview with the window
    // added: --root and --window-id together, in either order, and the window wins.
    if (r.window && (r.root || r.windowId))
        return {std::nullopt, "--window cannot be given with --root or --window-id"};
    // A window id wins over --root, --root over --window, and with none of them the program draws
    // full screen.
    options.target = r.windowId ? Target::GivenWindow
                     : r.root   ? Target::Root
                     : r.window ? Target::OwnWindow
                                : Target::OwnFullScreen;
    return {options, {}};
}

std::optional<std::uint16_t> FadeTicksOf(const std::string& seconds) {
    std::uint64_t whole = 0, fraction = 0, scale = 1;
    std::size_t at = 0;
    // Digits stop accumulating once whole passes 1000000. The unread digit then fails the end
    // check below, so "99999999" is refused.
    while (at < seconds.size() && seconds[at] >= '0' && seconds[at] <= '9' && whole <= 1000000)
        whole = whole * 10 + std::uint64_t(seconds[at++] - '0');
    const std::size_t wholeDigits = at;
    std::size_t fractionDigits = 0;
    if (at < seconds.size() && seconds[at] == '.')
        for (++at; at < seconds.size() && seconds[at] >= '0' && seconds[at] <= '9'; ++at) {
            if (++fractionDigits > kMostFractionDigits) return std::nullopt;
            fraction = fraction * 10 + std::uint64_t(seconds[at] - '0');
            scale *= 10;
        }
    // At least one digit is needed anywhere: "." is refused, while ".5" and "5." are accepted.
    if (at != seconds.size() || wholeDigits + fractionDigits == 0) return std::nullopt;
    // For "1.5": whole 1, fraction 5, scale 10, so exact = 15 × 15 = 225 tenths of a tick, which
    // is 22 ticks with a remainder of 5.
    const std::uint64_t exact = (whole * scale + fraction) * kTicksPerSecond;  // in 1/scale ticks
    // This compares the exact seconds, so "2184.0" is accepted and "2184.01" is refused.
    if (whole * scale + fraction > std::uint64_t(kLongestFadeSeconds) * scale) return std::nullopt;
    std::uint64_t ticks = exact / scale;
    const std::uint64_t rest = exact % scale;
    // A half rounds to the even tick. For "1.5", 22.5 rounds to 22; for "0.1", 1.5 rounds to 2;
    // anything more than a half rounds up.
    if (rest * 2 > scale || (rest * 2 == scale && ticks % 2 == 1)) ++ticks;
    return static_cast<std::uint16_t>(ticks);
}

// Each choice adds a leading space and its words; the fade uses its text as given, for example "
// --placement whole --fade 1".
std::string ShowOptionWords(const CommandOptions& options) {
    std::string words;
    if (options.placement)
        words += std::string(" --placement ") + kPlacementWords[int(*options.placement)];
    if (options.motion) words += std::string(" --motion ") + kMotionWords[int(*options.motion)];
    if (options.order) words += std::string(" --order ") + kOrderWords[int(*options.order)];
    if (options.fadeTicks) words += " --fade " + options.fadeText;
    return words;
}

std::string UsageText(const std::string& program) {
    std::string text = "usage: " + program + " [options] [[--saver] SAVER.scr]\n" +
                       "Plays a Lumenweave saver on X11.\n\n" + "Where it draws:\n" +
                       Wrapped("(none)",
                               "its own full-screen window; a key, a click or a move "
                               "of the mouse ends it");
    // The Where section opens with the "(none)" line above. The other two sections each get a
    // heading before their entries.
    for (Section section : {Section::Where, Section::Options, Section::Show}) {
        if (section == Section::Options)
            text += "\nOptions (the defaults are the saver's own defaults):\n";
        if (section == Section::Show)
            text +=
                "\nThe show (each given one wins over the saver's own choice; viewer leaves it "
                "to\n--stretch, --moving and --reverse):\n";
        for (const Entry& entry : kOptions) {
            if (entry.section != section) continue;
            const Option& o = entry.option;
            // For example "--moving, --no-moving" or "--speed N", padded or wrapped by Wrapped.
            std::string names = o.name;
            if (o.offName) names += std::string(", ") + o.offName;
            if (o.value) names += std::string(" ") + o.value;
            text += Wrapped(names, o.help());
        }
    }
    return text +
           "\nEnds at once on SIGTERM, SIGINT or SIGHUP. A saver that cannot be played: in its "
           "own\nwindow, the reason on stderr and status 1; under a daemon (--root, "
           "--window-id), the\nreason drawn on the window until the daemon ends it.\n"
           "The one-dash spellings (-root, -window-id ...) are taken as well. A saver whose\n"
           "decoded frames would pass a quarter of the memory (LUMENWEAVE_DECODED_BUDGET_MB)\n"
           "is kept as JPEG and decoded as it plays.\n";
}

}  // namespace platform::x11
