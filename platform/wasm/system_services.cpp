// The system services the display window reaches in a page: the four options as the page
// set them, the message shown in the page, random numbers. A page has no screen-saver
// password, registry or running-saver flag, so the exit guard finds no password to ask for.
#include <emscripten.h>

#include <cstring>

#include "platform/platform.h"
#include "platform/wasm/canvas_imports.h"
#include "platform/wasm/wasm_backend.h"

namespace {

struct Setting {
    const char* key;
    platform::SmallText text;
    bool set;
};
Setting Settings[] = {
    {"Moving", {}, false}, {"Stretch", {}, false}, {"Reverse", {}, false}, {"Speed", {}, false}};

Setting* Find(const char* key) {
    for (Setting& s : Settings)
        if (std::strcmp(s.key, key) == 0) return &s;
    return nullptr;
}

std::uint32_t RandomState = 1;

}  // namespace

void platform::wasm::SetSetting(const char* key, const char* text) {
    if (Setting* s = Find(key)) {
        s->text.Assign(text);
        s->set = true;
    }
}

namespace platform {

bool GetSetting(const char*, const char*, const char* key, const char* defaultText,
                SmallText& value) {
    const Setting* s = Find(key);
    value.Assign(s && s->set ? s->text.View() : std::string_view(defaultText));
    return true;
}

bool SaveSetting(const char*, const char*, const char* key, const char* text) {
    wasm::SetSetting(key, text);
    return Find(key) != nullptr;
}

void Beep() { lw_beep(); }
void ShowWarningMessage(const char* text, const char* title) { lw_message(text, title); }

void SeedRandomFromClock() { RandomState = static_cast<std::uint32_t>(emscripten_get_now()) | 1u; }

// xorshift32: enough for a start position, and the same in every browser.
float NextRandom() {
    RandomState ^= RandomState << 13;
    RandomState ^= RandomState >> 17;
    RandomState ^= RandomState << 5;
    return static_cast<float>(RandomState >> 8) / 16777216.0f;
}

void SetScreenSaverRunningFlag(std::int32_t) {}

RegistryValue4 ReadUserRegistryValue4(const char*, const char*) { return {}; }

bool VerifyScreenSaverPassword(WindowHandle, std::int32_t&) { return false; }

}  // namespace platform
