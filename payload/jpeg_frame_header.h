// Where a JPEG's frame header (its SOFn segment) is and what it says, found the way JPEG
// decoders find it: stray bytes between segments are skipped, as decoders skip them, so a
// size claimed behind a few stray bytes is read as the decoder would read it. Shared by the
// player's loader and by the packer, so both judge a frame alike.
#pragma once

#include <cstddef>
#include <cstdint>

namespace payload {

// Twice an 8K screen's width: more than any show needs, and small enough that the pixels of
// a frame (4 bytes each) stay countable against what a 32-bit process can hold.
inline constexpr std::int32_t kMaxFrameSide = 16384;

// One walk over the markers, as a decoder reads them, up to the first marker that `stop`
// accepts. Segments of other markers are skipped by their length.
enum class MarkerWalk : std::uint8_t { Stopped, CutShort };
struct MarkerStop {
    MarkerWalk walk = MarkerWalk::CutShort;
    std::uint8_t marker = 0;
    std::size_t at = 0;  // the byte after the marker code: its segment's length, if it has one
};
MarkerStop WalkMarkers(const std::uint8_t* jpeg, std::size_t size, std::size_t from,
                       bool (*stop)(std::uint8_t marker));

enum class FrameHeaderSearch : std::uint8_t {
    Found,
    NotJpeg,        // the data does not begin with the start marker FF D8
    NoFrameHeader,  // image data, the end marker or a second start marker comes first
    CutShort,       // the data ends before a complete frame header
};

struct JpegFrameHeader {
    FrameHeaderSearch search = FrameHeaderSearch::NotJpeg;
    std::uint8_t marker = 0;  // 0xC0..0xCF: the coding (baseline, progressive, ...)
    std::uint8_t precision = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint8_t components = 0;
    std::size_t next = 0;  // the first byte after the frame header's segment
};

JpegFrameHeader FindFrameHeader(const std::uint8_t* jpeg, std::size_t size);

// The pixels a decoder would allocate for the frame, at four bytes each.
inline std::uint64_t DecodedBytes(const JpegFrameHeader& header) {
    return static_cast<std::uint64_t>(header.width) * static_cast<std::uint64_t>(header.height) * 4;
}

// True when the player takes the frame to its decoder: a frame header was found and
// neither side is longer than kMaxFrameSide.
inline bool FramePlayable(const JpegFrameHeader& header) {
    return header.search == FrameHeaderSearch::Found && header.width <= kMaxFrameSide &&
           header.height <= kMaxFrameSide;
}

}  // namespace payload
