// Frames of one size: each frame scaled into a canvas of the chosen size, whole on black or
// cut to fill it, and encoded again as a baseline JPEG. A frame already of that size is kept
// byte for byte. Needs libvips; a scrpack built without it refuses the option.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scrpack {

struct OneSize {
    int width = 0;
    int height = 0;
    bool fill = false;  // cut to fill the canvas instead of placing the frame whole on black
    int quality = 90;
};

// "WxH", each side 1..16384.
OneSize ParseOneSize(const std::string& text);
bool OneSizeAvailable();
// The frame's JPEG bytes at that size; throws ToolError naming `shownName` when it cannot.
std::vector<std::uint8_t> MakeOneSize(const std::vector<std::uint8_t>& jpeg,
                                      const std::string& shownName, const OneSize& size);

}  // namespace scrpack
