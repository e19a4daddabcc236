// lblIcon, the credit line in the corner of the show: its text and its fixed box, 3210 x 420
// twips, which is 214 x 28 pixels at 96 dots per inch. Every back end draws the same line.
#pragma once

#include "common/product_info.h"

inline constexpr char kCreditText[] = "Created by Kestrova Lumenweave " LUMENWEAVE_PRODUCT_PAGE;
inline constexpr int kCreditWidth96 = 214;
inline constexpr int kCreditHeight96 = 28;
