// The dots per inch of a screen whose system gives none of its own (the page, X11), as on the
// player's reference machine: the credit line's box is designed at it.
#pragma once

inline constexpr int kDotsPerInch = 96;
