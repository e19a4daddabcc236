// The system services the display window reaches in a page: the four options as the page
// set them, the message shown in the page, random numbers. A page has no screen-saver
// password, registry or running-saver flag, so the exit guard finds no password to ask for.
#include <emscripten.h>

#include <charconv>
#include <cstring>

#include "common/setting_keys.h"
#include "platform/platform.h"
#include "platform/wasm/canvas_imports.h"
#include "platform/wasm/page_host.h"

namespace {

using platform::wasm::Host;

// An option as the per-user store holds it: a Boolean as "1" or "0", Speed in decimal.
bool StoredText(const char* key, platform::SmallText& value) {
    const SaverSettings& s = Host.show.settings;
    const std::int16_t* flag = std::strcmp(key, kMovingKey) == 0    ? &s.Moving
                               : std::strcmp(key, kStretchKey) == 0 ? &s.Stretch
                               : std::strcmp(key, kReverseKey) == 0 ? &s.Reverse
                                                                    : nullptr;
    if (flag) {
        value.Assign(*flag ? "1" : "0");
        return true;
    }
    if (std::strcmp(key, kSpeedKey) != 0) return false;
    char digits[8];
    const auto end = std::to_chars(digits, digits + sizeof digits, s.Speed).ptr;
    value.Assign({digits, static_cast<std::size_t>(end - digits)});
    return true;
}

}  // namespace

namespace platform {

bool GetSetting(const char*, const char*, const char* key, const char* defaultText,
                SmallText& value) {
    if (!Host.showSet || !StoredText(key, value)) value.Assign(defaultText);
    return true;
}

// The settings dialog never runs in a page, so nothing is ever saved here.
bool SaveSetting(const char*, const char*, const char*, const char*) { return false; }

void Beep() { lw_beep(); }
void ShowWarningMessage(const char* text, const char* title) { lw_message(text, title); }

void SeedRandomFromClock() { Host.random.Seed(static_cast<std::uint32_t>(emscripten_get_now())); }
float NextRandom() { return Host.random.Next(); }

void SetScreenSaverRunningFlag(std::int32_t) {}

RegistryValue4 ReadUserRegistryValue4(const char*, const char*) { return {}; }

bool VerifyScreenSaverPassword(WindowHandle, std::int32_t&) { return false; }

}  // namespace platform
