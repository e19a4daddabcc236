#include "platform/x11/xscreensaver_programs.h"

#include <cctype>
#include <sstream>
#include <vector>

#include "common/saver_settings.h"

namespace platform::x11 {

namespace {

constexpr char kProgram[] = "lumenweave-x11";

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// One argument for /bin/sh, quoted only when it needs to be.
std::string ShellWord(const std::string& word) {
    bool plain = !word.empty();
    for (char c : word)
        plain = plain && (std::isalnum(static_cast<unsigned char>(c)) ||
                          std::string("/._-+,:@%").find(c) != std::string::npos);
    if (plain) return word;
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// An entry is [-] [visual:] ["label"] command; it is this player's when the command's program,
// with or without a folder, is lumenweave-x11.
bool RunsThisPlayer(std::string entry) {
    entry = Trimmed(entry);
    if (!entry.empty() && entry[0] == '-') entry = Trimmed(entry.substr(1));
    const auto firstSpace = entry.find_first_of(" \t\"");
    if (firstSpace != std::string::npos && firstSpace > 0 && entry[firstSpace - 1] == ':')
        entry = Trimmed(entry.substr(firstSpace));
    if (!entry.empty() && entry[0] == '"') {
        const auto close = entry.find('"', 1);
        entry = close == std::string::npos ? std::string() : Trimmed(entry.substr(close + 1));
    }
    std::string program = entry.substr(0, entry.find_first_of(" \t"));
    program = program.substr(program.find_last_of('/') + 1);
    return program == kProgram;
}

bool StartsResource(const std::string& line, const std::string& name) {
    const std::string trimmed = Trimmed(line);
    return trimmed.compare(0, name.size(), name) == 0 &&
           Trimmed(trimmed.substr(name.size())).compare(0, 1, ":") == 0;
}

bool Continues(const std::string& line) {
    const std::string trimmed = Trimmed(line);
    return !trimmed.empty() && trimmed.back() == '\\';
}

std::string ProgramsResource(const std::vector<std::string>& entries) {
    std::string text = "programs:\t\t\t\t\t\t\t\t      \\\n";
    for (const std::string& entry : entries) text += "\t\t\t\t" + entry + "\t\t\t    \\n\\\n";
    return text + "\n";
}

}  // namespace

std::string ProgramsEntry(const std::string& saverPath, const CommandOptions& options) {
    std::string entry = std::string("\"Lumenweave\" ") + kProgram + " --root";
    if (options.moving == "0") entry += " --no-moving";
    if (options.stretch == "1") entry += " --stretch";
    if (options.reverse == "0") entry += " --no-reverse";
    if (options.speed && *options.speed != std::to_string(kDefaultSpeed))
        entry += " --speed " + ShellWord(*options.speed);
    return entry + ShowOptionWords(options) + " --saver " + ShellWord(saverPath);
}

std::string WithEntryInPrograms(const std::string& file, const std::string& entry) {
    std::vector<std::string> lines;
    std::istringstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);

    std::size_t start = 0;
    while (start < lines.size() && !StartsResource(lines[start], "programs")) ++start;
    std::string out;
    for (std::size_t i = 0; i < start; ++i) out += lines[i] + "\n";
    if (start == lines.size()) {
        if (!out.empty() && out.substr(out.size() - 2) != "\n\n") out += "\n";
        return out + ProgramsResource({entry});
    }

    // The resource's value: its lines joined where they end in a backslash, then split into
    // entries at each "\n" written in it.
    std::string value = lines[start].substr(lines[start].find(':') + 1);
    std::size_t end = start;
    while (end < lines.size() && Continues(lines[end])) {
        std::string& joined = value;
        joined = Trimmed(joined);
        joined.pop_back();
        if (++end < lines.size()) joined += "\n" + lines[end];
    }
    std::vector<std::string> entries{entry};
    std::size_t at = 0;
    while (at <= value.size()) {
        std::size_t next = value.find("\\n", at);
        if (next == std::string::npos) next = value.size();
        std::string one = value.substr(at, next - at);
        for (char& c : one)
            if (c == '\n') c = ' ';
        one = Trimmed(one);
        if (!one.empty() && !RunsThisPlayer(one)) entries.push_back(one);
        at = next + 2;
    }
    out += ProgramsResource(entries);
    std::size_t rest = end + 1;
    while (rest < lines.size() && Trimmed(lines[rest]).empty()) ++rest;
    for (; rest < lines.size(); ++rest) out += lines[rest] + "\n";
    return out;
}

}  // namespace platform::x11
