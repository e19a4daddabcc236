// The four options in the per-user store: names, defaults, conversions and the writes.
#pragma once

#include <cstdint>

#include "common/product_info.h"
#include "common/saver_settings.h"

inline constexpr const char* kSettingsApplication = kProductName;
inline constexpr const char* kSettingsSection = "Options";

// The keys and the texts an absent key reads as.
inline constexpr const char* kMovingKey = "Moving";
inline constexpr const char* kStretchKey = "Stretch";
inline constexpr const char* kReverseKey = "Reverse";
inline constexpr const char* kSpeedKey = "Speed";
inline constexpr const char* kMovingDefault = "1";
inline constexpr const char* kStretchDefault = "0";
inline constexpr const char* kReverseDefault = "1";

// Each returns false on a read failure and then leaves `value` untouched.
bool ReadFlag(const char* key, const char* defaultText, std::int16_t& value);
bool ReadSpeed(std::int16_t& value);  // no range check
std::int16_t CheckSpeed(std::int16_t value);

// The display window's read: every option on its own, exactly as the dialog reads them,
// so the show and the dialog always agree on what is stored.
void ReadSettings(SaverSettings& copy);

// Writes "Moving", "Stretch", "Reverse", "Speed" in this order. On a failed write returns
// false and names the key in `failedKey`; keys written before it stay written.
bool WriteSettings(const SaverSettings& copy, const char*& failedKey);
