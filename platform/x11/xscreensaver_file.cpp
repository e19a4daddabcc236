#include "platform/x11/xscreensaver_file.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/x11/saver_check.h"
#include "platform/x11/xscreensaver_programs.h"

namespace platform::x11 {

int AddToXscreensaver(const CommandOptions& options) {
    std::error_code error;
    const std::filesystem::path saver =
        std::filesystem::absolute(options.addToXscreensaver.value_or(""), error);
    const std::string reason = CheckSaver(saver.string()).whyNot;
    if (!reason.empty()) {
        std::fprintf(stderr, "lumenweave-x11: %s: %s\n", saver.c_str(), reason.c_str());
        return 1;
    }
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        std::fprintf(stderr, "lumenweave-x11: HOME is not set: no ~/.xscreensaver to write\n");
        return 1;
    }
    const std::filesystem::path file = std::filesystem::path(home) / ".xscreensaver";
    std::string text;
    if (std::ifstream in{file}) {
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    // Written beside it and renamed over it, as xscreensaver writes it: a daemon that reads
    // the file meanwhile sees the old one or the new one, never half of it.
    const std::filesystem::path written = file.string() + ".lumenweave-new";
    {
        std::ofstream out(written, std::ios::trunc);
        out << WithEntryInPrograms(text, ProgramsEntry(saver.string(), options));
        if (!out.flush()) {
            std::fprintf(stderr, "lumenweave-x11: cannot write %s\n", written.c_str());
            return 1;
        }
    }
    std::filesystem::rename(written, file, error);
    if (error) {
        std::fprintf(stderr, "lumenweave-x11: cannot replace %s: %s\n", file.c_str(),
                     error.message().c_str());
        std::filesystem::remove(written, error);
        return 1;
    }
    std::printf("%s: \"Lumenweave\" now plays %s; choose it in xscreensaver-settings\n",
                file.c_str(), saver.c_str());
    return 0;
}

}  // namespace platform::x11
