#include "startup/exit_guard.h"

#include "common/display_pointer.h"
#include "common/saver_settings.h"
#include "common/run_state.h"

namespace {

constexpr std::int32_t kSaverRunning = -1;
constexpr std::int32_t kSaverNotRunning = 0;

}  // namespace

std::int16_t VerifyExit(platform::WindowHandle window) {
    // Input keeps arriving while the password dialog is open; it must not start a second one.
    if (RunMode == RunModeValue::Verifying) return 0;
    RunMode = RunModeValue::Verifying;
    SetPointerShown(true);

    std::int16_t consent = kTrue;
    if (PasswordEnabled()) {
        std::int32_t answer = 0;
        // Where the check cannot be loaded the system locks the workstation itself when the
        // saver ends, if the user asked for that, so the show may end here.
        if (platform::VerifyScreenSaverPassword(window, answer))
            consent = static_cast<std::int16_t>(answer);  // only the low 16 bits count
    }

    RunMode = RunModeValue::Saver;
    SetPointerShown(false);
    return consent;
}

bool PasswordEnabled() {
    platform::RegistryValue4 setting =
        platform::ReadUserRegistryValue4("Control Panel\\desktop", "ScreenSaveUsePassword");
    if (!setting.valueRead) return false;
    std::uint32_t value = setting.bytes[0] | setting.bytes[1] << 8 | setting.bytes[2] << 16 |
                          static_cast<std::uint32_t>(setting.bytes[3]) << 24;
    return value != 0;
}

void SetSaverStopped(bool stopped) {
    platform::SetScreenSaverRunningFlag(stopped ? kSaverNotRunning : kSaverRunning);
}
