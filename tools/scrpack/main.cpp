// scrpack: makes a saver from a player template and JPEG frames, and inspects, unpacks and
// re-templates savers.
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/product_info.h"
#include "tools/scrpack/commands.h"
#include "tools/scrpack/frame_durations.h"
#include "tools/scrpack/show_record.h"
#include "tools/scrpack/tool_files.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using scrpack::PathFromUtf8;
using scrpack::ToolError;

// Written to stdout for a help request and to stderr when no arguments are given.
constexpr char kUsage[] =
    "usage: scrpack pack -o OUT.scr [--player 64|32] [--template PLAYER] [--hold N] "
    "[--hide-credit]\n"
    "                    [--each SECONDS] [--frame N=SECONDS]... [--durations FILE]\n"
    "                    [--quality Q] [--fit WxH] [--one-size WxH [--fill]] "
    "[--keep-orientation]\n"
    "                    [--one-tick-each] [--clip-start S] [--clip-end S] [--rate N]\n"
    "                    [--placement whole|fill|viewer] [--motion still|pan-zoom|viewer]\n"
    "                    [--order forward|shuffle|viewer] [--fade SECONDS] [--show FILE] FILE...\n"
    "       scrpack info SAVER.scr\n"
    "       scrpack extract SAVER.scr DIR\n"
    "       scrpack retemplate OLD.scr -o NEW.scr [--player 64|32] [--template PLAYER]\n"
    "       scrpack --version\n"
    "--player picks the player scrpack carries: 64 for 64-bit Windows (the default), 32 for\n"
    "32-bit Windows; --template takes the player from a file and overrides it. pack warns\n"
    "when the frames need more memory than that player has.\n"
    "\n"
    "What pack takes: JPEGs the player shows, kept byte for byte; other pictures (PNG, WebP,\n"
    "GIF, BMP, TIFF, AVIF, HEIC, SVG, JPEG XL, JPEGs the player cannot decode), each one\n"
    "frame; animated GIF, WebP and PNG, one frame for each of theirs with its delay as its\n"
    "duration (--one-tick-each: one tick each instead); clips (WebM, MP4, ...), one frame for\n"
    "each moment from --clip-start to --clip-end (seconds; default the whole clip) at --rate\n"
    "frames a second (default 15, one a tick at the default speed). Made frames are baseline\n"
    "JPEGs at --quality (1..100, default 90); a photo is turned upright by its orientation tag\n"
    "(--keep-orientation: as stored, which is how the player shows a JPEG). The Windows\n"
    "scrpack.exe takes JPEG frames only.\n"
    "\n"
    "How long each frame stays, in seconds at the default speed (15 ticks a second, rounded\n"
    "to whole ticks, at least 1, at most 2184.45 s; the viewer's Speed scales them all):\n"
    "--each gives every frame one duration; --frame N=SECONDS gives frame N (counted from 1)\n"
    "its own, and may be repeated; --durations FILE reads \"NAME SECONDS\" lines, by the\n"
    "input files' names, as extract writes them into durations.txt. --frame wins over\n"
    "--durations, which wins over an animation's delays, which win over --each. Without any,\n"
    "each frame stays one tick. --hold N adds N ticks of rest on the first and the last frame.\n"
    "--hide-credit leaves out the credit line the player draws in the corner of the show.\n"
    "\n"
    "The author's show, each choice left to the viewer's settings unless given:\n"
    "--placement whole draws each frame whole at its own shape, fill makes it fill the screen\n"
    "(what overhangs cut); viewer: every frame at frame 1's size, as the viewer's Stretch says.\n"
    "--motion still keeps frames in place, pan-zoom makes each fill the screen and drift and\n"
    "zoom slowly over its stay; viewer: as the viewer's Moving says. --order forward plays\n"
    "1, 2, ..., N and again, shuffle every frame once a pass in a new order each pass;\n"
    "viewer: as the viewer's Reverse says. --fade SECONDS fades each frame into the next (in\n"
    "seconds at the default speed, rounded to whole ticks as --each rounds, at most 32767\n"
    "ticks, at least one unless 0; never more than half the shorter of the two stays it\n"
    "joins; 0: a cut, as without it).\n"
    "--show FILE reads \"placement VALUE\", \"motion VALUE\", \"order VALUE\" and \"fade "
    "SECONDS\"\n"
    "lines, as extract writes them into show.txt; the options win over it. Any choice given\n"
    "puts a show record after a durations record in the saver; players that know only\n"
    "durations play every duration and the viewer's show.\n"
    "\n"
    "extract writes the frames, durations.txt for a saver with frame durations and show.txt\n"
    "for a saver with the author's show, into a folder that holds none of them.\n"
    "\n"
    "Unless the author's show places them (--placement whole or fill, --motion pan-zoom), the\n"
    "player draws every frame at frame 1's size: --one-size WxH scales each frame of another\n"
    "size to fit whole on a black WxH canvas (--fill: to fill it, cutting what overhangs);\n"
    "--fit WxH scales frames larger than WxH down to fit it. Frames already fitting are kept\n"
    "as they are.\n";

