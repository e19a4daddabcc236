// Still pictures through the Windows Imaging Component, the decoder the player uses: PNG, GIF,
// BMP, TIFF, JPEG and what the system adds, a JPEG turned upright by its orientation tag, scaled
// down to --fit and encoded as baseline JPEG frames. Animations and clips are left to the page
// and to the scrpack for Linux.
#include "tools/scrpack/frame_making.h"

#ifdef _WIN32

#include <windows.h>
#include <wincodec.h>

#include <algorithm>
#include <cstring>

#include "payload/jpeg_frame_header.h"
#include "tools/scrpack/exif_orientation.h"
#include "tools/scrpack/tool_files.h"

namespace scrpack {

namespace {

// Owns one COM interface pointer and calls Release on it when the wrapper goes out of scope;
// copying is deleted so that a pointer is never released twice.
template <typename T>
struct Com {
    T* p = nullptr;
    Com() = default;
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    ~Com() {
        if (p) p->Release();
    }
    // Taking the address hands the inner pointer to an out-parameter, which writes it directly.
    // The wrapper must still be empty at that point, because an old pointer would be overwritten
    // without a Release.
    T** operator&() { return &p; }
    T* operator->() const { return p; }
};

// Turns a failed HRESULT into a ToolError that names the file and the step. The code is shown as
// eight hex digits so that it can be looked up.
void Check(HRESULT result, const std::string& name, const char* step) {
    if (FAILED(result)) {
        char code[16];
        std::snprintf(code, sizeof code, "%08lX", static_cast<unsigned long>(result));
        throw ToolError(name + ": cannot " + step + " (the imaging component's error 0x" + code +
                        ")");
    }
}

IWICImagingFactory* Factory() {
    // The lambda runs once, on the first call, and its result is kept for the life of the process.
    // If the factory could not be made, every later call throws at the check below instead of
    // trying again.
    static IWICImagingFactory* factory = [] {
        IWICImagingFactory* made = nullptr;
        (void)CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_PPV_ARGS(&made))))
            made = nullptr;
        return made;
    }();
    if (!factory) throw ToolError("the Windows Imaging Component is not there");
    return factory;
}

// The stream must outlive the decoder and the frame that read from it. The stream wraps the
// caller's bytes in place, so those bytes must stay alive as long as a Decoded that uses them.
struct Decoded {
    Com<IWICBitmapDecoder> decoder;
    Com<IWICBitmapFrameDecode> frame;
    Com<IWICStream> stream;
    UINT frames = 0;
};

// Only frame 0 is decoded. The frame count is kept so that PictureFrames can refuse animations.
void Decode(const std::vector<std::uint8_t>& bytes, const std::string& name, Decoded& d) {
    IWICImagingFactory* factory = Factory();
    Check(factory->CreateStream(&d.stream), name, "read it");
    Check(d.stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()), DWORD(bytes.size())),
          name, "read it");
    Check(factory->CreateDecoderFromStream(d.stream.p, nullptr, WICDecodeMetadataCacheOnLoad,
                                           &d.decoder),
          name, "read it as a picture");
    Check(d.decoder->GetFrameCount(&d.frames), name, "read it as a picture");
    Check(d.decoder->GetFrame(0, &d.frame), name, "decode it");
}

struct Pixels {
    UINT width = 0, height = 0;
    std::vector<BYTE> bgr;  // 3 bytes a pixel, rows without padding
};

