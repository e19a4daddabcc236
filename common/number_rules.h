// Number rules shared by the command line and the settings: the number at the start of a
// text, rounding half to even, and narrowing that fails instead of wrapping.
#pragma once

#include <cstdint>
#include <string_view>

// The number at the start of `text`: optional sign, digits with at most one period, an
// optional exponent. Blanks, tabs and line feeds are skipped anywhere; reading stops at
// the first character that cannot continue the number; no number reads as 0.
[[nodiscard]] double TextToNumber(std::string_view text);

// Nearest integer, ties to the even one (62.5 -> 62, 312.5 -> 312).
[[nodiscard]] double RoundHalfEven(double value);

// Round half to even into a signed integer of the given width; false when it does not fit.
[[nodiscard]] bool RoundToInt32(double value, std::int32_t& out);
[[nodiscard]] bool RoundToInt16(double value, std::int16_t& out);

// 16-bit arithmetic that reports overflow instead of wrapping. Where a failed step is meant
// to leave its target as it was (a skipped step), the caller discards the result with
// (void), so every ignored failure is visible at its call.
[[nodiscard]] bool CheckedAdd16(std::int32_t a, std::int32_t b, std::int16_t& out);
[[nodiscard]] bool Narrow16(std::int32_t value, std::int16_t& out);