// A separate type lets Main give a bad command line exit code 2 and the --help hint, while other
// ToolErrors exit with 1.
struct UsageError : ToolError {
    using ToolError::ToolError;
};

// Default stream formatting, so bounds read as "1", "0.01" or "1e+09" in messages.
std::string FormatNumber(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

std::int32_t ParseHold(const std::string& text) {
    std::size_t used = 0;
    long long value = 0;
    try {
        // Text stoll cannot read, or a value beyond long long, throws; setting `used` to 0 turns
        // both into the error below, as trailing text such as "5s" does too. Negative values
        // within int32 are accepted.
        value = std::stoll(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || value < INT32_MIN || value > INT32_MAX)
        throw UsageError("--hold needs a whole number of ticks, not \"" + text + "\"");
    return static_cast<std::int32_t>(value);
}

// A number of `option` from `lowest` to `highest`, whole where asked.
double ParseNumber(const std::string& text, const std::string& option, double lowest,
                   double highest, bool whole) {
    const std::optional<double> number = scrpack::NumberIn(text);
    // Text NumberIn cannot read becomes lowest - 1, which fails the range test, so one message
    // covers both cases.
    const double value = number.value_or(lowest - 1);
    // The negated test also rejects NaN. The whole-number test compares with the value cast to
    // long long, so --quality "90.5" fails and "90" passes.
    if (!(value >= lowest && value <= highest) || (whole && value != static_cast<long long>(value)))
        throw UsageError(option + " takes " + (whole ? "a whole number" : "a number") + " from " +
                         FormatNumber(lowest) + " to " + FormatNumber(highest) + ", not \"" + text +
                         "\"");
    return value;
}

scrpack::PlayerKind ParsePlayer(const std::optional<std::string>& text) {
    // Without --player the 64-bit player is used.
    if (!text || *text == "64") return scrpack::PlayerKind::Win64;
    if (*text == "32") return scrpack::PlayerKind::Win32;
    throw UsageError("--player takes 64 or 32, not \"" + *text + "\"");
}

// A choice spelt otherwise is a command line this tool does not take.
template <typename Choice>
Choice ParseChoice(Choice (*parse)(const std::string&, const std::string&), const std::string& text,
                   const std::string& option) {
    // A ToolError from the choice parser is thrown again as a UsageError, so a misspelt value
    // exits with 2 and the --help hint.
    try {
        return parse(text, option);
    } catch (const ToolError& error) {
        throw UsageError(error.what());
    }
}

// Every option is kept as raw text and parsed only once the command is known, so Check can refuse
// an option the command does not take before its value is read.
struct Arguments {
    std::optional<std::string> out, playerTemplate, player, hold, each, durationsFile, oneSize,
        quality, fit, clipStart, clipEnd, rate, placement, motion, order, fade, showFile;
    std::vector<std::string> frameDurations;
    bool hideCredit = false, fill = false, keepOrientation = false, oneTickEach = false;
    std::vector<std::string> positional;
};

Arguments Parse(const std::vector<std::string>& args) {
    Arguments parsed;
    bool optionsEnded = false;
    // Starts at 1 because args[0] is the command. Options may come in any order; a repeated option
    // keeps its last value, except --frame, which collects each one.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::optional<std::string>& into) {
            // The value is the next argument whatever it looks like, so "--hold -2" gives -2 to
            // --hold.
            if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
            into = args[++i];
        };
        // After "--", a lone "-" and any word not starting with '-' are files, kept in
        // command-line order.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-")
            parsed.positional.push_back(arg);
        else if (arg == "--")
            optionsEnded = true;
        else if (arg == "-o" || arg == "--output")
            value(parsed.out);
        else if (arg == "--template")
            value(parsed.playerTemplate);
        else if (arg == "--player")
            value(parsed.player);
        else if (arg == "--hold")
            value(parsed.hold);
        else if (arg == "--hide-credit")
            parsed.hideCredit = true;
        else if (arg == "--one-size")
            value(parsed.oneSize);
        else if (arg == "--quality")
            value(parsed.quality);
        else if (arg == "--fill")
            parsed.fill = true;
        else if (arg == "--fit")
            value(parsed.fit);
        else if (arg == "--keep-orientation")
            parsed.keepOrientation = true;
        else if (arg == "--one-tick-each")
            parsed.oneTickEach = true;
        else if (arg == "--clip-start")
            value(parsed.clipStart);
        else if (arg == "--clip-end")
            value(parsed.clipEnd);
        else if (arg == "--rate")
            value(parsed.rate);
        else if (arg == "--each")
            value(parsed.each);
        else if (arg == "--durations")
            value(parsed.durationsFile);
        else if (arg == "--placement")
            value(parsed.placement);
        else if (arg == "--motion")
            value(parsed.motion);
        else if (arg == "--order")
            value(parsed.order);
        else if (arg == "--fade")
            value(parsed.fade);
        else if (arg == "--show")
            value(parsed.showFile);
        else if (arg == "--frame") {
            std::optional<std::string> given;
            value(given);
            // `value` either fills `given` or throws, so it holds text here.
            parsed.frameDurations.push_back(*given);
        } else
            throw UsageError("unknown option " + arg);
    }
    return parsed;
}

