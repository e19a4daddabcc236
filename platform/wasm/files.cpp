// The player's own file, which in a page is the saver the page packed in memory. LoadFrames
// reads it exactly as the player reads its file on disk.
#include <cstring>

#include "platform/platform.h"
#include "platform/wasm/wasm_backend.h"

namespace platform {

struct File {
    const std::uint8_t* bytes;
    std::size_t size;
};

}  // namespace platform

namespace {

// The page's saver stands where the player would be: in this folder, under this name.
constexpr char16_t kFolder[] = u"C:\\Studio";
constexpr char16_t kBaseName[] = u"preview";
constexpr char16_t kPath[] = u"C:\\Studio\\preview.scr";

const std::uint8_t* RunningBytes;
std::size_t RunningSize;
platform::File OpenFile;

bool SamePath(const char16_t* a, const char16_t* b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

}  // namespace

void platform::wasm::SetRunningFile(const std::uint8_t* bytes, std::size_t size) {
    RunningBytes = bytes;
    RunningSize = size;
}

namespace platform {

bool RunningFileLocation(PathText& folder, PathText& baseName) {
    return folder.Append(kFolder) && baseName.Append(kBaseName);
}

File* OpenFileForReading(const char16_t* path) {
    if (!RunningBytes || !SamePath(path, kPath)) return nullptr;
    OpenFile = {RunningBytes, RunningSize};
    return &OpenFile;
}

bool FileLength(File* file, std::uint64_t& length) {
    if (!file) return false;
    length = file->size;
    return true;
}

bool ReadFileAt(File* file, std::uint64_t offset, std::uint8_t* buffer, std::size_t count) {
    if (!file || offset > file->size || count > file->size - offset) return false;
    std::memcpy(buffer, file->bytes + offset, count);
    return true;
}

void CloseFile(File*) {}

}  // namespace platform
