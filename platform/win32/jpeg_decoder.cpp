#include "platform/win32/jpeg_decoder.h"

#include <wincodec.h>

#include <new>

namespace {

// Defined here rather than taken from the uuid library, which would link every GUID it has.
// The first version of the factory is the one every supported Windows registers.
constexpr GUID kImagingFactoryClass = {
    0xcacaf262, 0x9370, 0x4615, {0xa1, 0x3b, 0x9f, 0x55, 0x39, 0xda, 0x4c, 0x0a}};
constexpr GUID kImagingFactoryInterface = {
    0xec5ec8a9, 0xc395, 0x4314, {0x9c, 0x77, 0x54, 0xd7, 0xa9, 0x35, 0xff, 0x70}};
constexpr GUID kJpegDecoderClass = {
    0x9456a480, 0xe88b, 0x43ea, {0x9e, 0x73, 0x0b, 0x2d, 0x9b, 0x71, 0xb1, 0xca}};
constexpr GUID kClassFactoryInterface = {
    0x00000001, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr GUID kDecoderInterface = {
    0x9edde9e7, 0x8dee, 0x47ea, {0x99, 0xdf, 0xe6, 0xfa, 0xf2, 0xed, 0x44, 0xbf}};
// What the JPEG decoder gives for colour and for grey frames.
constexpr GUID kPixelsBgr24 = {
    0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x0c}};
constexpr GUID kPixelsGrey8 = {
    0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x08}};
// Blue, green, red and an unused byte: the layout of a 32-bit DIB section.
constexpr GUID kPixelsBgr32 = {
    0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x0e}};

template <typename T>
void Release(T*& object) {
    if (object) object->Release();
    object = nullptr;
}

// Widens rows of `bytesPerPixel` (3: blue, green, red; 1: grey) to four bytes a pixel in
// place. Each row is done from its right end, so no pixel is overwritten before it is read.
void WidenRows(BYTE* bits, UINT width, UINT height, UINT bytesPerPixel) {
    for (UINT y = 0; y < height; ++y) {
        BYTE* row = bits + static_cast<std::size_t>(y) * width * 4;
        for (UINT x = width; x-- > 0;) {
            const BYTE* from = row + x * bytesPerPixel;
            const BYTE blue = from[0];
            const BYTE green = from[bytesPerPixel == 3 ? 1 : 0];
            const BYTE red = from[bytesPerPixel == 3 ? 2 : 0];
            BYTE* to = row + x * 4;
            to[0] = blue;
            to[1] = green;
            to[2] = red;
            to[3] = 0;
        }
    }
}

// Writes the frame's pixels into `bits`, rows of 4 x width bytes: the decoder's own colour
// and grey formats are copied and widened, anything else goes through a converter.
bool CopyFrame(const JpegDecoding& decoding, IWICBitmapFrameDecode* frame, UINT width, UINT height,
               BYTE* bits) {
    const UINT stride = 4 * width;
    WICPixelFormatGUID format = {};
    if (FAILED(frame->GetPixelFormat(&format))) return false;
    const UINT bytesPerPixel = format == kPixelsBgr24 ? 3 : format == kPixelsGrey8 ? 1 : 0;
    if (bytesPerPixel != 0) {
        if (FAILED(frame->CopyPixels(nullptr, stride, stride * height, bits))) return false;
        WidenRows(bits, width, height, bytesPerPixel);
        return true;
    }
    IWICFormatConverter* converter = nullptr;
    const bool copied =
        SUCCEEDED(decoding.factory->CreateFormatConverter(&converter)) &&
        SUCCEEDED(converter->Initialize(frame, kPixelsBgr32, WICBitmapDitherTypeNone, nullptr, 0,
                                        WICBitmapPaletteTypeCustom)) &&
        SUCCEEDED(converter->CopyPixels(nullptr, stride, stride * height, bits));
    Release(converter);
    return copied;
}

// Decodes straight into a new top-down DIB section; nullptr when any step fails.
HBITMAP DecodeToBitmap(const JpegDecoding& decoding, const std::uint8_t* data, std::size_t size,
                       UINT& width, UINT& height) {
    if (size == 0 || size > 0x7FFFFFFF) return nullptr;
    IWICStream* stream = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    HBITMAP bitmap = nullptr;
    void* bits = nullptr;
    const bool ready = SUCCEEDED(decoding.factory->CreateStream(&stream)) &&
                       SUCCEEDED(stream->InitializeFromMemory(const_cast<BYTE*>(data),
                                                              static_cast<DWORD>(size))) &&
                       SUCCEEDED(decoding.decoders->CreateInstance(
                           nullptr, kDecoderInterface, reinterpret_cast<void**>(&decoder))) &&
                       SUCCEEDED(decoder->Initialize(stream, WICDecodeMetadataCacheOnDemand)) &&
                       SUCCEEDED(decoder->GetFrame(0, &frame)) &&
                       SUCCEEDED(frame->GetSize(&width, &height)) && width > 0 && height > 0 &&
                       width <= 0x7FFF && height <= 0x7FFF;
    if (ready) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = static_cast<LONG>(width);
        info.bmiHeader.biHeight = -static_cast<LONG>(height);  // top-down, as WIC writes rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bitmap && !CopyFrame(decoding, frame, width, height, static_cast<BYTE*>(bits))) {
            DeleteObject(bitmap);
            bitmap = nullptr;
        }
    }
    Release(frame);
    Release(decoder);
    Release(stream);
    return bitmap;
}

}  // namespace

bool BeginJpegDecoding(JpegDecoding& decoding) {
    decoding = JpegDecoding{};
    IClassFactory* factories = nullptr;
    const bool made =
        SUCCEEDED(CoGetClassObject(kImagingFactoryClass, CLSCTX_INPROC_SERVER, nullptr,
                                   kClassFactoryInterface, reinterpret_cast<void**>(&factories))) &&
        SUCCEEDED(factories->CreateInstance(nullptr, kImagingFactoryInterface,
                                            reinterpret_cast<void**>(&decoding.factory))) &&
        SUCCEEDED(CoGetClassObject(kJpegDecoderClass, CLSCTX_INPROC_SERVER, nullptr,
                                   kClassFactoryInterface,
                                   reinterpret_cast<void**>(&decoding.decoders)));
    Release(factories);
    if (!made) EndJpegDecoding(decoding);
    return made;
}

void EndJpegDecoding(JpegDecoding& decoding) {
    Release(decoding.decoders);
    Release(decoding.factory);
}

platform::Picture* DecodeJpegWith(const JpegDecoding& decoding, const std::uint8_t* data,
                                  std::size_t size) {
    UINT width = 0, height = 0;
    HBITMAP bitmap = DecodeToBitmap(decoding, data, size, width, height);
    if (!bitmap) return nullptr;
    auto* picture = new (std::nothrow_t{}) platform::Picture;
    if (!picture) {
        DeleteObject(bitmap);
        return nullptr;
    }
    picture->bitmap = bitmap;
    picture->width = static_cast<int>(width);
    picture->height = static_cast<int>(height);
    return picture;
}
