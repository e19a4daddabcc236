// The system services the show reaches on X11: the four options as the command line gave
// them, messages on stderr, random numbers. The daemon that starts the program owns the
// screen saver's state and its password, so the exit guard finds no password to ask for.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/setting_keys.h"
#include "platform/platform.h"
#include "platform/x11/show_drawing.h"
#include "platform/x11/x11_host.h"

namespace {

using platform::x11::Host;

const std::optional<std::string>* GivenOption(const char* key) {
    const auto& o = Host.options;
    if (std::strcmp(key, kMovingKey) == 0) return &o.moving;
    if (std::strcmp(key, kStretchKey) == 0) return &o.stretch;
    if (std::strcmp(key, kReverseKey) == 0) return &o.reverse;
    if (std::strcmp(key, kSpeedKey) == 0) return &o.speed;
    return nullptr;
}

}  // namespace

namespace platform {

// An option not given reads as absent; one too long for the store's texts cannot be read.
bool GetSetting(const char*, const char*, const char* key, const char* defaultText,
                SmallText& value) {
    const std::optional<std::string>* given = GivenOption(key);
    if (!given || !*given) {
        value.Assign(defaultText);
        return true;
    }
    if ((*given)->size() > SmallText::kCapacity) return false;
    value.Assign(**given);
    return true;
}

// There is no settings dialog here: the options live on the command line.
bool SaveSetting(const char*, const char*, const char*, const char*) { return false; }

void Beep() {}

// The loader's one message, "This scr file is corrupt!": the program tells the cause itself
// once the show has ended (a stop asked for while it loaded is no failure).
void ShowWarningMessage(const char*, const char*) {
    if (!x11::StopRequested) Host.failed = true;
}

[[noreturn]] void FailAndExit(WindowHandle, const char* text, int exitCode) {
    std::fprintf(stderr, "%s\n", text);
    std::exit(exitCode);
}

void SeedRandomFromClock() {
    Host.random.Seed(
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

float NextRandom() { return Host.random.Next(); }

// The command line's show options win over the saver's choices, each alone; the choices then
// in force tell the back end how to keep the pictures and which frames to decode ahead.
void ApplyShowChoiceOverrides(ShowChoices& choices) {
    const auto& o = Host.options;
    if (o.placement) choices.placement = *o.placement;
    if (o.motion) choices.motion = *o.motion;
    if (o.order) choices.order = *o.order;
    if (o.fadeTicks) choices.fadeTicks = *o.fadeTicks;
    x11::FitChoicesToServer(choices);
    Host.authorShow = !choices.AllViewer();
    Host.order = choices.order;
}

void SetScreenSaverRunningFlag(std::int32_t) {}

RegistryValue4 ReadUserRegistryValue4(const char*, const char*) { return {}; }

bool VerifyScreenSaverPassword(WindowHandle, std::int32_t&) { return false; }

}  // namespace platform
