#include "payload/payload_format.h"

namespace payload {

#ifdef LUMENWEAVE_TEMPLATE_SIZE  // the size the build pads the player to
static_assert(kTemplateSize == LUMENWEAVE_TEMPLATE_SIZE, "the build pads to another size");
#endif

std::int32_t ReadInt32(const std::uint8_t* bytes) {
    std::uint32_t value =
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return static_cast<std::int32_t>(value);
}

void WriteInt32(std::int32_t value, std::uint8_t* bytes) {
    auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

PayloadHeader ParseHeader(const std::uint8_t (&bytes)[kHeaderSize]) {
    PayloadHeader header;
    header.FrameCount = ReadInt32(bytes);
    header.HoldTicks = ReadInt32(bytes + 4);
    header.HideCredit = static_cast<std::int16_t>(bytes[8] | bytes[9] << 8);
    return header;
}

void WriteHeader(const PayloadHeader& header, std::uint8_t (&bytes)[kHeaderSize]) {
    WriteInt32(header.FrameCount, bytes);
    WriteInt32(header.HoldTicks, bytes + 4);
    auto credit = static_cast<std::uint16_t>(header.HideCredit);
    bytes[8] = static_cast<std::uint8_t>(credit);
    bytes[9] = static_cast<std::uint8_t>(credit >> 8);
}

RecordFault CheckFrameSize(std::int32_t frameSize, std::uint64_t dataOffset,
                           std::uint64_t fileLength) {
    if (frameSize < 1) return RecordFault::SizeBelowOne;
    if (dataOffset > fileLength || static_cast<std::uint64_t>(frameSize) > fileLength - dataOffset)
        return RecordFault::SizePastEnd;
    return RecordFault::None;
}

}  // namespace payload
