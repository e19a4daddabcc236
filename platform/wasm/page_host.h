// The page host: everything the back end keeps of what the page set, in one record, replaced
// by one assignment when the page starts a show.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/random_sequence.h"
#include "platform/wasm/wasm_backend.h"

namespace platform {

struct File {
    std::uint64_t size;
};

}  // namespace platform

namespace platform::wasm {

struct PageHost {
    PageShow show;
    bool showSet = false;  // before the page sets a show there is no file and no options
    File openFile{0};
    // The last read: where its bytes went and where they came from in the file.
    const std::uint8_t* lastBuffer = nullptr;
    std::size_t lastCount = 0;
    std::uint64_t lastOffset = 0;
    RandomSequence random;
};

extern PageHost Host;

}  // namespace platform::wasm
