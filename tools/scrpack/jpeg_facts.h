// What the packer can tell about a JPEG file without decoding it: its coding, its pixel size
// and whether its structure is one the player's decoder reads.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace scrpack {

struct JpegFacts {
    std::string problem;  // empty when the structure is sound
    int width = 0;
    int height = 0;
    int components = 0;
    std::string coding;  // "baseline", "extended", "progressive" or another SOF kind
};

JpegFacts InspectJpeg(std::span<const std::uint8_t> bytes);

}  // namespace scrpack
