// The process-wide run state. Start-up sets Saver or Preview before the display window
// loads; the exit guard passes through Verifying. Nothing else writes it. It lives here, below
// start-up and the display window, because both read it.
#pragma once

#include <cstdint>

#include "common/product_info.h"

enum class RunModeValue : std::int16_t { Idle = 0, Saver = 1, Preview = 2, Verifying = 3 };

extern RunModeValue RunMode;

inline constexpr const char* kApplicationTitle = kProductName;
