// JPEG frames decoded from memory by the system's OLE picture loading, kept as bitmaps.
#include <windows.h>
#include <ole2.h>
#include <olectl.h>

#include <cstring>
#include <new>

#include "platform/win32/composition.h"
#include "platform/win32/screen_dpi.h"
#include "platform/win32/win32_picture.h"

namespace {

// COM set up by someone else in the other apartment model serves the decoder just as well.
bool ComReady() {
    static HRESULT status = CoInitialize(nullptr);
    return SUCCEEDED(status) || status == RPC_E_CHANGED_MODE;
}

IPicture* LoadFromMemory(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 0x7FFFFFFF) return nullptr;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!memory) return nullptr;
    void* bytes = GlobalLock(memory);
    if (!bytes) {
        GlobalFree(memory);
        return nullptr;
    }
    std::memcpy(bytes, data, size);
    GlobalUnlock(memory);
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
        GlobalFree(memory);
        return nullptr;
    }
    IPicture* picture = nullptr;
    HRESULT loaded = OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture,
                                    reinterpret_cast<void**>(&picture));
    stream->Release();
    return SUCCEEDED(loaded) ? picture : nullptr;
}

}  // namespace

void StretchPicture(HDC target, const RECT& area, HDC scratch, const platform::Picture* picture) {
    HGDIOBJ old = SelectObject(scratch, picture->bitmap);
    SetStretchBltMode(target, HALFTONE);
    SetBrushOrgEx(target, 0, 0, nullptr);  // halftoning needs it after the mode is set
    StretchBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top,
               scratch, 0, 0, picture->width, picture->height, SRCCOPY);
    SelectObject(scratch, old);
}

namespace platform {

Picture* DecodeJpeg(const std::uint8_t* data, std::size_t size) {
    if (!ComReady()) return nullptr;
    IPicture* source = LoadFromMemory(data, size);
    if (!source) return nullptr;
    short type = PICTYPE_NONE;
    OLE_HANDLE handle = 0;
    OLE_XSIZE_HIMETRIC himetricWidth = 0;
    OLE_YSIZE_HIMETRIC himetricHeight = 0;
    BITMAP bits;
    // Only a bitmap can be copied by the painter; anything else the decoder made is refused.
    if (FAILED(source->get_Type(&type)) || type != PICTYPE_BITMAP ||
        FAILED(source->get_Handle(&handle)) || FAILED(source->get_Width(&himetricWidth)) ||
        FAILED(source->get_Height(&himetricHeight)) ||
        !GetObjectW(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)), sizeof bits, &bits)) {
        source->Release();
        return nullptr;
    }
    auto* picture = new (std::nothrow_t{}) Picture;
    if (!picture) {
        source->Release();
        return nullptr;
    }
    picture->source = source;
    picture->bitmap = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
    picture->width = bits.bmWidth;
    picture->height = bits.bmHeight < 0 ? -bits.bmHeight : bits.bmHeight;
    picture->himetricWidth = himetricWidth;
    picture->himetricHeight = himetricHeight;
    return picture;
}

void ReleasePicture(Picture* picture) {
    if (!picture) return;
    ReleaseScaledCopy(picture);
    if (picture->source) picture->source->Release();
    delete picture;
}

std::uint64_t MemoryLeftForPictures() {
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return 0;
    return status.ullAvailVirtual < status.ullAvailPageFile ? status.ullAvailVirtual
                                                            : status.ullAvailPageFile;
}

std::int32_t PictureWidthHimetric(const Picture* picture) {
    return picture ? picture->himetricWidth : 0;
}

std::int32_t PictureHeightHimetric(const Picture* picture) {
    return picture ? picture->himetricHeight : 0;
}

}  // namespace platform

namespace {

float HimetricToPixels(std::int32_t himetric, int axis) {
    return static_cast<float>(himetric) * static_cast<float>(ScreenDpi(axis)) / 2540.0f;
}

}  // namespace

float platform::HimetricToPixelsX(std::int32_t himetric) { return HimetricToPixels(himetric, LOGPIXELSX); }
float platform::HimetricToPixelsY(std::int32_t himetric) { return HimetricToPixels(himetric, LOGPIXELSY); }
