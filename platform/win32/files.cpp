// The player's own file and read-only access to files.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/files.h"
#include "platform/win32/player_file_name.h"

// The file is opened for reading while others may still read it, with a hint that it is read in
// order; the handle itself is passed out as the File pointer.
platform::File* OpenFileForReading(const char16_t* path) {
    HANDLE handle =
        CreateFileW(reinterpret_cast<const wchar_t*>(path), GENERIC_READ, FILE_SHARE_READ, nullptr,
                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    // CreateFileW signals failure with INVALID_HANDLE_VALUE rather than null.
    return handle == INVALID_HANDLE_VALUE ? nullptr : reinterpret_cast<platform::File*>(handle);
}

namespace platform {

File* OpenPlayerFile() {
    // One slot beyond the capacity lets a cut-short path, which comes back as kCapacity + 1, be
    // told apart from one that just fits.
    wchar_t module[PathText::kCapacity + 1];
    const DWORD length = GetModuleFileNameW(nullptr, module, PathText::kCapacity + 1);
    // A path the buffer cut short comes back as long as the buffer.
    if (length == 0 || length > PathText::kCapacity) return nullptr;
    PathText path;
    // For example, "C:\Tools\saver.exe" becomes "C:\Tools\saver.scr".
    if (!PlayerFileName({reinterpret_cast<const char16_t*>(module), length}, path)) return nullptr;
    return OpenFileForReading(path.text);
}

bool FileLength(File* file, std::uint64_t& length) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(reinterpret_cast<HANDLE>(file), &size)) return false;
    length = static_cast<std::uint64_t>(size.QuadPart);
    return true;
}

bool ReadFileAt(File* file, std::uint64_t offset, std::uint8_t* buffer, std::size_t count) {
    // ReadFile takes a DWORD count, so larger requests are refused rather than cut short.
    if (count > MAXDWORD) return false;
    OVERLAPPED at = {};
    // An offset of 0x100000010 splits into Offset 0x10 and OffsetHigh 1.
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD read = 0;
    // A short read, as at the end of the file, counts as failure.
    return ReadFile(reinterpret_cast<HANDLE>(file), buffer, static_cast<DWORD>(count), &read,
                    &at) &&
           read == count;
}

void CloseFile(File* file) { CloseHandle(reinterpret_cast<HANDLE>(file)); }

}  // namespace platform
