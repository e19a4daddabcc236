// The screen the page shows: 96 dots per inch, so 15 twips to the pixel, as on the
// player's reference machine.
#pragma once

inline constexpr int kDotsPerInch = 96;
inline constexpr float kTwipsPerPixel = 1440.0f / kDotsPerInch;
