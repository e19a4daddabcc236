// The store's text-to-Boolean rule: a whole number (zero false, anything else true) or the
// words "true" and "false" in any letter case, blanks allowed around either.
#pragma once

#include <cstdint>
#include <string_view>

// -1 or 0 in `value`; false (and `value` untouched) when the text is neither.
bool TextToBoolean(std::string_view text, std::int16_t& value);
