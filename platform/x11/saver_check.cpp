/*
 * Opens a path without blocking, refuses anything that is not a regular file, maps its bytes
 * read-only and judges them. A file passes only if it starts with "MZ", has bytes past the player
 * template, has an accepted FrameCount when its layout has a header, reports no layout problems,
 * and every record inspects as a JPEG without a problem. The result is either one line saying why
 * the file will not play, or the frames' total decoded size at 4 bytes a pixel.
 */
#include "platform/x11/saver_check.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>

#include "payload/payload_format.h"
#include "tools/scrpack/jpeg_facts.h"
#include "tools/scrpack/saver_layout.h"

namespace platform::x11 {

namespace {

// The file's bytes, mapped: a saver of a thousand frames is read only where its records lie.
class MappedFile {
public:
    MappedFile(int descriptor, std::size_t size) : size_(size) {
        // mmap refuses a zero length, so an empty file stays unmapped; Mapped() still reports true
        // and Judge refuses it as "not a saver".
        if (size == 0) return;
        void* memory = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
        if (memory != MAP_FAILED) data_ = static_cast<const std::uint8_t*>(memory);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile() {
        if (data_) munmap(const_cast<std::uint8_t*>(data_), size_);
    }
    // False only when mmap failed on a non-empty file, so the caller can report errno from that
    // failure.
    bool Mapped() const { return data_ || size_ == 0; }
    std::span<const std::uint8_t> Bytes() const { return {data_, data_ ? size_ : 0}; }

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_;
};

// The checks run in a fixed order, and the first that fails names the cause: a FrameCount out of
// range reads "shows nothing" even when the layout also lists problems.
SaverCheck Judge(std::span<const std::uint8_t> file) {
    if (file.size() < 2 || file[0] != 'M' || file[1] != 'Z')
        return {"not a saver: it does not begin with a Windows program"};
    const scrpack::SaverLayout layout = scrpack::ReadLayout(file);
    if (file.size() <= payload::kTemplateSize)
        return {"shows nothing: no frames follow the " + std::to_string(payload::kTemplateSize) +
                "-byte player"};
    if (layout.header && !payload::FrameCountAccepted(layout.header->FrameCount))
        return {"shows nothing: FrameCount " + std::to_string(layout.header->FrameCount) +
                " is outside 1.." + std::to_string(payload::kMaxFrameCount)};
    if (!layout.problems.empty()) return {"This scr file is corrupt: " + layout.problems.front()};
    SaverCheck plays;
    for (std::size_t i = 0; i < layout.records.size(); ++i) {
        const scrpack::RecordPlace& place = layout.records[i];
        const scrpack::JpegFacts facts =
            scrpack::InspectJpeg(file.subspan(place.dataOffset, place.size));
        if (!facts.problem.empty())
            return {"This scr file is corrupt: record " + std::to_string(i + 1) + ": " +
                    facts.problem};
        // Widened to 64 bits before multiplying; a 1920 x 1080 frame adds 8,294,400 bytes.
        plays.decodedBytes += std::uint64_t(facts.width) * std::uint64_t(facts.height) * 4;
    }
    return plays;
}

}  // namespace

SaverCheck CheckSaver(const std::string& path) {
    // Not blocking: a named pipe given by mistake is refused, not waited on.
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return {std::string("cannot be opened: ") + std::strerror(errno)};
    struct stat status {};
    SaverCheck check;
    if (fstat(descriptor, &status) != 0) {
        check.whyNot = std::string("cannot be read: ") + std::strerror(errno);
    } else if (S_ISDIR(status.st_mode)) {
        check.whyNot = "is a folder, not a saver";
    } else if (!S_ISREG(status.st_mode)) {
        check.whyNot = "is not a regular file";
    } else {
        // The mapping is released when this block ends, before the descriptor is closed below.
        const MappedFile file(descriptor, static_cast<std::size_t>(status.st_size));
        check = file.Mapped() ? Judge(file.Bytes())
                              : SaverCheck{std::string("cannot be read: ") + std::strerror(errno)};
    }
    // Reached on every path once open has succeeded, so the descriptor is never left open.
    close(descriptor);
    return check;
}

}  // namespace platform::x11
