// --add-to-xscreensaver: puts a saver in the user's ~/.xscreensaver, so that xscreensaver's
// settings program lists it as "Lumenweave" and the daemon can run it.
#pragma once

#include <string>

#include "platform/x11/command_options.h"

namespace platform::x11 {

// Adds options.addToXscreensaver with the other options given. The process status: 0 when
// the file was written, 1 with the reason on stderr.
int AddToXscreensaver(const CommandOptions& options);

}  // namespace platform::x11
