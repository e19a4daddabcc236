/*
 * Adds a saver's entry to the user's ~/.xscreensaver or takes its entries out. Adding first checks
 * the saver with CheckSaver, then merges the built entry into the file's current text. Removing
 * refuses to write when no line matched. Both write a sibling file and rename it over the
 * original, and return 0, or 1 with the reason on stderr. The saver's path is made absolute, so
 * the entry does not depend on the working directory.
 */
#include "platform/x11/xscreensaver_file.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/x11/saver_check.h"
#include "platform/x11/xscreensaver_programs.h"

namespace platform::x11 {

namespace {

// ~/.xscreensaver, or empty with the reason on stderr.
std::filesystem::path UserFile() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        std::fprintf(stderr, "lumenweave-x11: HOME is not set: no ~/.xscreensaver to write\n");
        return {};
    }
    return std::filesystem::path(home) / ".xscreensaver";
}

std::string Read(const std::filesystem::path& file) {
    std::ifstream in{file};
    // A missing or unreadable file reads as empty text, so the entry is merged into nothing.
    if (!in) return {};
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Written beside it and renamed over it, as xscreensaver writes it: a daemon that reads the
// file meanwhile sees the old one or the new one, never half of it.
bool Replace(const std::filesystem::path& file, const std::string& text) {
    std::error_code error;
    // The sibling lies in the same directory, so the rename stays on one filesystem.
    const std::filesystem::path written = file.string() + ".lumenweave-new";
    {
        std::ofstream out(written, std::ios::trunc);
        out << text;
        // A failed write shows here; the stream closes when the block ends, before the rename.
        if (!out.flush()) {
            std::fprintf(stderr, "lumenweave-x11: cannot write %s\n", written.c_str());
            return false;
        }
    }
    std::filesystem::rename(written, file, error);
    if (error) {
        std::fprintf(stderr, "lumenweave-x11: cannot replace %s: %s\n", file.c_str(),
                     error.message().c_str());
        // The new file is removed after a failed rename, and any error from that removal is
        // ignored.
        std::filesystem::remove(written, error);
        return false;
    }
    return true;
}

std::filesystem::path Absolute(const std::optional<std::string>& given) {
    std::error_code error;
    // The error_code overload keeps a failing lookup from throwing.
    return std::filesystem::absolute(given.value_or(""), error);
}

}  // namespace

int AddToXscreensaver(const CommandOptions& options) {
    const std::filesystem::path saver = Absolute(options.addToXscreensaver);
    const std::string reason = CheckSaver(saver.string()).whyNot;
    if (!reason.empty()) {
        std::fprintf(stderr, "lumenweave-x11: %s: %s\n", saver.c_str(), reason.c_str());
        return 1;
    }
    const std::filesystem::path file = UserFile();
    if (file.empty()) return 1;
    const std::string entry = ProgramsEntry(saver.string(), options);
    if (!Replace(file, WithEntryInPrograms(Read(file), entry))) return 1;
    std::printf("%s: %s now plays %s; choose it in xscreensaver-settings\n", file.c_str(),
                entry.substr(0, entry.find('"', 1) + 1).c_str(), saver.c_str());
    return 0;
}

int RemoveFromXscreensaver(const CommandOptions& options) {
    const std::filesystem::path saver = Absolute(options.removeFromXscreensaver);
    const std::filesystem::path file = UserFile();
    if (file.empty()) return 1;
    int removed = 0;
    const std::string text = WithoutSaverInPrograms(Read(file), saver.string(), removed);
    // When no line matched, the file is left as it was.
    if (removed == 0) {
        std::fprintf(stderr, "lumenweave-x11: %s has no line that plays %s\n", file.c_str(),
                     saver.c_str());
        return 1;
    }
    if (!Replace(file, text)) return 1;
    std::printf("%s: %s taken out\n", file.c_str(), saver.c_str());
    return 0;
}

}  // namespace platform::x11
