// Memory for a picture's pixels, taken from the system with its pages already in place: a
// frame of 1920 x 1080 is 2,025 pages, and mapping them in one call costs far less than
// faulting them in one by one as the decoder first writes each.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <utility>

namespace platform::x11 {

class PixelBuffer {
public:
    // Pages put in place at once, or by Populate as the buffer is filled.
    enum class Pages { AtOnce, ByPopulate };

    PixelBuffer() = default;
    PixelBuffer(int width, int height, Pages pages = Pages::AtOnce)
        : bytes_(std::size_t(width) * std::size_t(height) * 4) {
        const int populate = pages == Pages::AtOnce ? MAP_POPULATE : 0;
        void* memory = bytes_ ? mmap(nullptr, bytes_, PROT_READ | PROT_WRITE,
                                     MAP_PRIVATE | MAP_ANONYMOUS | populate, -1, 0)
                              : MAP_FAILED;
        if (memory == MAP_FAILED)
            bytes_ = 0;
        else
            data_ = static_cast<std::uint32_t*>(memory);
    }
    PixelBuffer(PixelBuffer&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}
    PixelBuffer& operator=(PixelBuffer&& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(bytes_, other.bytes_);
        return *this;
    }
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;
    ~PixelBuffer() {
        if (data_) munmap(data_, bytes_);
    }

    // Puts the pages of bytes [from, to) in place in one call (where the kernel offers it;
    // else they come in as they are first written). Page-aligned from the start.
    void Populate(std::size_t from, std::size_t to) {
        if (!data_ || from >= to) return;
        const std::size_t page = 4096, start = from / page * page;
        madvise(reinterpret_cast<char*>(data_) + start, (to < bytes_ ? to : bytes_) - start,
                MADV_POPULATE_WRITE);
    }

    std::uint32_t* get() const { return data_; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    std::uint32_t* data_ = nullptr;
    std::size_t bytes_ = 0;
};

}  // namespace platform::x11
