// The page host: everything the back end keeps of what the page set, in one record, replaced
// by one assignment when the page starts a show.
#pragma once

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
    RandomSequence random;
};

extern PageHost Host;

}  // namespace platform::wasm
