// scrpack: makes a saver from a player template and JPEG frames, and inspects, unpacks and
// re-templates savers.
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "common/product_info.h"
#include "tools/scrpack/commands.h"
#include "tools/scrpack/frame_durations.h"
#include "tools/scrpack/tool_files.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using scrpack::PathFromUtf8;
using scrpack::ToolError;

constexpr char kUsage[] =
    "usage: scrpack pack -o OUT.scr [--player 64|32] [--template PLAYER] [--hold N] "
    "[--hide-credit]\n"
    "                    [--each SECONDS] [--frame N=SECONDS]... [--durations FILE]\n"
    "                    [--one-size WxH [--fill] [--quality Q]] FRAME.jpg...\n"
    "       scrpack info SAVER.scr\n"
    "       scrpack extract SAVER.scr DIR\n"
    "       scrpack retemplate OLD.scr -o NEW.scr [--player 64|32] [--template PLAYER]\n"
    "       scrpack --version\n"
    "--player picks the player scrpack carries: 64 for 64-bit Windows (the default), 32 for\n"
    "32-bit Windows; --template takes the player from a file and overrides it.\n"
    "How long each frame stays, in seconds at the default speed (15 ticks a second, rounded\n"
    "to whole ticks, at least 1, at most 2184.45 s; the viewer's Speed scales them all):\n"
    "--each gives every frame one duration; --frame N=SECONDS gives frame N (counted from 1)\n"
    "its own, and may be repeated; --durations FILE reads \"NAME SECONDS\" lines, by the\n"
    "frame files' names, as extract writes them into durations.txt. --frame wins over\n"
    "--durations, which wins over --each. Without any, each frame stays one tick.\n"
    "--hold N adds N ticks of rest on the first and the last frame.\n"
    "The player draws every frame at frame 1's size: --one-size WxH scales each frame of\n"
    "another size to fit whole on a black WxH canvas (--fill: to fill it, cutting what\n"
    "overhangs) and encodes it again as a baseline JPEG at --quality (1..100, default 90).\n"
    "Frames already WxH are kept as they are.\n";

struct UsageError : ToolError {
    using ToolError::ToolError;
};

std::int32_t ParseHold(const std::string& text) {
    std::size_t used = 0;
    long long value = 0;
    try {
        value = std::stoll(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || value < INT32_MIN || value > INT32_MAX)
        throw UsageError("--hold needs a whole number of ticks, not \"" + text + "\"");
    return static_cast<std::int32_t>(value);
}

int ParseQuality(const std::string& text) {
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || value < 1 || value > 100)
        throw UsageError("--quality takes a whole number from 1 to 100, not \"" + text + "\"");
    return value;
}

scrpack::PlayerKind ParsePlayer(const std::optional<std::string>& text) {
    if (!text || *text == "64") return scrpack::PlayerKind::Win64;
    if (*text == "32") return scrpack::PlayerKind::Win32;
    throw UsageError("--player takes 64 or 32, not \"" + *text + "\"");
}

struct Arguments {
    std::optional<std::string> out, playerTemplate, player, hold, each, durationsFile, oneSize,
        quality;
    std::vector<std::string> frameDurations;
    bool hideCredit = false, fill = false;
    std::vector<std::string> positional;
};

Arguments Parse(const std::vector<std::string>& args) {
    Arguments parsed;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::optional<std::string>& into) {
            if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
            into = args[++i];
        };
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
        else if (arg == "--each")
            value(parsed.each);
        else if (arg == "--durations")
            value(parsed.durationsFile);
        else if (arg == "--frame") {
            std::optional<std::string> given;
            value(given);
            parsed.frameDurations.push_back(*given);
        }
        else
            throw UsageError("unknown option " + arg);
    }
    return parsed;
}

// What a command accepts besides its files.
struct CommandShape {
    bool output = false;          // -o, required when accepted
    bool playerTemplate = false;  // --template, --player
    bool headerOptions = false;   // --hold, --hide-credit
    std::size_t minFiles = 1;
    std::size_t maxFiles = 1;
};

void Check(const std::string& command, const Arguments& a, const CommandShape& shape) {
    if (a.out && !shape.output) throw UsageError("-o is not used by " + command);
    if (!a.out && shape.output) throw UsageError("-o OUT.scr is required");
    if (a.playerTemplate && !shape.playerTemplate)
        throw UsageError("--template is not used by " + command);
    if (a.player && !shape.playerTemplate) throw UsageError("--player is not used by " + command);
    if ((a.hold || a.hideCredit || a.each || a.durationsFile || !a.frameDurations.empty() ||
         a.oneSize || a.fill || a.quality) &&
        !shape.headerOptions)
        throw UsageError(
            "--hold, --hide-credit, --each, --frame, --durations, --one-size, --fill and "
            "--quality belong to pack");
    if ((a.fill || a.quality) && !a.oneSize)
        throw UsageError("--fill and --quality go with --one-size");
    if (a.positional.size() < shape.minFiles || a.positional.size() > shape.maxFiles)
        throw UsageError("wrong number of files for " + command);
}

int Run(const std::vector<std::string>& args) {
    if (args.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage;
        return 0;
    }
    if (command == "--version") {
        std::cout << "scrpack " LUMENWEAVE_VERSION_TEXT "\n";
        return 0;
    }
    Arguments a = Parse(args);
    auto templatePath =
        a.playerTemplate ? std::optional(PathFromUtf8(*a.playerTemplate)) : std::nullopt;
    if (command == "pack") {
        Check(
            command, a,
            {.output = true, .playerTemplate = true, .headerOptions = true, .maxFiles = SIZE_MAX});
        scrpack::PackOptions options;
        options.out = PathFromUtf8(*a.out);
        options.playerTemplate = templatePath;
        options.player = ParsePlayer(a.player);
        options.holdTicks = a.hold ? ParseHold(*a.hold) : 0;
        options.hideCredit = a.hideCredit;
        for (const auto& frame : a.positional) options.frames.push_back(PathFromUtf8(frame));
        scrpack::DurationChoices durations;
        if (a.each) durations.each = scrpack::TicksFromSeconds(*a.each, "--each");
        if (a.durationsFile) scrpack::ReadDurationsFile(durations, PathFromUtf8(*a.durationsFile));
        for (const auto& text : a.frameDurations) scrpack::AddFrameDuration(durations, text);
        options.ticks = scrpack::ResolveDurations(durations, options.frames);
        if (a.oneSize) {
            options.oneSize = scrpack::ParseOneSize(*a.oneSize);
            options.oneSize->fill = a.fill;
            if (a.quality) options.oneSize->quality = ParseQuality(*a.quality);
        }
        return scrpack::Pack(options);
    }
    if (command == "info") {
        Check(command, a, {});
        return scrpack::Info(PathFromUtf8(a.positional[0]), std::cout);
    }
    if (command == "extract") {
        Check(command, a, {.minFiles = 2, .maxFiles = 2});
        return scrpack::Extract(PathFromUtf8(a.positional[0]), PathFromUtf8(a.positional[1]));
    }
    if (command == "retemplate") {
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
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        int size = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string text(size > 0 ? size - 1 : 0, '\0');
        if (size > 1)
            WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, text.data(), size, nullptr, nullptr);
        args.push_back(std::move(text));
    }
    return Main(args);
}
#else
int main(int argc, char** argv) { return Main(std::vector<std::string>(argv + 1, argv + argc)); }
#endif
