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

std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

DurationsFault ReadDurations(const std::uint8_t* bytes, std::size_t size, std::int32_t frameCount,
                             std::uint16_t* ticks) {
    if (size == 0) return DurationsFault::Absent;
    for (std::size_t i = 0; i < sizeof kDurationsSignature; ++i)
        if (i >= size || bytes[i] != kDurationsSignature[i]) return DurationsFault::NotARecord;
    if (size < kDurationsHeadSize) return DurationsFault::CutShort;
    if ((bytes[4] | bytes[5] << 8) != kDurationsVersion) return DurationsFault::OtherVersion;
    if (!FrameCountAccepted(frameCount) || ReadInt32(bytes + 6) != frameCount)
        return DurationsFault::CountMismatch;
    const std::size_t checked = DurationsRecordSize(frameCount) - kDurationsChecksumSize;
    if (size < checked + kDurationsChecksumSize) return DurationsFault::CutShort;
    if (static_cast<std::uint32_t>(ReadInt32(bytes + checked)) != Crc32(bytes, checked))
        return DurationsFault::Checksum;
    for (std::int32_t i = 0; i < frameCount; ++i) {
        const std::uint8_t* field = bytes + kDurationsHeadSize + 2 * i;
        if (const int value = field[0] | field[1] << 8; value < 1 || value > kMaxFrameTicks)
            return DurationsFault::TicksOutOfRange;
    }
    for (std::int32_t i = 0; i < frameCount; ++i) {
        const std::uint8_t* field = bytes + kDurationsHeadSize + 2 * i;
        ticks[i] = static_cast<std::uint16_t>(field[0] | field[1] << 8);
    }
    return DurationsFault::None;
}

void WriteDurations(const std::uint16_t* ticks, std::int32_t frameCount, std::uint8_t* out) {
    for (std::size_t i = 0; i < sizeof kDurationsSignature; ++i) out[i] = kDurationsSignature[i];
    out[4] = static_cast<std::uint8_t>(kDurationsVersion);
    out[5] = static_cast<std::uint8_t>(kDurationsVersion >> 8);
    WriteInt32(frameCount, out + 6);
    for (std::int32_t i = 0; i < frameCount; ++i) {
        out[kDurationsHeadSize + 2 * i] = static_cast<std::uint8_t>(ticks[i]);
        out[kDurationsHeadSize + 2 * i + 1] = static_cast<std::uint8_t>(ticks[i] >> 8);
    }
    const std::size_t checked = DurationsRecordSize(frameCount) - kDurationsChecksumSize;
    WriteInt32(static_cast<std::int32_t>(Crc32(out, checked)), out + checked);
}

}  // namespace payload
