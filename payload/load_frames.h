// LoadFrames: fills the display window's FrameTable from the payload appended to the
// player's own file.
#pragma once

#include "payload/frame_table.h"

// False when the load took the error exit: the corrupt-file message has been shown and the
// display window unloaded, so the caller must stop at once.
bool LoadFrames(FrameTable& table);
