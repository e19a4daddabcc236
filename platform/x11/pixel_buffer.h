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
    PixelBuffer() = default;
    PixelBuffer(int width, int height) : bytes_(std::size_t(width) * std::size_t(height) * 4) {
        void* memory = bytes_ ? mmap(nullptr, bytes_, PROT_READ | PROT_WRITE,
                                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0)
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

    std::uint32_t* get() const { return data_; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    std::uint32_t* data_ = nullptr;
    std::size_t bytes_ = 0;
};

}  // namespace platform::x11
