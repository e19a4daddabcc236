/*
 * Holds the one run mode shared by start-up, the show and the exit guard, starting Idle.
 */
#include "startup/run_state.h"

RunModeValue RunMode = RunModeValue::Idle;
