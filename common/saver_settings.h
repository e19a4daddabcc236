// The four user options. Booleans are -1 (true) and 0 (false); Speed is 1..150 after a
// complete read. Each window keeps its own copy, zeroed when the window is created.
#pragma once

#include <cstdint>

struct SaverSettings {
    std::int16_t Moving = 0;
    std::int16_t Stretch = 0;
    std::int16_t Reverse = 0;
    std::int16_t Speed = 0;
};

// Speed's range, as the dialog's scroll bar offers it, and the value outside it reads as.
inline constexpr std::int16_t kSlowestSpeed = 1;
inline constexpr std::int16_t kFastestSpeed = 150;
inline constexpr std::int16_t kDefaultSpeed = 75;
// A tick of the show lasts kSpeedTimesTickMs / Speed milliseconds, rounded to whole ms, half
// way to the even count (67 ms at the default speed).
inline constexpr std::int32_t kSpeedTimesTickMs = 5000;
constexpr std::int32_t TickMilliseconds(std::int32_t speed) {
    const std::int32_t whole = kSpeedTimesTickMs / speed,
                       twiceRest = 2 * (kSpeedTimesTickMs % speed);
    return twiceRest > speed || (twiceRest == speed && whole % 2 == 1) ? whole + 1 : whole;
}

inline constexpr std::int16_t kTrue = -1;
inline constexpr std::int16_t kFalse = 0;
