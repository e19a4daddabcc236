#include "settings/settings_store.h"

#include "platform/platform.h"
#include "common/text_to_boolean.h"
#include "common/number_rules.h"

namespace {

bool ReadText(const char* key, const char* defaultText, platform::SmallText& text) {
    return platform::GetSetting(kSettingsApplication, kSettingsSection, key, defaultText, text);
}

// Decimal text of a 16-bit value: no blanks, no leading zeros, a minus sign when negative.
struct DecimalText {
    char text[8] = {};

    constexpr explicit DecimalText(std::int32_t value) {
        char digits[8] = {};
        int count = 0;
        std::int32_t magnitude = value < 0 ? -value : value;
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        int at = 0;
        if (value < 0) text[at++] = '-';
        while (count > 0) text[at++] = digits[--count];
    }
};

// What an absent Speed reads as.
constexpr DecimalText kDefaultSpeedText(kDefaultSpeed);

bool Write(const char* key, std::int32_t value, const char*& failedKey) {
    DecimalText text(value);
    if (platform::SaveSetting(kSettingsApplication, kSettingsSection, key, text.text)) return true;
    failedKey = key;
    return false;
}

}  // namespace

bool ReadFlag(const char* key, const char* defaultText, std::int16_t& value) {
    platform::SmallText text;
    return ReadText(key, defaultText, text) && TextToBoolean(text.View(), value);
}

bool ReadSpeed(std::int16_t& value) {
    platform::SmallText text;
    return ReadText(kSpeedKey, kDefaultSpeedText.text, text) &&
           RoundToInt16(TextToNumber(text.View()), value);
}

std::int16_t CheckSpeed(std::int16_t value) {
    return (value < kSlowestSpeed || value > kFastestSpeed) ? kDefaultSpeed : value;
}

void ReadSettings(SaverSettings& copy) {
    // Start from a fresh copy and read each option on its own, as the dialog does: an
    // unreadable option must not cost the others, and a Speed of 0 would stop the timer.
    copy = SaverSettings{};
    ReadFlag(kMovingKey, kMovingDefault, copy.Moving);
    ReadFlag(kStretchKey, kStretchDefault, copy.Stretch);
    ReadFlag(kReverseKey, kReverseDefault, copy.Reverse);
    ReadSpeed(copy.Speed);
    copy.Speed = CheckSpeed(copy.Speed);
}

bool WriteSettings(const SaverSettings& copy, const char*& failedKey) {
    // A Boolean is stored as the magnitude of -1 or 0: "1" or "0".
    return Write(kMovingKey, copy.Moving != 0, failedKey) &&
           Write(kStretchKey, copy.Stretch != 0, failedKey) &&
           Write(kReverseKey, copy.Reverse != 0, failedKey) &&
           Write(kSpeedKey, copy.Speed, failedKey);
}
