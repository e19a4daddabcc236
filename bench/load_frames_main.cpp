// Loads the frames of the saver beside this program through LoadFrames and the Win32 back
// end, as the player does, and reports the time it took and the process's peak memory.
// Built and run by bench/load_frames.sh; the saver must be named like this program.
#include <windows.h>
#include <psapi.h>

#include <cstdio>

#include "display/display_state.h"
#include "payload/load_frames.h"
#include "platform/win32/win32_picture.h"

namespace {

double Megabytes(SIZE_T bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

PROCESS_MEMORY_COUNTERS Memory() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters;
}

}  // namespace

int main() {
    PROCESS_MEMORY_COUNTERS before = Memory();
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    bool loaded = LoadFrames(frmDisplay.Table);
    QueryPerformanceCounter(&end);
    PROCESS_MEMORY_COUNTERS after = Memory();
    if (!loaded) {
        std::printf("load failed\n");
        return 1;
    }

    const FrameTable& table = frmDisplay.Table;
    double decodedBytes = 0;
    for (int i = 1; i <= table.FrameCount; ++i) {
        const platform::Picture* picture = table.At(i);
        decodedBytes += 4.0 * picture->width * picture->height;
    }
    const double ms = 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
                      static_cast<double>(frequency.QuadPart);
    const platform::Picture* first = table.At(1);
    std::printf("frames %d of %d x %d\n", table.FrameCount, first->width, first->height);
    std::printf("load_ms %.1f per_frame_ms %.3f\n", ms, ms / table.FrameCount);
    std::printf("frames_x_w_x_h_x_4_mb %.1f\n", decodedBytes / (1024.0 * 1024.0));
    std::printf("private_peak_mb %.1f private_growth_mb %.1f\n", Megabytes(after.PeakPagefileUsage),
                Megabytes(after.PeakPagefileUsage - before.PagefileUsage));
    std::printf("working_set_peak_mb %.1f working_set_growth_mb %.1f\n",
                Megabytes(after.PeakWorkingSetSize),
                Megabytes(after.PeakWorkingSetSize - before.WorkingSetSize));
    frmDisplay.Table.ReleaseAll();
    return 0;
}
