// The process entry: run Main once and end with its status. The player starts here
// directly rather than through the C runtime's start-up code, which would cost a quarter of
// the template's bytes; nothing in the player needs what that code prepares (no global
// constructors, no arguments vector).
#include <windows.h>

#include "platform/events.h"
#include "platform/win32/system_library.h"

extern "C" __attribute__((force_align_arg_pointer, noreturn)) void PlayerEntry() {
    RestrictLibrarySearch();
    ExitProcess(static_cast<UINT>(Main()));
}
