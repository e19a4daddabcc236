// --add-to-xscreensaver: puts a saver in the user's ~/.xscreensaver, so that xscreensaver's
// settings program lists it as "Lumenweave" and the daemon can run it.
#pragma once

#include <string>

namespace platform::x11 {

// The process status: 0 when the file was written, 1 with the reason on stderr.
int AddToXscreensaver(const std::string& saverPath);

}  // namespace platform::x11
