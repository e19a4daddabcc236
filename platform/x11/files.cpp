// The player's own file, which here is the saver named on the command line.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/x11/x11_host.h"

namespace platform {

// Holds the descriptor that OpenPlayerFile opened; CloseFile closes it and frees the struct.
struct File {
    int descriptor;
};

File* OpenPlayerFile() {
    // Opened read-only and close-on-exec, so no program started later inherits the descriptor.
    const int descriptor = open(x11::Host.options.saverPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    return new File{descriptor};
}

bool FileLength(File* file, std::uint64_t& length) {
    struct stat status {};
    // There is no length for a null file, a failed fstat, or anything but a regular file, such as
    // a pipe.
    if (!file || fstat(file->descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return false;
    length = static_cast<std::uint64_t>(status.st_size);
    return true;
}

bool ReadFileAt(File* file, std::uint64_t offset, std::uint8_t* buffer, std::size_t count) {
    if (!file) return false;
    while (count > 0) {
        const ssize_t got = pread(file->descriptor, buffer, count, static_cast<off_t>(offset));
        // A short read carries on from where it stopped, so 100 bytes may come as 60 then 40;
        // reaching the end of the file before count, or an error, fails.
        if (got <= 0) return false;
        buffer += got;
        offset += static_cast<std::uint64_t>(got);
        count -= static_cast<std::size_t>(got);
    }
    return true;
}

void CloseFile(File* file) {
    if (!file) return;
    close(file->descriptor);
    delete file;
}

}  // namespace platform
