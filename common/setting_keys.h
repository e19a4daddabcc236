// Where the four options are stored and under which names: the registry key the player and
// the dialog read and write, the key each option has there, and the texts an absent key
// reads as (the settings rules convert them, settings/settings_store.h).
#pragma once

#include "common/product_info.h"

inline constexpr const char* kSettingsApplication = kProductName;
inline constexpr const char* kSettingsSection = "Options";

inline constexpr const char* kMovingKey = "Moving";
inline constexpr const char* kStretchKey = "Stretch";
inline constexpr const char* kReverseKey = "Reverse";
inline constexpr const char* kSpeedKey = "Speed";

inline constexpr const char* kMovingDefault = "1";
inline constexpr const char* kStretchDefault = "0";
inline constexpr const char* kReverseDefault = "1";
