#include "payload/jpeg_frame_header.h"

namespace payload {

namespace {

bool IsFrameHeaderMarker(std::uint8_t marker) {
    // SOF0..SOF15, less DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool EndsFrameHeaderSearch(std::uint8_t marker) {
    // A second SOI, the end of the image, or image data (SOS) before any frame header.
    return IsFrameHeaderMarker(marker) || marker == 0xD8 || marker == 0xD9 || marker == 0xDA;
}

}  // namespace

MarkerStop WalkMarkers(const std::uint8_t* jpeg, std::size_t size, std::size_t from,
                       bool (*stop)(std::uint8_t marker)) {
    MarkerStop result;
    std::size_t at = from;
    for (;;) {
        while (at < size && jpeg[at] != 0xFF) ++at;  // stray bytes
        while (at < size && jpeg[at] == 0xFF) ++at;  // fill bytes before a marker
        if (at >= size) return result;
        const std::uint8_t marker = jpeg[at++];
        if (marker == 0x00) continue;  // FF 00 is data, not a marker
        if (stop(marker)) {
            result.walk = MarkerWalk::Stopped;
            result.marker = marker;
            result.at = at;
            return result;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (size - at < 2) return result;
        // A length below 2 does not even cover itself: decoders skip just the length field
        // and go on looking for the next marker.
        const std::size_t length = std::size_t{jpeg[at]} << 8 | jpeg[at + 1];
        const std::size_t skip = length < 2 ? 2 : length;
        if (size - at < skip) return result;
        at += skip;
    }
}

JpegFrameHeader FindFrameHeader(const std::uint8_t* jpeg, std::size_t size) {
    JpegFrameHeader header;
    if (size < 2 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return header;
    const MarkerStop stop = WalkMarkers(jpeg, size, 2, EndsFrameHeaderSearch);
    header.search = FrameHeaderSearch::CutShort;
    if (stop.walk == MarkerWalk::CutShort) return header;
    if (!IsFrameHeaderMarker(stop.marker)) {
        header.search = FrameHeaderSearch::NoFrameHeader;
        return header;
    }
    const std::size_t at = stop.at;
    if (size - at < 8) return header;
    const std::size_t length = std::size_t{jpeg[at]} << 8 | jpeg[at + 1];
    if (length < 8 || size - at < length) return header;
    header.search = FrameHeaderSearch::Found;
    header.marker = stop.marker;
    header.precision = jpeg[at + 2];
    header.height = jpeg[at + 3] << 8 | jpeg[at + 4];
    header.width = jpeg[at + 5] << 8 | jpeg[at + 6];
    header.components = jpeg[at + 7];
    header.next = at + length;
    return header;
}

}  // namespace payload
