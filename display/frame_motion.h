// The two rules every show moves by: a frame's step across the client area with its bounce off
// the edges, and the step from one frame to the next, forward in a loop or back and forth.
#pragma once

#include <cstdint>

#include "display/display_state.h"

// Moves the frame's corner (PosX, PosY) one step and turns it at the edges, for a frame of
// frameW x frameH.
void MoveAndBounce(DisplayGeometry& g, std::int32_t frameW, std::int32_t frameH);
// Chooses the frame after CurrentFrame, of `count`: the next, back to 1 after the last, or,
// with `reverse`, back and forth.
void StepSequence(DisplayGeometry& g, std::int32_t count, bool reverse);
