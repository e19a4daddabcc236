// The frame payload appended to the player: a 10-byte header, then FrameCount records of a
// 32-bit FrameSize followed by that many bytes of JPEG data, then, optionally, the frame
// durations record. All integers little-endian. Pure arithmetic over bytes, shared by the
// player's loader and by the packer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/show_choices.h"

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

// The frame durations record, after the last frame record: how many ticks each frame stays on
// screen. A player that does not know it never reads past the last frame, so a saver with
// durations plays everywhere.
//   offset 0   4 bytes   signature "LWFD"
//   offset 4   16 bits   version, 1
//   offset 6   32 bits   count, equal to FrameCount
//   offset 10  16 bits   ticks of frame 1, then of frame 2, ... of frame count (each 1..32767)
//   then       32 bits   CRC-32 (as zlib computes it) of every byte before it in the record
// Bytes that are not such a record leave every frame at one tick; a record with the signature
// that does not match exactly holds every frame kSafeStayTicks (below).
inline constexpr std::uint8_t kDurationsSignature[4] = {'L', 'W', 'F', 'D'};
inline constexpr std::uint16_t kDurationsVersion = 1;
inline constexpr std::size_t kDurationsHeadSize = 10;
inline constexpr std::size_t kDurationsChecksumSize = 4;
// The longest a frame stays, in ticks: the display window counts them in 16 bits, as it counts
// a rest. That is 36 minutes at the default speed and 45 hours at Speed 1.
inline constexpr std::int32_t kMaxFrameTicks = INT16_MAX;
inline constexpr std::size_t kMaxDurationsRecordSize =
    kDurationsHeadSize + 2 * kMaxFrameCount + kDurationsChecksumSize;

inline std::size_t DurationsRecordSize(std::int32_t frameCount) {
    return kDurationsHeadSize + 2 * static_cast<std::size_t>(frameCount) + kDurationsChecksumSize;
}

enum class DurationsFault : std::uint8_t {
    None,
    Absent,           // nothing follows the last frame record
    NotARecord,       // the bytes there do not begin with the signature
    OtherVersion,     // a version this player does not read
    CountMismatch,    // its count is not FrameCount
    CutShort,         // the file ends inside it
    Checksum,         // its bytes are damaged
    TicksOutOfRange,  // a duration of 0 or past kMaxFrameTicks
};

// Reads the record from `bytes`, the `size` bytes that follow the last frame record (or as
// many of them as the record needs). On None, ticks[0..frameCount-1] hold the durations;
// otherwise ticks is left as it was.
DurationsFault ReadDurations(const std::uint8_t* bytes, std::size_t size, std::int32_t frameCount,
                             std::uint16_t* ticks);
// Writes the record for `frameCount` durations into `out`, DurationsRecordSize(frameCount)
// bytes.
void WriteDurations(const std::uint16_t* ticks, std::int32_t frameCount, std::uint8_t* out);

// The author's show record, right after the durations record (a saver with show choices always
// carries durations): players that read durations stop there and keep every duration.
//   offset 0   4 bytes   signature "LWSH"
//   offset 4   16 bits   version, 1
//   offset 6   16 bits   length L of the choices that follow, at least 6
//   offset 8   8 bits    placement: 0 as the viewer's Stretch, 1 whole, 2 fill
//   offset 9   8 bits    motion: 0 as the viewer's Moving, 1 still, 2 pan and zoom
//   offset 10  8 bits    order: 0 as the viewer's Reverse, 1 forward, 2 shuffle
//   offset 11  8 bits    between frames: 0 cut, 1 fade
//   offset 12  16 bits   the fade's length in ticks, 1..32767 (0 with a cut)
//   offset 14  L - 6     later choices; a reader takes the ones it knows and skips the rest
//   then       32 bits   CRC-32 of every byte before it in the record
// Anything that does not match leaves the show to the viewer's settings.
inline constexpr std::uint8_t kShowSignature[4] = {'L', 'W', 'S', 'H'};
inline constexpr std::uint16_t kShowVersion = 1;
inline constexpr std::size_t kShowHeadSize = 8;
inline constexpr std::size_t kShowChoicesSize = 6;  // what version 1 writes and reads
inline constexpr std::size_t kMaxShowChoicesSize = 1024;
inline constexpr std::size_t kShowChecksumSize = 4;
inline constexpr std::size_t kShowRecordSize = kShowHeadSize + kShowChoicesSize + kShowChecksumSize;
inline constexpr std::size_t kMaxShowRecordSize =
    kShowHeadSize + kMaxShowChoicesSize + kShowChecksumSize;

enum class ShowFault : std::uint8_t {
    None,
    Absent,           // nothing follows the durations record
    NotARecord,       // the bytes there do not begin with the signature
    OtherVersion,     // a version this player does not read
    CutShort,         // the file ends inside it, or its length is below version 1's choices
    Checksum,         // its bytes are damaged
    ValueOutOfRange,  // a choice this player does not know
};

// Reads the record from `bytes`, the `size` bytes that follow the durations record. On None,
// `choices` holds the author's show; otherwise it is left as it was. `recordSize`, when given,
// is set to the record's whole size once its length is known.
ShowFault ReadShowChoices(const std::uint8_t* bytes, std::size_t size, ShowChoices& choices,
                          std::size_t* recordSize = nullptr);
// Writes the record into `out`, kShowRecordSize bytes.
void WriteShowChoices(const ShowChoices& choices, std::uint8_t* out);

// How long each frame stays when its durations record is there but damaged: its author timed
// the frames, most likely as a slideshow, and one tick each would flash them 15 times a
// second. Five seconds at the default speed shows every frame and never flickers.
inline constexpr std::uint16_t kSafeStayTicks = 75;
// True for a durations fault that means the record is there but cannot be trusted.
inline bool DurationsDamaged(DurationsFault fault) {
    return fault != DurationsFault::None && fault != DurationsFault::Absent &&
           fault != DurationsFault::NotARecord;
}

std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size);

}  // namespace payload
