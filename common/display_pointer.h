// The pointer over the display window, as the core holds it: its shape and whether it shows.
// It lives here, below the loader, the exit guard and the display window, because all three
// set it: the loader shows the hourglass while it reads, the layout hides the pointer for the
// show, the exit guard shows it for the password dialog.
#pragma once

#include "platform/platform.h"

extern platform::PointerState DisplayPointer;

void SetPointerShape(platform::Pointer shape);
// Asked of the back end at every call, even when the pointer already shows (or is hidden):
// Windows counts these requests, so a request must never be skipped.
void SetPointerShown(bool shown);
