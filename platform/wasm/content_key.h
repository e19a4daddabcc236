// A 64-bit FNV-1a key of a JPEG's bytes: how the page tells frames of the same bytes, which
// share one picture in the preview.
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
