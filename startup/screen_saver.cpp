/*
 * Reads the process's command line, trims blanks around it, lowercases it and dispatches on its
 * second character. 'a' changes the password, 'c' opens the settings dialog, 'p' starts a preview
 * joined to the host window whose number follows, and 's' starts the full-screen show unless one
 * is already running. StartShow sets the run mode before the display window loads.
 */
#include "startup/screen_saver.h"

#include "common/ascii_case.h"
#include "common/number_rules.h"
#include "common/run_state.h"
#include "platform/events.h"

namespace {

// Returned only when the preview cannot join its host; every other path returns 0.
constexpr int kFailedAttachStatus = 1;

// A tab separates like a blank: a launcher may put one between the program and its switch.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

CommandLine NormaliseCommandLine(std::string_view raw) {
    std::size_t begin = 0;
    std::size_t end = raw.size();
    while (begin < end && IsBlank(raw[begin])) ++begin;
    while (end > begin && IsBlank(raw[end - 1])) --end;

    CommandLine line;
    // Built from the pointer: substr's range check would drag in exception handling.
    std::string_view trimmed(raw.data() + begin, end - begin);
    // A blank line becomes "/c", so it opens the settings dialog.
    if (trimmed.empty()) trimmed = "/c";
    for (char c : trimmed) {
        // Characters past kCapacity (1024) are dropped.
        if (line.length == CommandLine::kCapacity) break;
        line.text[line.length++] = AsciiLower(c);
    }
    return line;
}

char SwitchLetter(const CommandLine& cmdLine) {
    // The first character is never checked, so both "/s" and "-s" give 's'.
    return cmdLine.length >= 2 ? cmdLine.text[1] : '\0';
}

bool HostNumber(const CommandLine& cmdLine, std::int32_t& host) {
    // Skips the switch and one separator: "/p 1234" leaves "1234".
    std::string_view rest = cmdLine.length > 3
                                ? std::string_view(cmdLine.text + 3, cmdLine.length - 3)
                                : std::string_view{};
    return RoundToInt32(TextToNumber(rest), host);
}

void ChangePassword() {
    platform::ChangeScreenSaverPassword("SCRSAVE", platform::ForegroundWindow());
}

bool WindowExists(const char* title) { return platform::FindRunningShow(title); }

bool AttachToPreview(const CommandLine& cmdLine, platform::WindowHandle window) {
    std::int32_t hostWindow = 0;
    if (!HostNumber(cmdLine, hostWindow)) return false;
    // Attaching to nothing would leave a stray top-level window on the desktop.
    if (hostWindow == 0 || !platform::IsWindow(hostWindow)) return false;

    return platform::MakeChildWindowOf(window, hostWindow);
}

int Main() {
    CommandLine cmdLine = NormaliseCommandLine(platform::CommandLineText());
    switch (SwitchLetter(cmdLine)) {
        case 'a': ChangePassword(); return 0;
        case 'c': platform::ShowConfigDialogModal(); return 0;
        case 'p':
            StartShow(true);
            // A failed attach unloads the already loaded display window.
            if (AttachToPreview(cmdLine, platform::DisplayWindowHandle())) {
                platform::ShowDisplayWindowModal();
                return 0;
            }
            platform::UnloadDisplayWindow();
            return kFailedAttachStatus;
        case 's':
            // A second start while a window titled kApplicationTitle exists ends quietly.
            if (WindowExists(kApplicationTitle)) return 0;
            StartShow(false);
            platform::MaximiseDisplayWindow();
            platform::ShowDisplayWindowModal();
            return 0;
        // Other letters, and '\0' from a one-character line, do nothing.
        default: return 0;
    }
}
