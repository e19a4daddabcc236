// A 64-bit FNV-1a key of a JPEG's bytes: how the back end finds the picture that the page
// decoded from the same bytes, since the loader hands over a copy, not the page's buffer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::wasm {

inline std::uint64_t ContentKey(const std::uint8_t* data, std::size_t size) {
    std::uint64_t key = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < size; ++i) {
        key ^= data[i];
        key *= 0x100000001b3ull;
    }
    return key;
}

}  // namespace platform::wasm
