/*
 * Finds a JPEG's EXIF orientation from its raw bytes. It walks the marker segments after the
 * start-of-image marker until the first scan or end-of-image, looks for an APP1 segment that
 * begins with the Exif header, and reads tag 0x0112 from the first directory of the TIFF data that
 * follows, in either byte order. Any short, malformed or out-of-range data gives 1.
 */
#include "tools/scrpack/exif_orientation.h"

#include <cstring>

namespace scrpack {

namespace {

// Tag 0x0112 of the first image file directory of the TIFF structure in `tiff`.
int OrientationInTiff(std::span<const std::uint8_t> tiff) {
    if (tiff.size() < 8) return 1;
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return 1;
    auto u16 = [&](std::size_t at) {
        return little ? tiff[at] | tiff[at + 1] << 8 : tiff[at] << 8 | tiff[at + 1];
    };
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2));
    };
    const std::uint32_t directory = u32(4);
    // The directory offset must leave room for its two-byte entry count.
    if (directory > tiff.size() - 2) return 1;
    const int entries = u16(directory);
    for (int i = 0; i < entries; ++i) {
        // Each directory entry is 12 bytes: tag, type, count and a 4-byte value field. A SHORT
        // value sits in the first two bytes of that field, at +8.
        const std::size_t entry = directory + 2 + std::size_t(i) * 12;
        if (entry + 12 > tiff.size()) return 1;
        if (u16(entry) == 0x0112 && u16(entry + 2) == 3) {  // SHORT
            const int value = u16(entry + 8);
            return value >= 1 && value <= 8 ? value : 1;
        }
    }
    return 1;
}

}  // namespace

int JpegOrientation(std::span<const std::uint8_t> b) {
    // The segments after SOI, up to the first scan.
    std::size_t at = 2;
    while (at + 4 <= b.size() && b[at] == 0xFF) {
        const int marker = b[at + 1];
        if (marker == 0xDA || marker == 0xD9) break;
        const std::size_t length = std::size_t(b[at + 2]) << 8 | b[at + 3];
        // The length counts its own two bytes but not the marker. A length that would run past the
        // end stops the walk.
        if (length < 2 || at + 2 + length > b.size()) break;
        if (marker == 0xE1 && length >= 8 && std::memcmp(&b[at + 4], "Exif\0\0", 6) == 0)
            return OrientationInTiff(b.subspan(at + 10, length - 8));
        at += 2 + length;
    }
    return 1;
}

}  // namespace scrpack
