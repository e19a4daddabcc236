#include "display/program_state.h"

#include "settings/frm_config.h"

ProgramState Program;

// Bound once, at compile time: no code runs before the program starts.
RunModeValue& RunMode = Program.RunMode;
DisplayState& frmDisplay = Program.frmDisplay;
SaverSettings& EditedSettings = Program.EditedSettings;
