/*
 * Implements the platform's system services over the shared `fake.system` state: tests set its
 * fields beforehand and read back what the core asked for. Queries return the fields directly,
 * while actions append their arguments to vectors in call order. Settings live under "section\key"
 * and ignore the application name.
 */
#include <algorithm>

#include "platform/events.h"
#include "common/run_state.h"
#include "tests/fake/fake_platform.h"

namespace platform {

std::string_view CommandLineText() { return fake.system.commandLine; }

bool FindRunningShow(const char* title) {
    fake.system.findCalls.push_back(title);
    return fake.system.showRunning;
}
bool IsWindow(WindowHandle window) { return fake.system.windows.count(window) > 0; }
bool MakeChildWindowOf(WindowHandle window, WindowHandle host) {
    // When refused, or when the host is not in the windows set, nothing is recorded.
    if (fake.system.refuseChild || !IsWindow(host)) return false;
    fake.system.parents.emplace_back(window, host);
    return true;
}
WindowHandle ForegroundWindow() { return fake.system.foreground; }
bool ChangeScreenSaverPassword(const char* provider, WindowHandle owner) {
    if (!fake.system.passwordChangeAvailable) return false;
    fake.system.passwordChanges.emplace_back(provider, owner);
    return true;
}

void SetScreenSaverRunningFlag(std::int32_t flag) { fake.system.saverFlags.push_back(flag); }

RegistryValue4 ReadUserRegistryValue4(const char* subKey, const char* valueName) {
    RegistryValue4 result;
    auto key = fake.system.registry.find(subKey);
    if (key == fake.system.registry.end()) return result;
    auto value = key->second.find(valueName);
    // A missing key or value, or one longer than 4 bytes, leaves valueRead false; a shorter value
    // fills only the leading bytes, so {1,2} sets bytes[0] and bytes[1].
    if (value == key->second.end() || value->second.size() > 4) return result;
    result.valueRead = true;
    std::copy(value->second.begin(), value->second.end(), result.bytes);
    return result;
}

bool VerifyScreenSaverPassword(WindowHandle parent, std::int32_t& answer) {
    if (!fake.system.passwordCheckAvailable) return false;
    fake.system.passwordDialogs.push_back(parent);
    fake.system.runModeAtPasswordDialog.push_back(RunMode);
    const auto& showings = fake.system.pointerShowings;
    // If no showing was asked for yet, this counts as hidden.
    fake.system.pointerShownAtPasswordDialog.push_back(!showings.empty() && showings.back());
    // The hook runs before the answer is read, so it can change passwordAnswer or send input
    // first.
    if (fake.system.duringPasswordDialog) fake.system.duringPasswordDialog();
    answer = fake.system.passwordAnswer;
    return true;
}

bool GetSetting(const char* application, const char* section, const char* key,
                const char* defaultText, SmallText& value) {
    (void)application;
    if (fake.system.settingsUnreadable) return false;
    auto found = fake.system.settings.find(std::string(section) + "\\" + key);
    // An absent key yields defaultText, so the read still succeeds.
    value.Assign(found == fake.system.settings.end() ? std::string_view(defaultText)
                                                     : std::string_view(found->second));
    return true;
}

bool SaveSetting(const char* application, const char* section, const char* key, const char* text) {
    (void)application;
    // A refused key changes neither the settings nor the writes list.
    if (fake.system.failWriteOfKey && *fake.system.failWriteOfKey == key) return false;
    fake.system.settings[std::string(section) + "\\" + key] = text;
    fake.system.writes.push_back(std::string(key) + "=" + text);
    return true;
}

}  // namespace platform
