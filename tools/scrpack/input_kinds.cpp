/*
 * Names a file's kind from its leading bytes alone. IdentifyInput tries signatures in a fixed
 * order and returns the first match. Ascii and Starts test bytes at an offset only after a size
 * check, so a short file just fails a test. ISO media and PNG get a second look, at the brand or
 * at the chunks for animation. Only a file that matched no binary signature is tested as text and
 * then as SVG; an unknown binary file is Unusable with an empty name.
 */
#include "tools/scrpack/input_kinds.h"

#include <cstring>

namespace scrpack {

namespace {

// True only when all of `text` fits at `at`; the size test comes first, so memcmp never reads past
// the span.
bool Ascii(std::span<const std::uint8_t> b, std::size_t at, const char* text) {
    const std::size_t n = std::strlen(text);
    return b.size() >= at + n && std::memcmp(b.data() + at, text, n) == 0;
}

bool Starts(std::span<const std::uint8_t> b, std::initializer_list<std::uint8_t> values) {
    return b.size() >= values.size() && std::equal(values.begin(), values.end(), b.begin());
}

// An animated PNG announces itself with an acTL chunk before its first image data.
bool AnimatedPng(std::span<const std::uint8_t> b) {
    // Chunks start after the 8-byte signature. Each one has 4 length bytes, 4 type bytes, its data
    // and a 4-byte CRC, so the walk steps 12 + length; a 13-byte first chunk puts the next one at
    // 8 + 25 = 33.
    std::size_t at = 8;
    while (b.size() >= at + 8) {
        const std::uint32_t length =
            std::uint32_t(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
        if (Ascii(b, at + 4, "acTL")) return true;
        // Reaching image data ends the search; a length larger than the whole file cannot fit in
        // the buffer, so the walk stops there.
        if (Ascii(b, at + 4, "IDAT") || length > b.size()) return false;
        at += 12 + std::size_t(length);
    }
    return false;
}

// ISO base media files share one box layout; their brand says picture or video.
bool IsoMedia(std::span<const std::uint8_t> b, InputFacts& facts) {
    // The ftyp test needs 8 bytes and the brand at bytes 8..11 needs 12. Any brand not listed
    // below counts as an MP4 video.
    if (!Ascii(b, 4, "ftyp") || b.size() < 12) return false;
    const std::string brand(reinterpret_cast<const char*>(b.data() + 8), 4);
    if (brand == "avif" || brand == "avis")
        facts = {InputKind::Picture, "an AVIF picture"};
    else if (brand == "heic" || brand == "heix" || brand == "heim" || brand == "heis" ||
             brand == "mif1" || brand == "msf1")
        facts = {InputKind::Picture, "a HEIC picture"};
    else if (brand == "qt  ")
        facts = {InputKind::Clip, "a video (QuickTime)"};
    else
        facts = {InputKind::Clip, "a video (MP4)"};
    return true;
}

bool Text(std::span<const std::uint8_t> b) {
    for (std::size_t i = 0; i < b.size() && i < 4096; ++i) {
        const std::uint8_t c = b[i];
        // Tab, line feed, form feed and carriage return are the only control bytes allowed. Bytes
        // from 0x20 up, UTF-8 included, pass, and only the first 4096 bytes are looked at.
        if (c == 0 || (c < 0x20 && c != 9 && c != 10 && c != 13 && c != 12)) return false;
    }
    return true;
}

bool Svg(std::span<const std::uint8_t> b) {
    const std::string head(b.begin(), b.begin() + std::min<std::size_t>(b.size(), 4096));
    // A case-sensitive "<svg" anywhere in the first 4096 bytes is enough.
    return head.find("<svg") != std::string::npos;
}

}  // namespace

InputFacts IdentifyInput(std::span<const std::uint8_t> b) {
    InputFacts facts;
    if (b.empty()) return {InputKind::Unusable, "an empty file"};
    // Tested before the ISO box check, so a file starting FF D8 is a JPEG whatever follows.
    if (Starts(b, {0xFF, 0xD8})) return {InputKind::Jpeg, "a JPEG picture"};
    if (IsoMedia(b, facts)) return facts;
    if (Starts(b, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}))
        return AnimatedPng(b) ? InputFacts{InputKind::AnimatedPng, "an animated PNG"}
                              : InputFacts{InputKind::Picture, "a PNG picture"};
    if (Ascii(b, 0, "GIF87a") || Ascii(b, 0, "GIF89a"))
        return {InputKind::Picture, "a GIF picture"};
    if (Ascii(b, 0, "RIFF") && Ascii(b, 8, "WEBP")) return {InputKind::Picture, "a WebP picture"};
    if (Ascii(b, 0, "BM") && b.size() >= 26) return {InputKind::Picture, "a BMP picture"};
    if (Starts(b, {0x49, 0x49, 0x2A, 0x00}) || Starts(b, {0x4D, 0x4D, 0x00, 0x2A}))
        return {InputKind::Picture, "a TIFF picture"};
    if (Starts(b, {0xFF, 0x0A}) || Ascii(b, 4, "JXL "))
        return {InputKind::Picture, "a JPEG XL picture"};
    if (Starts(b, {0x1A, 0x45, 0xDF, 0xA3})) return {InputKind::Clip, "a video (WebM or Matroska)"};
    if (Ascii(b, 0, "RIFF") && Ascii(b, 8, "AVI ")) return {InputKind::Clip, "a video (AVI)"};
    if (Starts(b, {0x00, 0x00, 0x01, 0xBA}) || Starts(b, {0x00, 0x00, 0x01, 0xB3}))
        return {InputKind::Clip, "a video (MPEG)"};
    if (Ascii(b, 0, "MZ")) return {InputKind::Unusable, "a Windows program"};
    if (Ascii(b, 0, "%PDF")) return {InputKind::Unusable, "a PDF document"};
    if (Starts(b, {0x50, 0x4B, 0x03, 0x04})) return {InputKind::Unusable, "a ZIP archive"};
    // Reached only when every binary signature above failed.
    if (Text(b))
        return Svg(b) ? InputFacts{InputKind::Picture, "an SVG picture"}
                      : InputFacts{InputKind::Unusable, "a text file"};
    return {InputKind::Unusable, ""};
}

}  // namespace scrpack
