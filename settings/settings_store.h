// The four options in the per-user store: names, defaults, conversions and the writes.
#pragma once

#include <cstdint>

#include "common/saver_settings.h"
#include "common/setting_keys.h"

// Each returns false on a read failure and then leaves `value` untouched.
bool ReadFlag(const char* key, const char* defaultText, std::int16_t& value);
bool ReadSpeed(std::int16_t& value);  // no range check
std::int16_t CheckSpeed(std::int16_t value);

// The one read of the options, for the display window and the dialog alike, so the show and
// the dialog always agree on what is stored: from a zeroed copy, every option on its own.
void ReadSettings(SaverSettings& copy);

// Writes "Moving", "Stretch", "Reverse", "Speed" in this order. On a failed write returns
// false and names the key in `failedKey`; keys written before it stay written.
bool WriteSettings(const SaverSettings& copy, const char*& failedKey);
