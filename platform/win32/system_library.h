// Libraries of the system, loaded from the system folder only. A bare name would also be
// looked for in the player's own folder (a download folder, typically) and the current one,
// where anybody may have put a library of that name.
#pragma once

#include <windows.h>

// Restricts the process's library search to the system folder, so that nothing the player or
// the system loads later comes from the player's folder or the current one. Run at start-up.
void RestrictLibrarySearch();

// Loads `name` from the system folder; null when it is not there.
HMODULE LoadSystemLibrary(const wchar_t* name);
