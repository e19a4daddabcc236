// The orientation a JPEG's EXIF segment gives its pixels (1..8), read without a decoder: 1,
// as stored, when there is none or it cannot be read.
#pragma once

#include <cstdint>
#include <span>

namespace scrpack {

int JpegOrientation(std::span<const std::uint8_t> jpeg);

}  // namespace scrpack
