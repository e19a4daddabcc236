/*
 * Converts the payload's byte layout to and from values: little-endian integers, the 10-byte
 * header, the bounds check on each FrameSize, and the durations and show records. Each record
 * reader checks signature, version, length, CRC-32 and every value before it writes any output, so
 * a record that fails leaves its output as it was. The writers lay out the same bytes the readers
 * expect, version 1 only.
 */
#include "payload/payload_format.h"

namespace payload {

#ifdef LUMENWEAVE_TEMPLATE_SIZE  // the size the build pads the player to
// When the build defines its padding size, the build fails unless it equals the offset the loader
// reads the payload from.
static_assert(kTemplateSize == LUMENWEAVE_TEMPLATE_SIZE, "the build pads to another size");
#endif

// Assembles the bytes low first in unsigned arithmetic before converting: 01 02 00 00 reads as
// 513.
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
    // Two bytes, low first, narrowed to 16 bits: 08 00 gives 8.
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
    // Sizes of zero or below are rejected first, since a negative size cast to 64 bits would
    // compare as huge.
    if (frameSize < 1) return RecordFault::SizeBelowOne;
    // The offset is compared first so that the subtraction cannot wrap: with a length of 100, an
    // offset of 96 and a size of 5, 5 > 4 gives SizePastEnd.
    if (dataOffset > fileLength || static_cast<std::uint64_t>(frameSize) > fileLength - dataOffset)
        return RecordFault::SizePastEnd;
    return RecordFault::None;
}

std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        // Reflected CRC-32 with polynomial EDB88320. 0u - (crc & 1) is all ones when the low bit
        // is set and zero otherwise, so the polynomial is XORed in without a branch.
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
    // The count is checked before DurationsRecordSize uses it, so a negative or oversized count
    // never sizes the record.
    if (!FrameCountAccepted(frameCount) || ReadInt32(bytes + 6) != frameCount)
        return DurationsFault::CountMismatch;
    // With 3 frames the record is 10 + 6 + 4 = 20 bytes, and the CRC sits at offset 16 over bytes
    // 0..15.
    const std::size_t checked = DurationsRecordSize(frameCount) - kDurationsChecksumSize;
    if (size < checked + kDurationsChecksumSize) return DurationsFault::CutShort;
    if (static_cast<std::uint32_t>(ReadInt32(bytes + checked)) != Crc32(bytes, checked))
        return DurationsFault::Checksum;
    // Every value is validated in a first pass, so a bad duration for a later frame leaves ticks
    // untouched.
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

namespace {

std::uint16_t Read16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}
void Write16(std::uint16_t value, std::uint8_t* bytes) {
    bytes[0] = static_cast<std::uint8_t>(value);
    bytes[1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

ShowFault ReadShowChoices(const std::uint8_t* bytes, std::size_t size, ShowChoices& choices,
                          std::size_t* recordSize) {
    if (size == 0) return ShowFault::Absent;
    for (std::size_t i = 0; i < sizeof kShowSignature; ++i)
        if (i >= size || bytes[i] != kShowSignature[i]) return ShowFault::NotARecord;
    if (size < kShowHeadSize) return ShowFault::CutShort;
    if (Read16(bytes + 4) != kShowVersion) return ShowFault::OtherVersion;
    const std::size_t length = Read16(bytes + 6);
    // A length outside 6..1024 is reported as CutShort, the same as a truncated record.
    if (length < kShowChoicesSize || length > kMaxShowChoicesSize) return ShowFault::CutShort;
    const std::size_t checked = kShowHeadSize + length;
    // This is set before the size check, so a caller that read only the 8-byte head learns 8 + L +
    // 4 and can read the whole record again.
    if (recordSize) *recordSize = checked + kShowChecksumSize;
    if (size < checked + kShowChecksumSize) return ShowFault::CutShort;
    if (static_cast<std::uint32_t>(ReadInt32(bytes + checked)) != Crc32(bytes, checked))
        return ShowFault::Checksum;
    const std::uint8_t* field = bytes + kShowHeadSize;
    const std::uint16_t fade = Read16(field + 4);
    // Each choice must be 0..2, and the fade flag 0 or 1. A fade needs 1..32767 ticks and a cut
    // exactly 0. Choice bytes past the first six are ignored but still covered by the CRC.
    if (field[0] > 2 || field[1] > 2 || field[2] > 2 || field[3] > 1 ||
        (field[3] == 1 && (fade < 1 || fade > kMaxFrameTicks)) || (field[3] == 0 && fade != 0))
        return ShowFault::ValueOutOfRange;
    choices.placement = static_cast<PlacementChoice>(field[0]);
    choices.motion = static_cast<MotionChoice>(field[1]);
    choices.order = static_cast<OrderChoice>(field[2]);
    choices.fadeTicks = fade;
    return ShowFault::None;
}

void WriteShowChoices(const ShowChoices& choices, std::uint8_t* out) {
    for (std::size_t i = 0; i < sizeof kShowSignature; ++i) out[i] = kShowSignature[i];
    Write16(kShowVersion, out + 4);
    // Only version 1's six choice bytes are written, so the record is always kShowRecordSize
    // bytes.
    Write16(kShowChoicesSize, out + 6);
    std::uint8_t* field = out + kShowHeadSize;
    field[0] = static_cast<std::uint8_t>(choices.placement);
    field[1] = static_cast<std::uint8_t>(choices.motion);
    field[2] = static_cast<std::uint8_t>(choices.order);
    // The cut or fade flag is derived from fadeTicks, so a nonzero length always writes a fade.
    field[3] = choices.fadeTicks > 0 ? 1 : 0;
    Write16(choices.fadeTicks, field + 4);
    const std::size_t checked = kShowHeadSize + kShowChoicesSize;
    WriteInt32(static_cast<std::int32_t>(Crc32(out, checked)), out + checked);
}

}  // namespace payload
