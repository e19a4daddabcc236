// Entering and leaving a show: the run mode is set before the display window loads, since
// its Load reads it (the preview's caption, the running-saver flag).
#include "common/run_state.h"
#include "platform/events.h"
#include "platform/platform.h"

void StartShow(bool preview) {
    RunMode = preview ? RunModeValue::Preview : RunModeValue::Saver;
    platform::LoadDisplayWindow();
}

void EndShow() {
    platform::UnloadDisplayWindow();
    RunMode = RunModeValue::Idle;
}
