// Why a file will not play, told before the show starts, so that every failure names its
// cause: a file that cannot be opened, one that is no saver, one that shows nothing, and the
// first broken record or frame, by the same rules as "scrpack info".
#pragma once

#include <string>

namespace platform::x11 {

// Empty when the saver plays; else one line saying why it does not.
std::string WhyItDoesNotPlay(const std::string& path);

}  // namespace platform::x11
