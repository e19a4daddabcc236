/*
 * Defines the process-wide run mode, which is Idle until something sets it.
 */
#include "common/run_state.h"

RunModeValue RunMode = RunModeValue::Idle;
