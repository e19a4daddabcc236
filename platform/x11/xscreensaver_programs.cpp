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

// The saver an entry of this player plays: the word after --saver, unquoted as /bin/sh would;
// empty when it names none (it then plays ~/.lumenweave.scr).
std::string SaverOf(const std::string& entry) {
    const std::string flag = " --saver ";
    const auto at = entry.find(flag);
    if (at == std::string::npos) return {};
    std::string saver;
    bool quoted = false;
    for (std::size_t i = at + flag.size(); i < entry.size(); ++i) {
        const char c = entry[i];
        if (c == '\'') {
            quoted = !quoted;
        } else if (!quoted && c == '\\' && i + 1 < entry.size()) {
            saver += entry[++i];
        } else if (!quoted && (c == ' ' || c == '\t')) {
            break;
        } else {
            saver += c;
        }
    }
    return saver;
}

// The label's name for a saver: its file's name without the folder and the .scr, with no
// double quote, which would end the label.
std::string SaverName(const std::string& saverPath) {
    std::string name = saverPath.substr(saverPath.find_last_of('/') + 1);
    const std::string extension = ".scr";
    if (name.size() > extension.size() &&
        name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
        name.resize(name.size() - extension.size());
    for (char& c : name)
        if (c == '"') c = '\'';
    return name;
}

// The programs resource of a file, as the lines before it, its entries and the lines after.
struct ProgramsInFile {
    std::string before, after;
    std::vector<std::string> entries;
    bool found = false;
};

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
    std::string entry =
        "\"Lumenweave: " + SaverName(saverPath) + "\" " + std::string(kProgram) + " --root";
    if (options.moving == "0") entry += " --no-moving";
    if (options.stretch == "1") entry += " --stretch";
    if (options.reverse == "0") entry += " --no-reverse";
    if (options.speed && *options.speed != std::to_string(kDefaultSpeed))
        entry += " --speed " + ShellWord(*options.speed);
    return entry + ShowOptionWords(options) + " --saver " + ShellWord(saverPath);
}

namespace {

ProgramsInFile ReadPrograms(const std::string& file) {
    std::vector<std::string> lines;
    std::istringstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);

    ProgramsInFile programs;
    std::size_t start = 0;
    while (start < lines.size() && !StartsResource(lines[start], "programs")) ++start;
    for (std::size_t i = 0; i < start; ++i) programs.before += lines[i] + "\n";
    if (start == lines.size()) return programs;
    programs.found = true;

    // The resource's value: its lines joined where they end in a backslash, then split into
    // entries at each "\n" written in it.
    std::string value = lines[start].substr(lines[start].find(':') + 1);
    std::size_t end = start;
    while (end < lines.size() && Continues(lines[end])) {
        value = Trimmed(value);
        value.pop_back();
        if (++end < lines.size()) value += "\n" + lines[end];
    }
    std::size_t at = 0;
    while (at <= value.size()) {
        std::size_t next = value.find("\\n", at);
        if (next == std::string::npos) next = value.size();
        std::string one = value.substr(at, next - at);
        for (char& c : one)
            if (c == '\n') c = ' ';
        one = Trimmed(one);
        if (!one.empty()) programs.entries.push_back(one);
        at = next + 2;
    }
    std::size_t rest = end + 1;
    while (rest < lines.size() && Trimmed(lines[rest]).empty()) ++rest;
    for (; rest < lines.size(); ++rest) programs.after += lines[rest] + "\n";
    return programs;
}

std::string WritePrograms(const ProgramsInFile& programs) {
    if (!programs.found) {
        std::string out = programs.before;
        if (!out.empty() && out.substr(out.size() - 2) != "\n\n") out += "\n";
        return out + ProgramsResource(programs.entries);
    }
    return programs.before + ProgramsResource(programs.entries) + programs.after;
}

// Takes out this player's entries that play `saver`; the count taken out.
int RemoveEntriesOf(ProgramsInFile& programs, const std::string& saver) {
    const auto before = programs.entries.size();
    std::erase_if(programs.entries, [&](const std::string& one) {
        return RunsThisPlayer(one) && SaverOf(one) == saver;
    });
    return static_cast<int>(before - programs.entries.size());
}

}  // namespace

std::string WithEntryInPrograms(const std::string& file, const std::string& entry) {
    ProgramsInFile programs = ReadPrograms(file);
    RemoveEntriesOf(programs, SaverOf(entry));
    programs.entries.insert(programs.entries.begin(), entry);
    return WritePrograms(programs);
}

std::string WithoutSaverInPrograms(const std::string& file, const std::string& saverPath,
                                   int& removed) {
    ProgramsInFile programs = ReadPrograms(file);
    removed = RemoveEntriesOf(programs, saverPath);
    return removed == 0 ? file : WritePrograms(programs);
}

}  // namespace platform::x11
