// Start-up of the module ScreenSaver: the command line, the run mode and the hand-offs. Main
// itself is an entry of platform/events.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/platform.h"

// The normalised command line: lower case, no leading or trailing blanks, "/c" if empty.
struct CommandLine {
    static constexpr std::size_t kCapacity = 1024;
    char text[kCapacity] = {};
    std::size_t length = 0;
    std::string_view View() const { return {text, length}; }
};

CommandLine NormaliseCommandLine(std::string_view raw);
// The character at 1-based position 2, or '\0' when the line is shorter.
char SwitchLetter(const CommandLine& cmdLine);
// The preview host's number: the text from position 4 read as a number and rounded half to
// even into 32 bits; false when it does not fit.
bool HostNumber(const CommandLine& cmdLine, std::int32_t& host);

void ChangePassword();
bool WindowExists(const char* title);
bool AttachToPreview(const CommandLine& cmdLine, platform::WindowHandle window);
