// Where a saver's records lie and what would make the player report the file as corrupt,
// judged by the same rules as the player's loader.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "payload/payload_format.h"

namespace scrpack {

struct RecordPlace {
    std::uint64_t dataOffset = 0;  // file offset of the JPEG data
    std::uint32_t size = 0;
};

struct SaverLayout {
    std::uint64_t fileSize = 0;
    std::optional<payload::PayloadHeader> header;  // absent when the file has none
    std::vector<RecordPlace> records;              // the records that could be located
    std::uint64_t endOfRecords = 0;                // where the player stops reading
    std::vector<std::string> problems;             // each names the record and the reason
};

SaverLayout ReadLayout(std::span<const std::uint8_t> file);

// The payload bytes for the given header and JPEG files' contents.
std::vector<std::uint8_t> BuildPayload(const payload::PayloadHeader& header,
                                       const std::vector<std::vector<std::uint8_t>>& frames);

}  // namespace scrpack
