// The author's show's clock, and its choices, which nothing on Windows overrides: a saver
// started by the system has no options of its own on its command line.
#include <windows.h>

#include "platform/platform.h"

namespace platform {

// The system's tick count: tmrSmooth's messages come at the system's clock ticks, which it
// counts, so each drawing reads a time of its own.
std::uint32_t MillisecondsNow() { return GetTickCount(); }

void ApplyShowChoiceOverrides(ShowChoices&) {}

}  // namespace platform
