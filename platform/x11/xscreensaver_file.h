// --add-to-xscreensaver and --remove-from-xscreensaver: put a saver in the user's
// ~/.xscreensaver, so that xscreensaver's settings program lists it as "Lumenweave: NAME" and
// the daemon can run it, and take it out again.
#pragma once

#include <string>

#include "platform/x11/command_options.h"

namespace platform::x11 {

// Adds options.addToXscreensaver with the other options given. The process status: 0 when
// the file was written, 1 with the reason on stderr.
int AddToXscreensaver(const CommandOptions& options);
// Takes options.removeFromXscreensaver's entries out. 0 when there were some and the file was
// written; 1 with the reason on stderr.
int RemoveFromXscreensaver(const CommandOptions& options);

}  // namespace platform::x11
