// Decoded frames as bitmaps: their size, drawing and release. The decoding itself is in
// decode_queue.cpp and jpeg_decoder.cpp.
#include <windows.h>

#include "platform/win32/composition.h"
#include "platform/win32/win32_picture.h"

void StretchPicture(HDC target, const RECT& area, HDC scratch, const platform::Picture* picture,
                    int mode) {
    HGDIOBJ old = SelectObject(scratch, picture->bitmap);
    SetStretchBltMode(target, mode);
    SetBrushOrgEx(target, 0, 0, nullptr);  // halftoning needs it after the mode is set
    StretchBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, scratch,
               0, 0, picture->width, picture->height, SRCCOPY);
    SelectObject(scratch, old);
}

namespace platform {

void ReleasePicture(Picture* picture) {
    if (!picture) return;
    ReleaseScaledCopy(picture);
    DeleteObject(picture->bitmap);
    delete picture;
}

std::uint64_t MemoryLeftForPictures() {
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return 0;
    return status.ullAvailVirtual < status.ullAvailPageFile ? status.ullAvailVirtual
                                                            : status.ullAvailPageFile;
}

int PictureWidth(const Picture* picture) { return picture ? picture->width : 0; }
int PictureHeight(const Picture* picture) { return picture ? picture->height : 0; }

}  // namespace platform
