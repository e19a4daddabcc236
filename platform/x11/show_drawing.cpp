// The author's show on X11: each picture stays in the server at one size (its own, or its
// largest drawn box where that is smaller) and the Render extension scales it smoothly, blends
// it and darkens P as the show draws, so a fade or a pan sends no pixels from this process.
// A server without Render gets the same pictures blended here, in this process's memory.
#include <X11/extensions/Xrender.h>

#include <algorithm>
#include <cstdio>

#include "platform/events.h"
#include "platform/platform.h"
#include "platform/x11/picture.h"
#include "platform/x11/show_drawing.h"
#include "platform/x11/x11_host.h"

namespace platform::x11 {

namespace {

// The part of a box that lies on P; empty when none does.
struct Clip {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
};

Clip OnBuffer(int x, int y, int width, int height) {
    const auto& w = Host.window;
    const long x0 = std::max(0L, long(x)), y0 = std::max(0L, long(y));
    const long x1 = std::min(long(w.pixmapW), long(x) + width);
    const long y1 = std::min(long(w.pixmapH), long(y) + height);
    return {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

XRenderPictFormat* Format() { return XRenderFindVisualFormat(Host.display, Host.layout.visual); }

// The picture scaled into its box by Render: bilinear, its edge pixels repeated outward so the
// box's border does not blend with black; over P at `alpha`, or replacing P's pixels at 255.
void Composite(Pixmap pixmap, int keptW, int keptH, int x, int y, int width, int height,
               const Clip& clip, std::uint8_t alpha) {
    ::Display* d = Host.display;
    XRenderPictureAttributes attributes{};
    attributes.repeat = RepeatPad;
    const ::Picture from = XRenderCreatePicture(d, pixmap, Format(), CPRepeat, &attributes);
    if (keptW != width || keptH != height) {
        XTransform transform{{{XDoubleToFixed(double(keptW) / width), 0, 0},
                              {0, XDoubleToFixed(double(keptH) / height), 0},
                              {0, 0, XDoubleToFixed(1)}}};
        XRenderSetPictureTransform(d, from, &transform);
        XRenderSetPictureFilter(d, from, FilterBilinear, nullptr, 0);
    }
    ::Picture mask = None;
    if (alpha < 255) {
        const XRenderColor opacity{0, 0, 0, static_cast<unsigned short>(alpha * 257)};
        mask = XRenderCreateSolidFill(d, &opacity);
    }
    // Source coordinates are the box's own, before the transform takes them to the picture's.
    XRenderComposite(d, alpha < 255 ? PictOpOver : PictOpSrc, from, mask, Host.window.bufferPicture,
                     clip.x - x, clip.y - y, 0, 0, clip.x, clip.y, clip.w, clip.h);
    if (mask) XRenderFreePicture(d, mask);
    XRenderFreePicture(d, from);
}

// P's pixels of `clip`, read, changed by `change(pixel pointer, row, count)` and put back.
template <typename Change>
void ChangeInClient(const Clip& clip, Change&& change) {
    ::Display* d = Host.display;
    XImage* image =
        XGetImage(d, Host.window.buffer, clip.x, clip.y, clip.w, clip.h, AllPlanes, ZPixmap);
    if (!image) return;
    if (image->bits_per_pixel == 32) {
        for (int row = 0; row < clip.h; ++row)
            change(reinterpret_cast<std::uint8_t*>(image->data + row * image->bytes_per_line), row);
        XPutImage(d, Host.window.buffer, Host.window.gc, image, 0, 0, clip.x, clip.y, clip.w,
                  clip.h);
    }
    XDestroyImage(image);
}

// Every byte of a 32-bit pixel is a channel (or padding): each is mixed alike.
std::uint8_t Mix(std::uint8_t over, std::uint8_t under, unsigned alpha) {
    return static_cast<std::uint8_t>((over * alpha + under * (255 - alpha) + 127) / 255);
}

// Without Render: the picture at its drawn size (made as the viewer's show makes it), read
// back where it meets P and mixed into P's pixels here.
void BlendInClient(const Picture* picture, int x, int y, int width, int height, const Clip& clip,
                   std::uint8_t alpha) {
    const Pixmap pixmap = PicturePixmap(picture, width, height);
    if (!pixmap) return;
    XImage* over =
        XGetImage(Host.display, pixmap, clip.x - x, clip.y - y, clip.w, clip.h, AllPlanes, ZPixmap);
    if (!over) return;
    if (over->bits_per_pixel == 32)
        ChangeInClient(clip, [&](std::uint8_t* under, int row) {
            const auto* from =
                reinterpret_cast<const std::uint8_t*>(over->data + row * over->bytes_per_line);
            for (int i = 0; i < clip.w * 4; ++i) under[i] = Mix(from[i], under[i], alpha);
        });
    XDestroyImage(over);
}

bool PanRefusedSaid = false;

}  // namespace

void ShowPictureSize(const Picture* picture, int& width, int& height) {
    width = picture->width;
    height = picture->height;
    const FrameBox largest = frmDisplay_LargestBox(picture->frame);
    if (largest.width > 0 && largest.height > 0 && largest.width < width &&
        largest.height < height) {
        width = largest.width;
        height = largest.height;
    }
}

void PaintInShow(const Picture* picture, int x, int y, int width, int height, std::uint8_t alpha) {
    if (!picture || !Host.window.buffer || width <= 0 || height <= 0) return;
    const Clip clip = OnBuffer(x, y, width, height);
    if (clip.Empty()) return;
    if (!Host.serverScales || !Host.window.bufferPicture) {
        if (alpha == 255) {
            const Pixmap pixmap = PicturePixmap(picture, width, height);
            if (pixmap)
                XCopyArea(Host.display, pixmap, Host.window.buffer, Host.window.gc, clip.x - x,
                          clip.y - y, clip.w, clip.h, clip.x, clip.y);
        } else {
            BlendInClient(picture, x, y, width, height, clip, alpha);
        }
        return;
    }
    int keptW = 0, keptH = 0;
    ShowPictureSize(picture, keptW, keptH);
    const Pixmap pixmap = PicturePixmap(picture, keptW, keptH);
    if (!pixmap) return;
    if (alpha == 255 && keptW == width && keptH == height)
        XCopyArea(Host.display, pixmap, Host.window.buffer, Host.window.gc, clip.x - x, clip.y - y,
                  clip.w, clip.h, clip.x, clip.y);
    else
        Composite(pixmap, keptW, keptH, x, y, width, height, clip, alpha);
}

void MakeBufferPicture() {
    FreeBufferPicture();
    if (Host.serverScales && Host.window.buffer)
        Host.window.bufferPicture =
            XRenderCreatePicture(Host.display, Host.window.buffer, Format(), 0, nullptr);
}

void FreeBufferPicture() {
    if (Host.window.bufferPicture) XRenderFreePicture(Host.display, Host.window.bufferPicture);
    Host.window.bufferPicture = 0;
}

// A pan drawn without Render would scale each whole picture here and send it again at every
// drawing; such a server shows the frames still instead, and says so once.
void FitChoicesToServer(ShowChoices& choices) {
    if (Host.serverScales || choices.motion != MotionChoice::PanZoom) return;
    choices.motion = MotionChoice::Still;
    if (!PanRefusedSaid)
        std::fprintf(stderr,
                     "lumenweave-x11: the X server has no Render extension: the frames are "
                     "shown still, without pan and zoom\n");
    PanRefusedSaid = true;
}

}  // namespace platform::x11

namespace platform {

void BlendPictureOnBuffer(const Picture* picture, int x, int y, int width, int height,
                          std::uint8_t alpha) {
    if (alpha == 0) return;
    x11::PaintInShow(picture, x, y, width, height, alpha);
}

void DarkenBuffer(int x, int y, int width, int height, std::uint8_t alpha) {
    using x11::Host;
    if (!Host.window.buffer || alpha == 0) return;
    const x11::Clip clip = x11::OnBuffer(x, y, width, height);
    if (clip.Empty()) return;
    if (Host.window.bufferPicture) {
        // Black at `alpha`, premultiplied: over P it leaves (255 - alpha) / 255 of each pixel.
        const XRenderColor shade{0, 0, 0, static_cast<unsigned short>(alpha * 257)};
        XRenderFillRectangle(Host.display, PictOpOver, Host.window.bufferPicture, &shade, clip.x,
                             clip.y, clip.w, clip.h);
        return;
    }
    x11::ChangeInClient(clip, [&](std::uint8_t* pixels, int) {
        for (int i = 0; i < clip.w * 4; ++i) pixels[i] = x11::Mix(0, pixels[i], alpha);
    });
}

}  // namespace platform
