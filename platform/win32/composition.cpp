#include "platform/win32/composition.h"

#include "platform/win32/win32_picture.h"

namespace {

// Scaled copies are kept while they fit this budget; past it, frames are scaled per draw.
constexpr long long kScaledBudgetBytes = 192ll << 20;

// The pictures' account, not the window's: a picture keeps its scaled copy until it is
// released, which may be after the window it was drawn on is gone, so the count outlives
// any one window's record and is never reset with it.
long long ScaledBytes;

// The loaded display window's surfaces; null when no display window is loaded.
Composition* LoadedSurfaces() {
    DisplayWindowRecord* record = LoadedDisplayRecord();
    return record ? &record->composition : nullptr;
}

// Makes the picture's scaled copy at w x h, if the budget allows; false when it does not.
bool MakeScaledCopy(const Composition& surfaces, platform::Picture* picture, int w, int h) {
    ReleaseScaledCopy(picture);
    long long bytes = 4ll * w * h;
    if (ScaledBytes + bytes > kScaledBudgetBytes) return false;
    HBITMAP scaled = CreateCompatibleBitmap(surfaces.windowDC, w, h);
    if (!scaled) return false;
    HDC scaledDC = CreateCompatibleDC(surfaces.windowDC);
    HGDIOBJ oldScaled = SelectObject(scaledDC, scaled);
    StretchPicture(scaledDC, {0, 0, w, h}, surfaces.pictureDC, picture);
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

void ReleaseComposition(Composition& surfaces) {
    if (surfaces.bufferDC) DeleteDC(surfaces.bufferDC);
    if (surfaces.bufferBitmap) DeleteObject(surfaces.bufferBitmap);
    if (surfaces.pictureDC) DeleteDC(surfaces.pictureDC);
    surfaces = Composition{};
}

void PaintPicture(HDC target, Composition& surfaces, const platform::Picture* constPicture, int x,
                  int y, int w, int h) {
    auto* picture = const_cast<platform::Picture*>(constPicture);
    if (!picture || !picture->bitmap || w <= 0 || h <= 0 || !surfaces.windowDC) return;
    if (!surfaces.pictureDC) surfaces.pictureDC = CreateCompatibleDC(surfaces.windowDC);
    bool ownSize = w == picture->width && h == picture->height;
    bool scaledReady = picture->scaled && w == picture->scaledWidth && h == picture->scaledHeight;
    if (!ownSize && !scaledReady) scaledReady = MakeScaledCopy(surfaces, picture, w, h);

    if (!ownSize && !scaledReady) {
        StretchPicture(target, {x, y, x + w, y + h}, surfaces.pictureDC, picture);
        return;
    }
    HGDIOBJ old = SelectObject(surfaces.pictureDC, ownSize ? picture->bitmap : picture->scaled);
    BitBlt(target, x, y, w, h, surfaces.pictureDC, 0, 0, SRCCOPY);
    SelectObject(surfaces.pictureDC, old);
}

namespace platform {

bool SetBufferSize(int width, int height) {
    Composition* surfaces = LoadedSurfaces();
    if (width < 0 || height < 0 || !surfaces || !surfaces->windowDC) return false;
    Composition& s = *surfaces;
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
    return true;
}

void ClearBuffer(int width, int height) {
    const Composition* surfaces = LoadedSurfaces();
    if (surfaces && surfaces->bufferDC) PatBlt(surfaces->bufferDC, 0, 0, width, height, BLACKNESS);
}

void PaintPictureOnBuffer(const Picture* picture, int x, int y, int width, int height) {
    Composition* surfaces = LoadedSurfaces();
    if (surfaces && surfaces->bufferDC)
        PaintPicture(surfaces->bufferDC, *surfaces, picture, x, y, width, height);
}

void CopyBufferToWindow(int x, int y, int width, int height) {
    const Composition* surfaces = LoadedSurfaces();
    if (surfaces && surfaces->bufferDC && surfaces->windowDC)
        BitBlt(surfaces->windowDC, x, y, width, height, surfaces->bufferDC, 0, 0, SRCCOPY);
}

}  // namespace platform
