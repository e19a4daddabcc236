// The screen of a back end whose system gives no dots per inch of its own (the page, X11):
// 96 dots per inch, as on the player's reference machine, so 15 twips to the pixel; and a
// picture's size in HIMETRIC (hundredths of a millimetre) for so many pixels there.
#pragma once

#include <cstdint>

inline constexpr int kDotsPerInch = 96;
inline constexpr float kTwipsPerPixel = 1440.0f / kDotsPerInch;

constexpr std::int32_t PixelsToHimetric(int pixels) {
    return static_cast<std::int32_t>((static_cast<std::int64_t>(pixels) * 2540 + kDotsPerInch / 2) /
                                     kDotsPerInch);
}

constexpr float HimetricToPixels(std::int32_t himetric) {
    return static_cast<float>(himetric) * kDotsPerInch / 2540.0f;
}
