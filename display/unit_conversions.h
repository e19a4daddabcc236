// The display window's units, from pixels and a screen's dots per inch: the picture's size in
// HIMETRIC (hundredths of a millimetre) that the layout measures frame 1 in, twips for the
// screen, and lengths designed at 96 dots per inch (the credit line's box) scaled to a screen.
#pragma once

#include <cstdint>

#include "common/screen_units.h"

// a * b / c to the nearest whole number, halves away from zero, as the system's MulDiv
// rounds. c must be above 0, and a * b within 32 bits: the sizes here are at most a JPEG's
// 65535 pixels times 2540. (Dividing 64-bit numbers would take a helper function from the
// compiler's library into the 32-bit player.)
constexpr std::int32_t MulDivRounded(std::int32_t a, std::int32_t b, std::int32_t c) {
    const std::int32_t product = a * b;
    return (product < 0 ? product - c / 2 : product + c / 2) / c;
}

// A picture of `pixels` at `dpi`, in HIMETRIC, as the system's picture reports its size:
// whole hundredths, whatever density the file itself states.
constexpr std::int32_t PixelsToHimetric(std::int32_t pixels, int dpi) {
    return MulDivRounded(pixels, 2540, dpi);
}

constexpr float HimetricToPixels(std::int32_t himetric, int dpi) {
    return static_cast<float>(himetric) * static_cast<float>(dpi) / 2540.0f;
}

constexpr float TwipsPerPixel(int dpi) { return 1440.0f / static_cast<float>(dpi); }

// A length of `pixels` at 96 dots per inch, at `dpi`: the same length in inches.
constexpr std::int32_t ScaledFrom96(std::int32_t pixels, int dpi) {
    return MulDivRounded(pixels, dpi, kDotsPerInch);
}
