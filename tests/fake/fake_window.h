// Fake display window, screen, timer, label, buffer and messages: records what the core
// asked for so the tests can check it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "common/run_state.h"

struct PaintCall {
    bool onBuffer = false;
    int serial = 0;  // the FakePicture's serial, 0 for a null picture
    int x = 0, y = 0, width = 0, height = 0;
};

struct CopyCall {
    int x = 0, y = 0, width = 0, height = 0;
};

struct FakeWindow {
    bool loaded = false;
    bool maximised = false;
    bool shownModal = false;
    int loadCount = 0;
    int unloadCount = 0;
    platform::WindowHandle handle = 0x1234;
    std::string caption;
    // What the window's Load saw and did, recorded as LoadDisplayWindow returns.
    RunModeValue runModeAtLoad = RunModeValue::Idle;
    std::string captionAtLoad;
    std::vector<std::int32_t> saverFlagsAtLoad;
    platform::Pointer displayPointer = platform::Pointer::Default;
    platform::Pointer screenPointer = platform::Pointer::Default;
    std::vector<platform::Pointer> displayPointerHistory;

    float clientWidth = 1024;
    float clientHeight = 768;
    float screenWidthPixels = 1024;
    float screenHeightPixels = 768;
    float twipsPerPixel = 15;

    // P, the composition buffer.
    int bufferWidth = 0;
    int bufferHeight = 0;
    int bufferClears = 0;
    std::vector<PaintCall> paints;
    std::vector<CopyCall> copies;

    // lblIcon.
    float labelWidth = 214;
    float labelHeight = 28;
    float labelLeft = 0;
    float labelTop = 0;
    bool labelVisible = false;
    int labelRepaints = 0;
    // How often each label pixel was drawn since the window last got fresh pixels there, row
    // by row over the label's box. Text drawn again over its own drawing blends its smoothed
    // edges once more and thickens.
    std::vector<int> labelInk;
    int labelOverdraws = 0;  // label pixels drawn over their own earlier drawing
    int labelPixelsDrawn = 0;

    // tmrDisplay.
    std::uint32_t timerInterval = 0;
    bool timerEnabled = false;

    // Messages and random numbers.
    int beeps = 0;
    std::vector<std::string> messages;  // "title|text"
    std::vector<float> randoms;         // handed out in order, then 0
    std::size_t nextRandom = 0;
    int seeds = 0;
    // What the fake saw at the moment the message box showed.
    platform::Pointer pointerAtMessage = platform::Pointer::Default;
};
