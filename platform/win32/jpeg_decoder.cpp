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
constexpr GUID kJpegContainer = {
    0x19e4a5aa, 0x5662, 0x4fc5, {0xa0, 0xc0, 0x17, 0x58, 0x02, 0x8e, 0x10, 0x57}};
// Blue, green, red and an unused byte: the layout of a 32-bit DIB section.
constexpr GUID kPixelsBgr32 = {
    0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x0e}};

template <typename T>
void Release(T*& object) {
    if (object) object->Release();
    object = nullptr;
}

// Decodes straight into a new DIB section; nullptr when any step fails.
HBITMAP DecodeToBitmap(IWICImagingFactory* factory, const std::uint8_t* data, std::size_t size,
                       UINT& width, UINT& height) {
    if (size == 0 || size > 0x7FFFFFFF) return nullptr;
    IWICStream* stream = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    IWICFormatConverter* converter = nullptr;
    HBITMAP bitmap = nullptr;
    void* bits = nullptr;
    // The JPEG decoder by name: the payload holds nothing else, and asking the factory to
    // find a decoder by content tries every one the system has.
    bool ready =
        SUCCEEDED(factory->CreateStream(&stream)) &&
        SUCCEEDED(stream->InitializeFromMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size))) &&
        SUCCEEDED(factory->CreateDecoder(kJpegContainer, nullptr, &decoder)) &&
        SUCCEEDED(decoder->Initialize(stream, WICDecodeMetadataCacheOnDemand)) &&
        SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(frame->GetSize(&width, &height)) &&
        width > 0 && height > 0 && width <= 0x7FFF && height <= 0x7FFF &&
        SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
        SUCCEEDED(converter->Initialize(frame, kPixelsBgr32, WICBitmapDitherTypeNone, nullptr, 0,
                                        WICBitmapPaletteTypeCustom));
    if (ready) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = static_cast<LONG>(width);
        info.bmiHeader.biHeight = -static_cast<LONG>(height);  // top-down, as WIC writes rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        const UINT stride = 4 * width;
        if (bitmap && FAILED(converter->CopyPixels(nullptr, stride, stride * height,
                                                   static_cast<BYTE*>(bits)))) {
            DeleteObject(bitmap);
            bitmap = nullptr;
        }
    }
    Release(converter);
    Release(frame);
    Release(decoder);
    Release(stream);
    return bitmap;
}

}  // namespace

IWICImagingFactory* CreateImagingFactory() {
    IWICImagingFactory* factory = nullptr;
    if (FAILED(CoCreateInstance(kImagingFactoryClass, nullptr, CLSCTX_INPROC_SERVER,
                                kImagingFactoryInterface, reinterpret_cast<void**>(&factory))))
        return nullptr;
    return factory;
}

platform::Picture* DecodeJpegWith(IWICImagingFactory* factory, const std::uint8_t* data,
                                  std::size_t size, int dpiX, int dpiY) {
    UINT width = 0, height = 0;
    HBITMAP bitmap = DecodeToBitmap(factory, data, size, width, height);
    if (!bitmap) return nullptr;
    auto* picture = new (std::nothrow_t{}) platform::Picture;
    if (!picture) {
        DeleteObject(bitmap);
        return nullptr;
    }
    picture->bitmap = bitmap;
    picture->width = static_cast<int>(width);
    picture->height = static_cast<int>(height);
    picture->himetricWidth = MulDiv(picture->width, 2540, dpiX);
    picture->himetricHeight = MulDiv(picture->height, 2540, dpiY);
    return picture;
}
