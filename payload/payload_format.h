// The frame payload appended to the player: a 10-byte header, then FrameCount records of a
// 32-bit FrameSize followed by that many bytes of JPEG data. All integers little-endian.
// Pure arithmetic over bytes, shared by the player's loader and by the packer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace payload {

// The player is padded to exactly this size; the payload starts at this file offset.
inline constexpr std::uint64_t kTemplateSize = 45056;
inline constexpr std::size_t kHeaderSize = 10;
inline constexpr std::size_t kFrameSizeFieldSize = 4;
inline constexpr std::int32_t kMaxFrameCount = 1024;
// The longest rest on the first and last frame that the page writes into HoldTicks: the
// display window counts a rest in 16 bits, which go no further (display/tick.cpp).
inline constexpr std::int32_t kMaxHoldTicks = INT16_MAX;

struct PayloadHeader {
    std::int32_t FrameCount = 0;
    std::int32_t HoldTicks = 0;
    std::int16_t HideCredit = 0;
};

std::int32_t ReadInt32(const std::uint8_t* bytes);
void WriteInt32(std::int32_t value, std::uint8_t* bytes);

PayloadHeader ParseHeader(const std::uint8_t (&bytes)[kHeaderSize]);
void WriteHeader(const PayloadHeader& header, std::uint8_t (&bytes)[kHeaderSize]);

// A FrameCount outside 1..1024 means "no frames", not a fault.
inline bool FrameCountAccepted(std::int32_t frameCount) {
    return frameCount >= 1 && frameCount <= kMaxFrameCount;
}

// Why a record cannot be taken, judged from its FrameSize and where its data would start.
enum class RecordFault : std::uint8_t {
    None,
    SizeBelowOne,  // FrameSize is 0 or negative
    SizePastEnd,   // FrameSize is larger than the bytes left in the file
};
RecordFault CheckFrameSize(std::int32_t frameSize, std::uint64_t dataOffset,
                           std::uint64_t fileLength);

}  // namespace payload
