// The running file's location and read-only access to files, through the wide-character
// functions so that folders and names with any characters work.
#include <windows.h>

#include "platform/platform.h"

namespace platform {

bool RunningFileLocation(PathText& folder, PathText& baseName) {
    wchar_t path[PathText::kCapacity + 1];
    DWORD length = GetModuleFileNameW(nullptr, path, PathText::kCapacity + 1);
    if (length == 0 || length > PathText::kCapacity) return false;
    // The folder keeps its final "\", so a drive's root is "C:\" and never "C:".
    DWORD nameStart = length;
    while (nameStart > 0 && path[nameStart - 1] != L'\\' && path[nameStart - 1] != L'/')
        --nameStart;
    DWORD nameEnd = length;
    for (DWORD i = length; i > nameStart; --i) {
        if (path[i - 1] == L'.') {
            nameEnd = i - 1;
            break;
        }
    }
    auto text = reinterpret_cast<const char16_t*>(path);
    return folder.Append({text, nameStart}) &&
           baseName.Append({text + nameStart, nameEnd - nameStart});
}

File* OpenFileForReading(const char16_t* path) {
    HANDLE handle =
        CreateFileW(reinterpret_cast<const wchar_t*>(path), GENERIC_READ, FILE_SHARE_READ, nullptr,
                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    return handle == INVALID_HANDLE_VALUE ? nullptr : reinterpret_cast<File*>(handle);
}

bool FileLength(File* file, std::uint64_t& length) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(reinterpret_cast<HANDLE>(file), &size)) return false;
    length = static_cast<std::uint64_t>(size.QuadPart);
    return true;
}

bool ReadFileAt(File* file, std::uint64_t offset, std::uint8_t* buffer, std::size_t count) {
    if (count > MAXDWORD) return false;
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD read = 0;
    return ReadFile(reinterpret_cast<HANDLE>(file), buffer, static_cast<DWORD>(count), &read,
                    &at) &&
           read == count;
}

void CloseFile(File* file) { CloseHandle(reinterpret_cast<HANDLE>(file)); }

}  // namespace platform
