/*
 * Finds where a saver's frame records lie and builds payload bytes in the same layout. The layout
 * is the player template, a fixed header, then FrameCount records, each a FrameSize field followed
 * by that many JPEG bytes. ReadLayout walks the records in file order and returns at the first
 * fault, so `problems` holds at most one message and `records` holds only the records before that
 * fault. BuildPayload writes the header and records without the template, which is the shape
 * ReadLayout expects after kTemplateSize bytes.
 */
#include "tools/scrpack/saver_layout.h"

#include <algorithm>

namespace scrpack {

SaverLayout ReadLayout(std::span<const std::uint8_t> file) {
    SaverLayout layout;
    layout.fileSize = file.size();
    // At exactly kTemplateSize bytes the file is the bare player: the header stays absent and the
    // message gives the file's size.
    if (file.size() <= payload::kTemplateSize) {
        layout.problems.push_back("the file is " + std::to_string(file.size()) +
                                  " bytes: nothing follows the " +
                                  std::to_string(payload::kTemplateSize) + "-byte player");
        return layout;
    }
    if (file.size() < payload::kTemplateSize + payload::kHeaderSize) {
        layout.problems.push_back("the payload header is cut short: the file ends " +
                                  std::to_string(file.size() - payload::kTemplateSize) +
                                  " bytes into it");
        return layout;
    }
    std::uint8_t headerBytes[payload::kHeaderSize];
    std::copy_n(file.begin() + payload::kTemplateSize, payload::kHeaderSize, headerBytes);
    layout.header = payload::ParseHeader(headerBytes);
    std::uint64_t position = payload::kTemplateSize + payload::kHeaderSize;
    // Set before the FrameCount check, so a rejected count leaves endOfRecords just past the
    // header, with no records and no problem added here.
    layout.endOfRecords = position;
    if (!payload::FrameCountAccepted(layout.header->FrameCount)) return layout;

    for (std::int32_t k = 1; k <= layout.header->FrameCount; ++k) {
        std::string record = "record " + std::to_string(k) + ": ";
        if (file.size() - position < payload::kFrameSizeFieldSize) {
            layout.problems.push_back(record + "the file ends inside its FrameSize field");
            return layout;
        }
        std::int32_t frameSize = payload::ReadInt32(file.data() + position);
        position += payload::kFrameSizeFieldSize;
        // CheckFrameSize judges the size against the position just past the field. The bytes left
        // in the message are counted from there, so a last record cut 100 bytes short reports its
        // FrameSize less 100.
        switch (payload::CheckFrameSize(frameSize, position, file.size())) {
            case payload::RecordFault::SizeBelowOne:
                layout.problems.push_back(record + "FrameSize " + std::to_string(frameSize) +
                                          " is below 1");
                return layout;
            case payload::RecordFault::SizePastEnd:
                layout.problems.push_back(record + "FrameSize " + std::to_string(frameSize) +
                                          " runs past the end of the file (" +
                                          std::to_string(file.size() - position) + " bytes left)");
                return layout;
            case payload::RecordFault::None: break;
        }
        layout.records.push_back({position, static_cast<std::uint32_t>(frameSize)});
        position += static_cast<std::uint64_t>(frameSize);
        // Advanced only after a whole record, so after a fault it marks the end of the last record
        // that fit, where any tail would begin.
        layout.endOfRecords = position;
    }
    return layout;
}

// The header's fields are written exactly as given, and none is set from `frames`. Each frame
// becomes its byte count in a FrameSize field followed by its bytes.
std::vector<std::uint8_t> BuildPayload(const payload::PayloadHeader& header,
                                       const std::vector<std::vector<std::uint8_t>>& frames) {
    std::vector<std::uint8_t> bytes(payload::kHeaderSize);
    std::uint8_t headerBytes[payload::kHeaderSize];
    payload::WriteHeader(header, headerBytes);
    std::copy_n(headerBytes, payload::kHeaderSize, bytes.begin());
    for (const auto& frame : frames) {
        std::uint8_t field[payload::kFrameSizeFieldSize];
        payload::WriteInt32(static_cast<std::int32_t>(frame.size()), field);
        bytes.insert(bytes.end(), field, field + sizeof field);
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    return bytes;
}

}  // namespace scrpack
