// One JPEG frame decoded by libjpeg straight into the server's pixel layout. The decoder is
// fed in slices and looks at the stop flag between them and between bands of rows, so a
// signal ends even a 4000 x 3000 frame's decode within a few milliseconds.
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/x11/pixel_buffer.h"

namespace platform::x11 {

struct DecodedJpeg {
    PixelBuffer pixels;  // empty when the decode failed or was stopped
    int width = 0, height = 0;
    std::string error;  // libjpeg's reason, when it refused the data
};

// outputSpace: a J_COLOR_SPACE of four bytes a pixel (JCS_EXT_BGRX and its kin).
DecodedJpeg DecodeJpeg(const std::uint8_t* data, std::size_t size, int outputSpace,
                       const volatile std::sig_atomic_t& stop);

}  // namespace platform::x11
