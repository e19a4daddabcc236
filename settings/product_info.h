// The product's web page: shown in the credit line and opened from the settings banner.
#pragma once

// A macro as well, so the credit line can be put together at compile time.
#define LUMENWEAVE_PRODUCT_PAGE "https://lumenweave.example/screensaver"

inline constexpr const char* kProductPage = LUMENWEAVE_PRODUCT_PAGE;