// Returns the source's pixels as tightly packed 24-bit BGR at the source's own size.
Pixels Read(IWICBitmapSource* source, const std::string& name) {
    Com<IWICFormatConverter> converter;
    Check(Factory()->CreateFormatConverter(&converter), name, "convert its pixels");
    // Every decoder converts to 32-bit BGRA (Wine's to 24-bit BGR from few); the alpha is
    // then laid on black here.
    Check(converter->Initialize(source, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                nullptr, 0, WICBitmapPaletteTypeCustom),
          name, "convert its pixels");
    Pixels pixels;
    Check(converter->GetSize(&pixels.width, &pixels.height), name, "decode it");
    const std::size_t count = std::size_t(pixels.width) * pixels.height;
    std::vector<BYTE> bgra(count * 4);
    Check(converter->CopyPixels(nullptr, pixels.width * 4, UINT(bgra.size()), bgra.data()), name,
          "decode it");
    pixels.bgr.resize(count * 3);
    for (std::size_t i = 0; i < count; ++i)
        for (int c = 0; c < 3; ++c)
            pixels.bgr[i * 3 + c] = BYTE((bgra[i * 4 + c] * bgra[i * 4 + 3] + 127) / 255);
    return pixels;
}

// The pixels as the orientation tag says they are seen: each seen pixel (x, y) taken from
// where the tag says it is stored.
Pixels Upright(const Pixels& in, int orientation) {
    // Orientation 1, or anything lower, returns the pixels unchanged.
    if (orientation <= 1) return in;
    // Orientations 5 to 8 turn the picture a quarter turn, so width and height swap.
    const bool swap = orientation >= 5;
    Pixels out;
    out.width = swap ? in.height : in.width;
    out.height = swap ? in.width : in.height;
    out.bgr.resize(in.bgr.size());
    const int w = int(in.width), h = int(in.height);
    for (int y = 0; y < int(out.height); ++y)
        for (int x = 0; x < int(out.width); ++x) {
            int sx = x, sy = y;
            switch (orientation) {
                case 2: sx = w - 1 - x; break;
                case 3:
                    sx = w - 1 - x;
                    sy = h - 1 - y;
                    break;
                case 4: sy = h - 1 - y; break;
                case 5:
                    sx = y;
                    sy = x;
                    break;
                case 6:
                    sx = y;
                    // Orientation 6 turns the picture a quarter turn clockwise. For a stored
                    // picture 4 wide and 3 high, the result is 3 wide and 4 high, and its top-left
                    // pixel (0, 0) comes from the stored pixel (0, 2), the bottom-left one.
                    sy = h - 1 - x;
                    break;
                case 7:
                    sx = w - 1 - y;
                    sy = h - 1 - x;
                    break;
                case 8:
                    sx = w - 1 - y;
                    sy = x;
                    break;
            }
            std::memcpy(&out.bgr[(std::size_t(y) * out.width + x) * 3],
                        &in.bgr[(std::size_t(sy) * in.width + sx) * 3], 3);
        }
    return out;
}

