// The budget for decoded frames: a quarter of the machine's memory for each copy of the
// player. xscreensaver runs one copy per monitor, and each copy's frames live in its own
// memory while they load and in the X server's after; a quarter keeps two monitors' frames
// within half of the memory, leaving the other half to the session the screen saver
// interrupts. A saver past it is kept as JPEG and decoded ahead as it plays, so a saver of any
// size plays. LUMENWEAVE_DECODED_BUDGET_MB sets another budget; "off" keeps every frame
// decoded whatever its size.
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/x11/picture.h"

namespace platform::x11 {

std::uint64_t DecodedFramesBudget() {
    if (const char* given = std::getenv("LUMENWEAVE_DECODED_BUDGET_MB")) {
        if (std::strcmp(given, "off") == 0) return ~std::uint64_t{0};
        char* end = nullptr;
        const unsigned long long megabytes = std::strtoull(given, &end, 10);
        if (end != given && *end == '\0') return megabytes << 20;
    }
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return ~std::uint64_t{0};
    return std::uint64_t(pages) * std::uint64_t(pageSize) / 4;
}

}  // namespace platform::x11
