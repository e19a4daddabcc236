#include "platform/win32/composition.h"

#include "platform/win32/win32_picture.h"

namespace {

// Scaled copies are kept while they fit this budget; past it, frames are scaled per draw.
constexpr long long kScaledBudgetBytes = 192ll << 20;

struct Composition {
    HDC windowDC = nullptr;
    // P: a memory DC over a bitmap that only grows, so ticks allocate nothing once it is
    // large enough.
    HDC bufferDC = nullptr;
    HBITMAP bufferBitmap = nullptr;
    int capacityW = 0, capacityH = 0, width = 0, height = 0;
    HDC pictureDC = nullptr;  // selects a frame's bitmap for copying
};

Composition Surfaces;
long long ScaledBytes;  // outlives a window: the pictures keep their copies until released

// Makes the picture's scaled copy at w x h, if the budget allows; false when it does not.
bool MakeScaledCopy(platform::Picture* picture, int w, int h) {
    ReleaseScaledCopy(picture);
    long long bytes = 4ll * w * h;
    if (ScaledBytes + bytes > kScaledBudgetBytes) return false;
    HBITMAP scaled = CreateCompatibleBitmap(Surfaces.windowDC, w, h);
    if (!scaled) return false;
    HDC scaledDC = CreateCompatibleDC(Surfaces.windowDC);
    HGDIOBJ oldScaled = SelectObject(scaledDC, scaled);
    StretchPicture(scaledDC, {0, 0, w, h}, Surfaces.pictureDC, picture);
    SelectObject(scaledDC, oldScaled);
    DeleteDC(scaledDC);
    picture->scaled = scaled;
    picture->scaledWidth = w;
    picture->scaledHeight = h;
    ScaledBytes += bytes;
    return true;
}

}  // namespace

void ReleaseScaledCopy(platform::Picture* picture) {
    if (!picture->scaled) return;
    DeleteObject(picture->scaled);
    ScaledBytes -= 4ll * picture->scaledWidth * picture->scaledHeight;
    picture->scaled = nullptr;
}

void BindComposition(HDC windowDC) {
    if (Surfaces.bufferDC) DeleteDC(Surfaces.bufferDC);
    if (Surfaces.bufferBitmap) DeleteObject(Surfaces.bufferBitmap);
    if (Surfaces.pictureDC) DeleteDC(Surfaces.pictureDC);
    Surfaces = Composition{};
    Surfaces.windowDC = windowDC;
}

HDC BufferDC() { return Surfaces.bufferDC; }

void PaintPicture(HDC target, const platform::Picture* constPicture, int x, int y, int w, int h) {
    auto* picture = const_cast<platform::Picture*>(constPicture);
    if (!picture || !picture->bitmap || w <= 0 || h <= 0 || !Surfaces.windowDC) return;
    if (!Surfaces.pictureDC) Surfaces.pictureDC = CreateCompatibleDC(Surfaces.windowDC);
    bool ownSize = w == picture->width && h == picture->height;
    bool scaledReady = picture->scaled && w == picture->scaledWidth && h == picture->scaledHeight;
    if (!ownSize && !scaledReady) scaledReady = MakeScaledCopy(picture, w, h);

    if (!ownSize && !scaledReady) {
        StretchPicture(target, {x, y, x + w, y + h}, Surfaces.pictureDC, picture);
        return;
    }
    HGDIOBJ old = SelectObject(Surfaces.pictureDC, ownSize ? picture->bitmap : picture->scaled);
    BitBlt(target, x, y, w, h, Surfaces.pictureDC, 0, 0, SRCCOPY);
    SelectObject(Surfaces.pictureDC, old);
}

namespace platform {

bool SetBufferSize(int width, int height) {
    if (width < 0 || height < 0 || !Surfaces.windowDC) return false;
    Composition& s = Surfaces;
    if (width > s.capacityW || height > s.capacityH) {
        int newW = width > s.capacityW ? width : s.capacityW;
        int newH = height > s.capacityH ? height : s.capacityH;
        HBITMAP bitmap = CreateCompatibleBitmap(s.windowDC, newW, newH);
        if (!bitmap) return false;
        if (!s.bufferDC) s.bufferDC = CreateCompatibleDC(s.windowDC);
        SelectObject(s.bufferDC, bitmap);
        if (s.bufferBitmap) DeleteObject(s.bufferBitmap);
        s.bufferBitmap = bitmap;
        s.capacityW = newW;
        s.capacityH = newH;
    }
    s.width = width;
    s.height = height;
    return true;
}

int BufferWidth() { return Surfaces.width; }
int BufferHeight() { return Surfaces.height; }

void ClearBuffer() {
    if (Surfaces.bufferDC)
        PatBlt(Surfaces.bufferDC, 0, 0, Surfaces.width, Surfaces.height, BLACKNESS);
}

void PaintPictureOnBuffer(const Picture* picture, int x, int y, int width, int height) {
    if (Surfaces.bufferDC) PaintPicture(Surfaces.bufferDC, picture, x, y, width, height);
}

void CopyBufferToWindow(int x, int y, int width, int height) {
    if (Surfaces.bufferDC && Surfaces.windowDC)
        BitBlt(Surfaces.windowDC, x, y, width, height, Surfaces.bufferDC, 0, 0, SRCCOPY);
}

}  // namespace platform
