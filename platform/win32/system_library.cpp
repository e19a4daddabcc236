#include "platform/win32/system_library.h"

namespace {

using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);

// Present from Windows 8, and on Windows 7 with its security update; looked up at run time.
SetDefaultDllDirectoriesFunction SetDefaultDllDirectoriesIfPresent() {
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    return reinterpret_cast<SetDefaultDllDirectoriesFunction>(reinterpret_cast<void*>(
        kernel ? GetProcAddress(kernel, "SetDefaultDllDirectories") : nullptr));
}

}  // namespace

void RestrictLibrarySearch() {
    SetDllDirectoryW(L"");  // takes the current folder out of the search order
    if (auto setDefault = SetDefaultDllDirectoriesIfPresent())
        setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

HMODULE LoadSystemLibrary(const wchar_t* name) {
    if (SetDefaultDllDirectoriesIfPresent())
        return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Without the search flags: the full path, and the library's own dependencies looked for
    // beside it first.
    wchar_t path[MAX_PATH + 32];
    const UINT folder = GetSystemDirectoryW(path, MAX_PATH);
    if (folder == 0 || folder >= MAX_PATH) return nullptr;
    UINT at = folder;
    if (path[at - 1] != L'\\') path[at++] = L'\\';
    for (const wchar_t* c = name; *c; ++c) {
        if (at + 1 >= sizeof path / sizeof path[0]) return nullptr;
        path[at++] = *c;
    }
    path[at] = 0;
    return LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
