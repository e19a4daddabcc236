// Pictures and animations through libvips: decoded, turned upright, flattened on black,
// scaled as asked and encoded as baseline JPEG frames with optimised Huffman tables.
#include "tools/scrpack/frame_making.h"

#ifdef LUMENWEAVE_WITH_CONVERTERS

#include <vips/vips.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "payload/jpeg_frame_header.h"
#include "tools/scrpack/tool_files.h"

namespace scrpack {

namespace {

// Owns one reference of a libvips image.
struct Image {
    // Null when empty or moved from; the destructor releases the one reference held.
    VipsImage* p = nullptr;
    Image() = default;
    explicit Image(VipsImage* image) : p(image) {}
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    Image(Image&& other) noexcept : p(other.p) { other.p = nullptr; }
    // Swapping hands the old image to `other`, whose destructor then releases it.
    Image& operator=(Image&& other) noexcept {
        std::swap(p, other.p);
        return *this;
    }
    ~Image() {
        if (p) g_object_unref(p);
    }
};

// libvips keeps its messages in a global buffer. The buffer is read, then cleared so a later
// failure does not repeat the text. The text is trimmed of trailing newlines and cut to its first
// line.
[[noreturn]] void Fail(const std::string& shownName, const std::string& step) {
    std::string reason = vips_error_buffer();
    vips_error_clear();
    while (!reason.empty() && reason.back() == '\n') reason.pop_back();
    if (const auto cut = reason.find('\n'); cut != std::string::npos) reason.resize(cut);
    throw ToolError(shownName + ": cannot " + step + (reason.empty() ? "" : ": " + reason));
}

void Start() {
    // A function-local static runs VIPS_INIT once per process; a failed start is remembered, so
    // every later call throws too.
    static const bool started = VIPS_INIT("scrpack") == 0;
    if (!started) throw ToolError("libvips did not start");
}

// One step of the pipeline: `step` makes a new image from `image`, which it replaces.
template <typename Step>
void Apply(Image& image, const std::string& shownName, const char* what, Step step) {
    // `image` is replaced only after the step succeeds; on failure Fail throws and each Image
    // releases what it holds.
    Image next;
    if (step(image.p, &next.p)) Fail(shownName, what);
    image = std::move(next);
}

// Upright (unless kept as stored), on black where transparent, 8-bit sRGB or grey, and
// scaled: down to fit a box, or into the one size whole or filling it.
void Shape(Image& image, const std::string& name, const MakeOptions& o, bool turn) {
    // vips_autorot follows the picture's orientation tag; keepOrientation skips it, and callers
    // without a tag pass turn as false.
    if (turn && !o.keepOrientation)
        Apply(image, name, "turn the picture upright",
              [](VipsImage* in, VipsImage** out) { return vips_autorot(in, out, nullptr); });
    if (vips_image_hasalpha(image.p)) {
        Apply(image, name, "flatten the picture", [](VipsImage* in, VipsImage** out) {
            // The background array is made for this call, and its reference is dropped right
            // after, whether the flatten succeeded or not.
            VipsArrayDouble* black = vips_array_double_newv(1, 0.0);
            const int failed = vips_flatten(in, out, "background", black, nullptr);
            vips_area_unref(VIPS_AREA(black));
            return failed;
        });
    }
    // One or two bands become greyscale, three or more become sRGB; the cast after that makes the
    // samples 8-bit for the JPEG encoder.
    const VipsInterpretation target =
        vips_image_get_bands(image.p) < 3 ? VIPS_INTERPRETATION_B_W : VIPS_INTERPRETATION_sRGB;
    Apply(image, name, "convert the colours", [&](VipsImage* in, VipsImage** out) {
        return vips_colourspace(in, out, target, nullptr);
    });
    Apply(image, name, "convert the colours", [](VipsImage* in, VipsImage** out) {
        return vips_cast(in, out, VIPS_FORMAT_UCHAR, nullptr);
    });

    const double w = vips_image_get_width(image.p), h = vips_image_get_height(image.p);
    double scale = 1;
    // oneSize scales up or down to the canvas: fill takes the larger factor and overhangs,
    // otherwise the smaller factor fits the picture whole. For example, 1000 × 1000 into 1920 ×
    // 1080 scales by 1.92 to fill or 1.08 to fit.
    if (o.oneSize) {
        const double sx = o.oneSize->width / w, sy = o.oneSize->height / h;
        scale = o.fill ? std::max(sx, sy) : std::min(sx, sy);
    } else if (o.fit && (w > o.fit->width || h > o.fit->height)) {
        scale = std::min(o.fit->width / w, o.fit->height / h);
    }
    if (scale != 1)
        Apply(image, name, "scale the picture", [&](VipsImage* in, VipsImage** out) {
            return vips_resize(in, out, scale, "kernel", VIPS_KERNEL_LANCZOS3, nullptr);
        });
    // With oneSize the canvas size is what gets checked, since vips_gravity below makes the output
    // exactly that size.
    const int finalW = o.oneSize ? o.oneSize->width : vips_image_get_width(image.p);
    const int finalH = o.oneSize ? o.oneSize->height : vips_image_get_height(image.p);
    if (finalW > payload::kMaxFrameSide || finalH > payload::kMaxFrameSide)
        throw ToolError(name + ": " + std::to_string(finalW) + " x " + std::to_string(finalH) +
                        " pixels, more than the player's " +
                        std::to_string(payload::kMaxFrameSide) +
                        " a side: --fit or --one-size makes it smaller");
    if (o.oneSize)
        // Centred on the canvas: black around a whole frame, the overhang of a filling one cut.
        Apply(image, name, "place the picture", [&](VipsImage* in, VipsImage** out) {
            return vips_gravity(in, out, VIPS_COMPASS_DIRECTION_CENTRE, o.oneSize->width,
                                o.oneSize->height, "extend", VIPS_EXTEND_BLACK, nullptr);
        });
}

// Baseline coding with no interlace, optimised Huffman tables and metadata stripped; the buffer
// libvips allocates is copied into the vector and then freed with g_free.
std::vector<std::uint8_t> Encode(VipsImage* image, const std::string& name, int quality) {
    void* buffer = nullptr;
    size_t length = 0;
    if (vips_jpegsave_buffer(image, &buffer, &length, "Q", quality, "optimize_coding", TRUE,
                             "interlace", FALSE, "strip", TRUE, nullptr))
        Fail(name, "encode a frame");
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    std::vector<std::uint8_t> out(bytes, bytes + length);
    g_free(buffer);
    return out;
}

// The loader for animations takes every page; others the first.
Image Load(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    const char* loader = vips_foreign_find_load_buffer(bytes.data(), bytes.size());
    if (!loader) Fail(name, "read it as a picture");
    Image image;
    std::string kind = loader;  // VipsForeignLoadNsgifBuffer, VipsForeignLoadWebpBuffer, ...
    for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    int failed = 0;
    // The loader name is lowercased and matched by substring. GIF and WebP are loaded again with n
    // = -1 to take every page; anything else goes through the generic loader.
    if (kind.find("gifbuffer") != std::string::npos)
        failed = vips_gifload_buffer((void*)bytes.data(), bytes.size(), &image.p, "n", -1, nullptr);
    else if (kind.find("webpbuffer") != std::string::npos)
        failed =
            vips_webpload_buffer((void*)bytes.data(), bytes.size(), &image.p, "n", -1, nullptr);
    else
        image.p = vips_image_new_from_buffer(bytes.data(), bytes.size(), "", nullptr);
    if (failed || !image.p) Fail(name, "decode it");
    return image;
}

}  // namespace

bool ConvertersAvailable() { return true; }

std::vector<MadeFrame> PictureFrames(const std::vector<std::uint8_t>& bytes,
                                     const std::string& name, const MakeOptions& o) {
    Start();
    Image all = Load(bytes, name);
    const int width = vips_image_get_width(all.p);
    // An animation's frames stand one above the other, each page-height high.
    const int pageHeight = vips_image_get_page_height(all.p);
    // At least one page; for example, a 300-pixel-high strip with pageHeight 100 gives three
    // frames.
    const int pages = std::max(1, vips_image_get_height(all.p) / pageHeight);
    int* delays = nullptr;
    int delayCount = 0;
    // Delays are read only for animations. If the field exists but cannot be read, delays is reset
    // to null, and every page falls back to the delay value 100.
    if (pages > 1 && vips_image_get_typeof(all.p, "delay") &&
        vips_image_get_array_int(all.p, "delay", &delays, &delayCount))
        delays = nullptr;

    std::vector<MadeFrame> frames;
    for (int page = 0; page < pages; ++page) {
        Image frame;
        // Each page is cut from the tall strip at page × pageHeight, then shaped alone.
        if (vips_crop(all.p, &frame.p, 0, page * pageHeight, width, pageHeight, nullptr))
            Fail(name, "take frame " + std::to_string(page + 1));
        Shape(frame, name, o, true);
        // ticks stays 0 for a still picture, or when oneTickEach is set.
        MadeFrame made{Encode(frame.p, name, o.quality), 0};
        if (pages > 1 && !o.oneTickEach)
            made.ticks = TicksFromDelay(delays && page < delayCount ? delays[page] : 100);
        frames.push_back(std::move(made));
    }
    return frames;
}

std::vector<std::uint8_t> EncodeRgb(const std::uint8_t* rgb, int width, int height,
                                    const std::string& name, const MakeOptions& o) {
    Start();
    // The pixels are copied into the image, so `rgb` need not outlive it; width × height × 3 bytes
    // are read from it.
    Image image(vips_image_new_from_memory_copy(rgb, std::size_t(width) * height * 3, width, height,
                                                3, VIPS_FORMAT_UCHAR));
    if (!image.p) Fail(name, "take a frame");
    image.p->Type = VIPS_INTERPRETATION_sRGB;
    // turn is false: pixels made from memory carry no orientation tag to follow.
    Shape(image, name, o, false);
    return Encode(image.p, name, o.quality);
}

}  // namespace scrpack

#elif !defined(_WIN32)  // Windows has its own, through the imaging component

#include "tools/scrpack/tool_files.h"

namespace scrpack {

// Without libvips and outside Windows, only JPEG inputs are taken, and every conversion request is
// refused.
bool ConvertersAvailable() { return false; }

std::vector<MadeFrame> PictureFrames(const std::vector<std::uint8_t>&, const std::string& name,
                                     const MakeOptions& o) {
    // fit and oneSize get their own message, which points to the page's settings that do the same.
    if (o.oneSize || o.fit)
        throw ToolError(
            "--one-size and --fit need the scrpack for Linux (built with libvips); "
            "the page's \"Fit to a screen\" and \"Make all frames one size\" do "
            "the same");
    throw ToolError(name + ": this scrpack takes JPEG frames only");
}

std::vector<std::uint8_t> EncodeRgb(const std::uint8_t*, int, int, const std::string& name,
                                    const MakeOptions&) {
    throw ToolError(name + ": this scrpack takes JPEG frames only");
}

}  // namespace scrpack

#endif
