// Everything the core keeps between events, in one record: the run mode, the display
// window's state and the settings dialog's working copy. Each part is reached by its own
// name (RunMode, frmDisplay, EditedSettings); the record is what makes a fresh start one
// assignment.
#pragma once

#include "common/run_state.h"
#include "common/saver_settings.h"
#include "display/display_state.h"

struct ProgramState {
    RunModeValue RunMode = RunModeValue::Idle;
    DisplayState frmDisplay;
    SaverSettings EditedSettings;
};

extern ProgramState Program;