// The command-line choices are set first, and the --show file is read afterwards into the same
// request.
void ParseShow(const Arguments& a, scrpack::ShowRequest& show) {
    if (a.placement)
        show.placement = ParseChoice(scrpack::ParsePlacement, *a.placement, "--placement");
    if (a.motion) show.motion = ParseChoice(scrpack::ParseMotion, *a.motion, "--motion");
    if (a.order) show.order = ParseChoice(scrpack::ParseOrder, *a.order, "--order");
    if (a.fade) show.fadeTicks = scrpack::FadeTicksFromSeconds(*a.fade, "--fade");
    if (a.showFile) scrpack::ReadShowFile(show, PathFromUtf8(*a.showFile));
}

// What a command accepts besides its files.
struct CommandShape {
    bool output = false;          // -o, required when accepted
    bool playerTemplate = false;  // --template, --player
    bool headerOptions = false;   // --hold, --hide-credit
    // With both counts at 1 by default, a command takes exactly one file unless its shape says
    // otherwise.
    std::size_t minFiles = 1;
    std::size_t maxFiles = 1;
};

// The checks run in this order, so the first mismatch found is the one reported.
void Check(const std::string& command, const Arguments& a, const CommandShape& shape) {
    if (a.out && !shape.output) throw UsageError("-o is not used by " + command);
    if (!a.out && shape.output) throw UsageError("-o OUT.scr is required");
    if (a.playerTemplate && !shape.playerTemplate)
        throw UsageError("--template is not used by " + command);
    if (a.player && !shape.playerTemplate) throw UsageError("--player is not used by " + command);
    // Every pack-only option is listed here; a new pack option left out of this test would be
    // accepted and ignored by info, extract and retemplate.
    if ((a.hold || a.hideCredit || a.each || a.durationsFile || !a.frameDurations.empty() ||
         a.oneSize || a.fill || a.quality || a.fit || a.keepOrientation || a.oneTickEach ||
         a.clipStart || a.clipEnd || a.rate || a.placement || a.motion || a.order || a.fade ||
         a.showFile) &&
        !shape.headerOptions)
        throw UsageError("the options for frames, their durations and the show belong to pack");
    // --fill only changes what --one-size does, so alone it is refused.
    if (a.fill && !a.oneSize) throw UsageError("--fill goes with --one-size");
    if (a.positional.size() < shape.minFiles || a.positional.size() > shape.maxFiles)
        throw UsageError("wrong number of files for " + command);
}

