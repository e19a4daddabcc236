// Why a file will not play, told before the show starts, so that every failure names its
// cause: a file that cannot be opened, one that is no saver, one that shows nothing, and the
// first broken record or frame, by the same rules as "scrpack info".
#pragma once

#include <cstdint>
#include <string>

namespace platform::x11 {

struct SaverCheck {
    std::string whyNot;              // empty when the saver plays; else one line saying why
    std::uint64_t decodedBytes = 0;  // its frames' pixels, 4 bytes each, when it plays
};

SaverCheck CheckSaver(const std::string& path);

}  // namespace platform::x11