// Wraps the BGR pixels in a bitmap, scales them down if --fit asks, and writes them as one JPEG
// into a memory stream. Returns that stream's bytes.
std::vector<std::uint8_t> Encode(const Pixels& pixels, const std::string& name,
                                 const MakeOptions& o) {
    IWICImagingFactory* factory = Factory();
    Com<IWICBitmap> bitmap;
    Check(factory->CreateBitmapFromMemory(pixels.width, pixels.height, GUID_WICPixelFormat24bppBGR,
                                          pixels.width * 3, UINT(pixels.bgr.size()),
                                          const_cast<BYTE*>(pixels.bgr.data()), &bitmap),
          name, "take its pixels");
    IWICBitmapSource* source = bitmap.p;
    Com<IWICBitmapScaler> scaler;
    UINT width = pixels.width, height = pixels.height;
    if (o.fit && (int(width) > o.fit->width || int(height) > o.fit->height)) {
        // One scale serves both sides so the aspect ratio is kept. For example, 4000 x 3000 fitted
        // into 1920 x 1080 uses min(0.48, 0.36) = 0.36 and gives 1440 x 1080. Each side is at
        // least 1.
        const double scale = std::min(double(o.fit->width) / width, double(o.fit->height) / height);
        width = std::max(1u, UINT(width * scale + 0.5));
        height = std::max(1u, UINT(height * scale + 0.5));
        Check(factory->CreateBitmapScaler(&scaler), name, "scale it");
        // Fant interpolation averages the source pixels when shrinking. Pictures already inside
        // the box are never scaled up.
        Check(scaler->Initialize(source, width, height, WICBitmapInterpolationModeFant), name,
              "scale it");
        source = scaler.p;
    }
    // The check runs after scaling, so only a picture that has no --fit and is too large is
    // refused here.
    if (int(width) > payload::kMaxFrameSide || int(height) > payload::kMaxFrameSide)
        throw ToolError(name + ": " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels, more than the player's " +
                        std::to_string(payload::kMaxFrameSide) + " a side: --fit makes it smaller");

    Com<IStream> stream;
    // TRUE ties the memory's lifetime to the stream, so it is freed when the stream is released.
    Check(CreateStreamOnHGlobal(nullptr, TRUE, &stream), name, "encode it");
    Com<IWICBitmapEncoder> encoder;
    Check(factory->CreateEncoder(GUID_ContainerFormatJpeg, nullptr, &encoder), name, "encode it");
    Check(encoder->Initialize(stream.p, WICBitmapEncoderNoCache), name, "encode it");
    Com<IWICBitmapFrameEncode> frame;
    Com<IPropertyBag2> properties;
    Check(encoder->CreateNewFrame(&frame, &properties), name, "encode it");
    PROPBAG2 option = {};
    option.pstrName = const_cast<LPOLESTR>(L"ImageQuality");
    VARIANT quality;
    VariantInit(&quality);
    quality.vt = VT_R4;
    // The encoder takes quality as 0 to 1, so the option's default of 90 becomes 0.9.
    quality.fltVal = float(o.quality) / 100;
    (void)properties->Write(1, &option, &quality);
    Check(frame->Initialize(properties.p), name, "encode it");
    Check(frame->SetSize(width, height), name, "encode it");
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    Check(frame->SetPixelFormat(&format), name, "encode it");
    Check(frame->WriteSource(source, nullptr), name, "encode it");
    Check(frame->Commit(), name, "encode it");
    Check(encoder->Commit(), name, "encode it");

    HGLOBAL memory = nullptr;
    Check(GetHGlobalFromStream(stream.p, &memory), name, "encode it");
    STATSTG stat = {};
    // The memory block can be larger than what was written, so the size is taken from the stream's
    // Stat, not from the block.
    Check(stream->Stat(&stat, STATFLAG_NONAME), name, "encode it");
    const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(memory));
    std::vector<std::uint8_t> out(bytes, bytes + stat.cbSize.QuadPart);
    GlobalUnlock(memory);
    return out;
}

}  // namespace

// This build always decodes pictures itself, so MakeFrames sends it every input it can identify.
bool ConvertersAvailable() { return true; }

std::vector<MadeFrame> PictureFrames(const std::vector<std::uint8_t>& bytes,
                                     const std::string& name, const MakeOptions& o) {
    // This is refused before any decoding, so the option fails the same way for every input.
    if (o.oneSize)
        throw ToolError(
            "--one-size needs the scrpack for Linux; the page's \"Make all frames "
            "one size\" does the same");
    Decoded d;
    Decode(bytes, name, d);
    if (d.frames > 1)
        throw ToolError(name + ": an animation of " + std::to_string(d.frames) +
                        " frames: scrpack.exe makes frames of still pictures only; use the page "
                        "or the scrpack for Linux");
    Pixels pixels = Read(d.frame.p, name);
    // The tag is read from the original file bytes. JpegOrientation only finds a tag where the
    // bytes are laid out as JPEG segments, and otherwise gives 1, which leaves the pixels as
    // decoded.
    if (!o.keepOrientation) pixels = Upright(pixels, JpegOrientation(bytes));
    // A still picture gives exactly one frame, with ticks 0, meaning it has no duration of its
    // own.
    return {{Encode(pixels, name, o), 0}};
}

}  // namespace scrpack

#endif
