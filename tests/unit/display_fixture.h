// Shared set-up for the display window's tests: a saver file of same-sized fake frames, a
// loaded window in a given run mode, and frames put straight into the window's table.
#pragma once

#include <string>
#include <vector>

#include "display/display_state.h"
#include "common/run_state.h"
#include "tests/fake/fake_platform.h"

// Installs the running player with `count` records of width x height fake JPEGs.
inline void InstallFrames(int count, int width, int height, int holdTicks = 0, int hideCredit = 0) {
    FakeSaver saver(count, holdTicks, static_cast<std::int16_t>(hideCredit));
    for (int i = 0; i < count; ++i) saver.Record(FakeJpeg(width, height));
    InstallSaver(saver);
}

// A freshly loaded display window in `mode` with the given options, before its first layout.
inline void OpenWindow(RunModeValue mode, SaverSettings settings) {
    ResetFake();
    RunMode = mode;
    fake.window.loaded = true;
    frmDisplay.Settings = settings;
}

// Frames 1..count decoded straight into the table (serials 1..count), for ticks without
// a layout.
inline void PutFrames(int count, int holdTicks = 0) {
    for (int i = 1; i <= count; ++i) {
        auto jpeg = FakeJpeg(187, 199);
        frmDisplay.Table.Frames[i] = platform::DecodeJpeg(jpeg.data(), jpeg.size());
    }
    frmDisplay.Table.FrameCount = count;
    frmDisplay.Table.HoldTicks = holdTicks;
}

// The frames drawn so far, by serial, as "1 2 3".
inline std::string DrawnFrames() {
    std::string drawn;
    for (const PaintCall& paint : fake.window.paints)
        drawn += (drawn.empty() ? "" : " ") + std::to_string(paint.serial);
    return drawn;
}

inline constexpr SaverSettings kStill{0, 0, 0, 75};
inline constexpr SaverSettings kStillStretched{0, -1, 0, 75};
inline constexpr SaverSettings kMoving{-1, 0, 0, 75};
