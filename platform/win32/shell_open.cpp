// The shell's open verb: the settings dialog's banner opens the product page with it.
#include <windows.h>
#include <shellapi.h>

#include "platform/platform.h"

namespace platform {

void ShellOpen(WindowHandle owner, const char* address) {
    ShellExecuteA(reinterpret_cast<HWND>(owner), "open", address, "", "", SW_SHOW);
}

}  // namespace platform
