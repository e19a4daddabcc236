#include "platform/win32/composition.h"

#include "platform/win32/win32_picture.h"

#include <cstring>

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

// The picture already at w x h: its own bitmap, or its scaled copy, made now when `keep` asks
// for one; nullptr when it is scaled as it is drawn.
HBITMAP PictureAtSize(const Composition& surfaces, platform::Picture* picture, int w, int h,
                      bool keep) {
    if (w == picture->width && h == picture->height) return picture->bitmap;
    if (picture->scaled && w == picture->scaledWidth && h == picture->scaledHeight)
        return picture->scaled;
    return keep && MakeScaledCopy(surfaces, picture, w, h) ? picture->scaled : nullptr;
}

// The loaded surfaces when P holds part of the box, and that part in `part`; null otherwise.
Composition* PartOnBuffer(int x, int y, int w, int h, RECT& part) {
    Composition* s = LoadedSurfaces();
    if (!s || !s->bufferDC) return nullptr;
    part = {x > 0 ? x : 0, y > 0 ? y : 0, x + w < s->width ? x + w : s->width,
            y + h < s->height ? y + h : s->height};
    return part.right > part.left && part.bottom > part.top ? s : nullptr;
}

// A memory DC over a bitmap of at least w x h, grown when it is smaller.
bool Grow(const Composition& surfaces, HDC& dc, HBITMAP& bitmap, int& capacityW, int& capacityH,
          int w, int h) {
    if (!dc) dc = CreateCompatibleDC(surfaces.windowDC);
    if (!dc) return false;
    if (w <= capacityW && h <= capacityH) return true;
    if (w < capacityW) w = capacityW;
    if (h < capacityH) h = capacityH;
    HBITMAP grown = CreateCompatibleBitmap(surfaces.windowDC, w, h);
    if (!grown) return false;
    SelectObject(dc, grown);
    if (bitmap) DeleteObject(bitmap);
    bitmap = grown;
    capacityW = w;
    capacityH = h;
    return true;
}

// Blends the picture scaled into the box, or black where there is no picture, over P's part
// of the box. The system's blend would scale without smoothing: the picture's part is painted
// into the scratch bitmap first, as a paint on P would draw it, and blended one to one; black
// is one pixel of it, stretched.
void BlendOnBuffer(const platform::Picture* picture, int x, int y, int w, int h,
                   std::uint8_t alpha) {
    RECT part;
    Composition* s = PartOnBuffer(x, y, w, h, part);
    const int partW = part.right - part.left, partH = part.bottom - part.top;
    if (!s || !Grow(*s, s->scratchDC, s->scratchBitmap, s->scratchW, s->scratchH, partW, partH))
        return;
    int sourceW = 1, sourceH = 1;
    if (picture) {
        PaintPicture(s->scratchDC, *s, picture, x - part.left, y - part.top, w, h);
        sourceW = partW;
        sourceH = partH;
    } else {
        PatBlt(s->scratchDC, 0, 0, 1, 1, BLACKNESS);
    }
    GdiAlphaBlend(s->bufferDC, part.left, part.top, partW, partH, s->scratchDC, 0, 0, sourceW,
                  sourceH, {AC_SRC_OVER, 0, alpha, 0});
}

}  // namespace

void ReleaseScaledCopy(platform::Picture* picture) {
    if (!picture->scaled) return;
    DeleteObject(picture->scaled);
    ScaledBytes -= 4ll * picture->scaledWidth * picture->scaledHeight;
    picture->scaled = nullptr;
}

// The system refuses null handles harmlessly: what was never made needs no test.
void ReleaseComposition(Composition& surfaces) {
    DeleteDC(surfaces.bufferDC);
    DeleteDC(surfaces.pictureDC);
    DeleteDC(surfaces.scratchDC);
    DeleteObject(surfaces.bufferBitmap);
    DeleteObject(surfaces.scratchBitmap);
    surfaces = Composition{};
}

void PaintPicture(HDC target, Composition& surfaces, const platform::Picture* constPicture, int x,
                  int y, int w, int h) {
    auto* picture = const_cast<platform::Picture*>(constPicture);
    if (!picture || !picture->bitmap || w <= 0 || h <= 0 || !surfaces.windowDC) return;
    if (!surfaces.pictureDC) surfaces.pictureDC = CreateCompatibleDC(surfaces.windowDC);
    // A box drawn again where it was drawn last (a still frame, a frame drawn again through a
    // fade) keeps its scaled copy. A box that moves at every drawing (a pan's) is scaled as it
    // is drawn, and smoothing would take longer than a drawing's time: only a first drawing,
    // which may be the only one, is smoothed.
    const RECT box = {x, y, x + w, y + h};
    const bool again = std::memcmp(&box, &picture->lastBox, sizeof box) == 0;
    const bool moved = !again && picture->lastBox.bottom;
    picture->lastBox = box;
    HBITMAP ready = PictureAtSize(surfaces, picture, w, h, again);
    if (!ready) {
        StretchPicture(target, box, surfaces.pictureDC, picture, moved ? COLORONCOLOR : HALFTONE);
        return;
    }
    HGDIOBJ old = SelectObject(surfaces.pictureDC, ready);
    BitBlt(target, x, y, w, h, surfaces.pictureDC, 0, 0, SRCCOPY);
    SelectObject(surfaces.pictureDC, old);
}

namespace platform {

// P's bitmap only grows: only the size asked for is drawn on and copied to the window.
bool SetBufferSize(int width, int height) {
    Composition* surfaces = LoadedSurfaces();
    if (width < 0 || height < 0 || !surfaces || !surfaces->windowDC) return false;
    Composition& s = *surfaces;
    if (!Grow(s, s.bufferDC, s.bufferBitmap, s.capacityW, s.capacityH, width, height)) return false;
    s.width = width;
    s.height = height;
    return true;
}

void ClearBuffer(int width, int height) {
    const Composition* surfaces = LoadedSurfaces();
    if (surfaces && surfaces->bufferDC) PatBlt(surfaces->bufferDC, 0, 0, width, height, BLACKNESS);
}

// A box past P's edges is cut by the system, which scales only the part that lands on P's
// bitmap (and only P's size is ever copied to the window).
void PaintPictureOnBuffer(const Picture* picture, int x, int y, int width, int height) {
    Composition* surfaces = LoadedSurfaces();
    if (surfaces && surfaces->bufferDC)
        PaintPicture(surfaces->bufferDC, *surfaces, picture, x, y, width, height);
}

void BlendPictureOnBuffer(const Picture* picture, int x, int y, int width, int height,
                          std::uint8_t alpha) {
    if (picture && picture->bitmap) BlendOnBuffer(picture, x, y, width, height, alpha);
}

void DarkenBuffer(int x, int y, int width, int height, std::uint8_t alpha) {
    BlendOnBuffer(nullptr, x, y, width, height, alpha);
}

void CopyBufferToWindow(int x, int y, int width, int height) {
    const Composition* surfaces = LoadedSurfaces();
    if (surfaces && surfaces->bufferDC && surfaces->windowDC)
        BitBlt(surfaces->windowDC, x, y, width, height, surfaces->bufferDC, 0, 0, SRCCOPY);
}

}  // namespace platform
