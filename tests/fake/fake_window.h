// Fake display window, screen, timer, label, buffer and messages: records what the core
// asked for so the tests can check it. What the core decides (the label's box, P's size, the
// timer's interval, whether the pointer shows) the tests read from the core's own record.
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
    int alpha = 255;  // below 255: blended over what P held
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
    int screenWidthPixels = 1024;
    int screenHeightPixels = 768;
    int screenDpi = 96;
    int windowDpi = 96;

    // P, the composition buffer.
    int bufferClears = 0;
    std::vector<PaintCall> paints;
    std::vector<CopyCall> copies;

    // lblIcon.
    std::vector<platform::LabelBox> labelShows;  // each ShowLabel's box
    int labelRepaints = 0;                       // DrawLabel calls
    // How often each pixel of the label's box, as the last DrawLabel gave it, was drawn since
    // the window last got fresh pixels there, row by row. Text drawn again over its own
    // drawing blends its smoothed edges once more and thickens.
    platform::LabelBox inkBox;
    std::vector<int> labelInk;
    int labelOverdraws = 0;  // label pixels drawn over their own earlier drawing
    int labelPixelsDrawn = 0;

    // tmrDisplay: the interval it was last started with, 0 while stopped.
    std::uint32_t runningTimerMs = 0;
    // The author's show: the clock, the display's rate, tmrSmooth, darkened parts of P, and
    // choices the command line would fix.
    std::uint32_t nowMs = 0;
    int refreshRate = 0;
    std::uint32_t smoothTimerMs = 0;
    std::vector<PaintCall> darkens;  // serial 0, alpha as asked
    bool overrideShow = false;
    ShowChoices showOverride;

    // Messages and random numbers.
    int beeps = 0;
    std::vector<std::string> messages;  // "title|text"
    std::vector<float> randoms;         // handed out in order, then 0
    std::size_t nextRandom = 0;
    int seeds = 0;
    // What the fake saw at the moment the message box showed.
    platform::Pointer pointerAtMessage = platform::Pointer::Default;
};
