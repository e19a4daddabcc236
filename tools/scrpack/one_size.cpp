/*
 * Parses a --one-size box and, when built with libvips, re-encodes a JPEG frame at that size. The
 * frame is decoded as stored, brought to 8-bit greyscale or sRGB, scaled by one factor, centred on
 * a canvas of exactly that size and saved as a non-interlaced JPEG. Without libvips the same
 * functions exist, but OneSizeAvailable returns false and MakeOneSize throws. Each libvips step
 * writes into its own Image holder, so every image made along the way is released however the
 * function leaves.
 */
#include "tools/scrpack/one_size.h"

#include <algorithm>
#include <cstdio>

#include "payload/jpeg_frame_header.h"
#include "tools/scrpack/jpeg_facts.h"
#include "tools/scrpack/tool_files.h"

#ifdef LUMENWEAVE_WITH_VIPS
#include <vips/vips.h>
#endif

namespace scrpack {

OneSize ParseOneSize(const std::string& text) {
    OneSize size;
    char x = 0, rest = 0;
    // Exactly three items must be read: "1920x1080" gives 3, while "1920x1080p" gives 4 and is
    // refused. The fill and quality fields keep their defaults for the caller to set.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &size.width, &x, &size.height, &rest) != 3 ||
        (x != 'x' && x != 'X') || size.width < 1 || size.height < 1 ||
        size.width > payload::kMaxFrameSide || size.height > payload::kMaxFrameSide)
        throw ToolError("--one-size takes WIDTHxHEIGHT, each from 1 to " +
                        std::to_string(payload::kMaxFrameSide) + ", not \"" + text + "\"");
    return size;
}

#ifdef LUMENWEAVE_WITH_VIPS

namespace {

// Owns one reference of a libvips image.
struct Image {
    VipsImage* p = nullptr;
    Image() = default;
    // Copying is deleted, so one reference is never released twice.
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    ~Image() {
        if (p) g_object_unref(p);
    }
};

[[noreturn]] void Fail(const std::string& shownName, const char* step) {
    std::string reason = vips_error_buffer();
    // The buffer is cleared so the next failure does not repeat this message.
    vips_error_clear();
    while (!reason.empty() && reason.back() == '\n') reason.pop_back();
    throw ToolError(shownName + ": cannot " + step + (reason.empty() ? "" : ": " + reason));
}

}  // namespace

bool OneSizeAvailable() { return true; }

std::vector<std::uint8_t> MakeOneSize(const std::vector<std::uint8_t>& jpeg,
                                      const std::string& shownName, const OneSize& size) {
    const JpegFacts facts = InspectJpeg(jpeg);
    // A frame already of the size is returned unchanged. A frame InspectJpeg could not size has
    // width 0, which never matches a size of 1 or more, so it is decoded.
    if (facts.width == size.width && facts.height == size.height) return jpeg;
    // libvips starts once per process; a failed start is remembered, so each later call fails too.
    static const bool started = VIPS_INIT("scrpack") == 0;
    if (!started) Fail(shownName, "start libvips");

    // The pixels as stored: the player ignores the orientation tag, so the frame keeps the
    // way it is shown there.
    Image in, colour, flat, scaled, placed;
    in.p = vips_image_new_from_buffer(jpeg.data(), jpeg.size(), "", nullptr);
    if (!in.p) Fail(shownName, "decode the frame");
    const VipsInterpretation target =
        vips_image_get_bands(in.p) < 3 ? VIPS_INTERPRETATION_B_W : VIPS_INTERPRETATION_sRGB;
    if (vips_colourspace(in.p, &colour.p, target, nullptr)) Fail(shownName, "convert the colours");
    if (vips_cast(colour.p, &flat.p, VIPS_FORMAT_UCHAR, nullptr))
        Fail(shownName, "convert the colours");

    const double sx = double(size.width) / vips_image_get_width(flat.p);
    const double sy = double(size.height) / vips_image_get_height(flat.p);
    // Example: 4000x3000 into 1920x1080 gives sx 0.48 and sy 0.36. Placed whole, the frame scales
    // by 0.36 to 1440x1080, with 240 black columns on each side. Filling, it scales by 0.48 to
    // 1920x1440 and loses 180 rows at top and bottom.
    const double scale = size.fill ? std::max(sx, sy) : std::min(sx, sy);
    if (vips_resize(flat.p, &scaled.p, scale, "kernel", VIPS_KERNEL_LANCZOS3, nullptr))
        Fail(shownName, "scale the frame");
    // Centred on the canvas: black around a whole frame, the overhang of a filling one cut.
    if (vips_gravity(scaled.p, &placed.p, VIPS_COMPASS_DIRECTION_CENTRE, size.width, size.height,
                     "extend", VIPS_EXTEND_BLACK, nullptr))
        Fail(shownName, "place the frame");

    void* buffer = nullptr;
    size_t length = 0;
    // With interlace off the output is not progressive, and strip drops the metadata. The buffer
    // is copied and then freed with g_free.
    if (vips_jpegsave_buffer(placed.p, &buffer, &length, "Q", size.quality, "optimize_coding",
                             TRUE, "interlace", FALSE, "strip", TRUE, nullptr))
        Fail(shownName, "encode the frame");
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    std::vector<std::uint8_t> out(bytes, bytes + length);
    g_free(buffer);
    return out;
}

#else

bool OneSizeAvailable() { return false; }

std::vector<std::uint8_t> MakeOneSize(const std::vector<std::uint8_t>&, const std::string&,
                                      const OneSize&) {
    throw ToolError(
        "--one-size needs the scrpack built with libvips (Linux); use the page's \"Make all "
        "frames one size\" here");
}

#endif

}  // namespace scrpack
