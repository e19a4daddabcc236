#include "payload/payload_format.h"

namespace payload {

std::int32_t ReadInt32(const std::uint8_t* bytes) {
    std::uint32_t value = static_cast<std::uint32_t>(bytes[0]) |
                          static_cast<std::uint32_t>(bytes[1]) << 8 |
                          static_cast<std::uint32_t>(bytes[2]) << 16 |
                          static_cast<std::uint32_t>(bytes[3]) << 24;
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

bool DeclaresOversizeFrame(const std::uint8_t* jpeg, std::size_t size) {
    if (size < 2 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return false;
    std::size_t at = 2;
    while (at + 1 < size && jpeg[at] == 0xFF) {
        const std::uint8_t marker = jpeg[at + 1];
        at += 2;
        if (marker == 0xFF) {  // a fill byte before the marker
            --at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA || at + 2 > size) return false;
        const std::size_t length = std::size_t(jpeg[at]) << 8 | jpeg[at + 1];
        const bool frameHeader = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
                                 marker != 0xC8 && marker != 0xCC;
        if (frameHeader) {
            if (length < 7 || at + 7 > size) return false;
            const std::int32_t height = jpeg[at + 3] << 8 | jpeg[at + 4];
            const std::int32_t width = jpeg[at + 5] << 8 | jpeg[at + 6];
            return width > kMaxFrameSide || height > kMaxFrameSide;
        }
        if (length < 2) return false;
        at += length;
    }
    return false;
}

}  // namespace payload