int Run(const std::vector<std::string>& args) {
    // No command at all: the usage goes to stderr and the exit code is 2.
    if (args.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string& command = args[0];
    // Help is recognised only as the first argument; after a command, "--help" is an unknown
    // option.
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage;
        return 0;
    }
    if (command == "--version") {
        std::cout << "scrpack " LUMENWEAVE_VERSION_TEXT "\n";
        return 0;
    }
    // Parsing runs before the command is matched, so an unknown option is reported even for an
    // unknown command.
    Arguments a = Parse(args);
    auto templatePath =
        a.playerTemplate ? std::optional(PathFromUtf8(*a.playerTemplate)) : std::nullopt;
    if (command == "pack") {
        // pack needs at least one frame file and has no upper limit.
        Check(
            command, a,
            {.output = true, .playerTemplate = true, .headerOptions = true, .maxFiles = SIZE_MAX});
        scrpack::PackOptions options;
        options.out = PathFromUtf8(*a.out);
        options.playerTemplate = templatePath;
        options.player = ParsePlayer(a.player);
        // Without --hold there are no rest ticks.
        options.holdTicks = a.hold ? ParseHold(*a.hold) : 0;
        options.hideCredit = a.hideCredit;
        for (const auto& frame : a.positional) options.frames.push_back(PathFromUtf8(frame));
        scrpack::DurationChoices& durations = options.durations;
        // Durations are filled in this order: --each, then the --durations file, then each --frame
        // in command-line order.
        if (a.each) durations.each = scrpack::TicksFromSeconds(*a.each, "--each");
        if (a.durationsFile) scrpack::ReadDurationsFile(durations, PathFromUtf8(*a.durationsFile));
        for (const auto& text : a.frameDurations) scrpack::AddFrameDuration(durations, text);
        ParseShow(a, options.show);
        scrpack::MakeOptions& make = options.make;
        if (a.quality)
            make.quality = static_cast<int>(ParseNumber(*a.quality, "--quality", 1, 100, true));
        if (a.oneSize) make.oneSize = scrpack::ParseBox(*a.oneSize, "--one-size");
        if (a.fit) make.fit = scrpack::ParseBox(*a.fit, "--fit");
        make.fill = a.fill;
        make.keepOrientation = a.keepOrientation;
        make.oneTickEach = a.oneTickEach;
        // Clip bounds take fractions from 0 to 1e9 seconds; the rate takes 0.01 to 1000 frames a
        // second.
        if (a.clipStart) make.clipStart = ParseNumber(*a.clipStart, "--clip-start", 0, 1e9, false);
        if (a.clipEnd) make.clipEnd = ParseNumber(*a.clipEnd, "--clip-end", 0, 1e9, false);
        if (a.rate) make.rate = ParseNumber(*a.rate, "--rate", 0.01, 1000, false);
        return scrpack::Pack(options);
    }
    if (command == "info") {
        // The default shape: exactly one file, no -o, and no player or pack options, so
        // positional[0] exists.
        Check(command, a, {});
        return scrpack::Info(PathFromUtf8(a.positional[0]), std::cout);
    }
    if (command == "extract") {
        // extract takes exactly the saver and the target folder.
        Check(command, a, {.minFiles = 2, .maxFiles = 2});
        return scrpack::Extract(PathFromUtf8(a.positional[0]), PathFromUtf8(a.positional[1]));
    }
    if (command == "retemplate") {
        // retemplate takes one old saver and requires -o; the player options apply, the pack
        // options do not.
        Check(command, a, {.output = true, .playerTemplate = true});
        return scrpack::Retemplate(PathFromUtf8(a.positional[0]), PathFromUtf8(*a.out),
                                   templatePath, ParsePlayer(a.player));
    }
    throw UsageError("unknown command \"" + command + "\"");
}

int Main(const std::vector<std::string>& args) {
    try {
        return Run(args);
    } catch (const UsageError& error) {
        std::cerr << "scrpack: " << error.what() << " (scrpack --help shows the usage)\n";
        return 2;
    } catch (const ToolError& error) {
        std::cerr << "scrpack: " << error.what() << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "scrpack: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace

#ifdef _WIN32
// Each argument after the program name goes from UTF-16 to UTF-8, so args[0] is the command on
// both platforms.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        // With -1 as the length, the count includes the terminating null, hence size - 1
        // characters; a failed conversion gives 0 and an empty argument.
        int size = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string text(size > 0 ? size - 1 : 0, '\0');
        if (size > 1)
            WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, text.data(), size, nullptr, nullptr);
        args.push_back(std::move(text));
    }
    return Main(args);
}
#else
// Drops the program name, as wmain does, so Main sees the same arguments.
int main(int argc, char** argv) { return Main(std::vector<std::string>(argv + 1, argv + argc)); }
#endif
