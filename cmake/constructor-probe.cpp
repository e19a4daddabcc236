// Built like the player, with one global object that needs constructing: finish-player.sh
// must refuse it (see check-constructor-probe.sh), or its check could never fail.
#include <windows.h>

namespace {

struct StartTime {
    DWORD ticks;
    StartTime() : ticks(GetTickCount()) {}
};

StartTime Started;

}  // namespace

extern "C" void PlayerEntry() { ExitProcess(Started.ticks & 1); }
