// The player's own file, which in a page is the saver the page holds: its bytes stay in the
// page's script, and each read copies just the bytes asked for into the module, so a saver of
// any size never fills the module's memory. LoadFrames reads it exactly as the player reads
// its file on disk.
#include "platform/platform.h"
#include "platform/wasm/canvas_imports.h"
#include "platform/wasm/page_host.h"

namespace {

// The page's saver stands where the player would be: in this folder, under this name.
constexpr char16_t kFolder[] = u"C:\\Studio";
constexpr char16_t kBaseName[] = u"preview";
constexpr char16_t kPath[] = u"C:\\Studio\\preview.scr";

using platform::wasm::Host;

bool SamePath(const char16_t* a, const char16_t* b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

}  // namespace

bool platform::wasm::WhereReadFrom(const std::uint8_t* data, std::size_t size,
                                   std::uint64_t& offset) {
    if (!data || data != Host.lastBuffer || size != Host.lastCount) return false;
    offset = Host.lastOffset;
    return true;
}

namespace platform {

bool RunningFileLocation(PathText& folder, PathText& baseName) {
    return folder.Append(kFolder) && baseName.Append(kBaseName);
}

File* OpenFileForReading(const char16_t* path) {
    if (!Host.showSet || !SamePath(path, kPath)) return nullptr;
    Host.openFile = {Host.show.fileSize};
    return &Host.openFile;
}

bool FileLength(File* file, std::uint64_t& length) {
    if (!file) return false;
    length = file->size;
    return true;
}

bool ReadFileAt(File* file, std::uint64_t offset, std::uint8_t* buffer, std::size_t count) {
    if (!file || offset > file->size || count > file->size - offset) return false;
    if (lw_read_file(static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(offset >> 32),
                     buffer, static_cast<std::uint32_t>(count)) == 0)
        return false;
    Host.lastBuffer = buffer;
    Host.lastCount = count;
    Host.lastOffset = offset;
    return true;
}

void CloseFile(File*) {}

}  // namespace platform
