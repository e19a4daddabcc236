// LoadFrames: fills the display window's FrameTable from the payload appended to the
// running player. False when it took its error exit; the display window is then unloaded.
#pragma once

#include "payload/frame_table.h"

bool LoadFrames(FrameTable& table);
