// The player's own file, which in a page is the saver the page holds: its bytes stay in the
// page's script, and each read copies just the bytes asked for into the module, so a saver of
// any size never fills the module's memory. LoadFrames reads it exactly as the player reads
// its file on disk.
#include "platform/platform.h"
#include "platform/wasm/canvas_imports.h"
#include "platform/wasm/page_host.h"

namespace {

using platform::wasm::Host;

}  // namespace

namespace platform {

File* OpenPlayerFile() {
    if (!Host.showSet) return nullptr;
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
    return lw_read_file(static_cast<std::uint32_t>(offset),
                        static_cast<std::uint32_t>(offset >> 32), buffer,
                        static_cast<std::uint32_t>(count)) != 0;
}

void CloseFile(File*) {}

}  // namespace platform
