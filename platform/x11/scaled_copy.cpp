// A pixmap drawn larger than it is, scaled by the server (the Render extension, nearest
// pixel, as the decoder's own scaling): a picture then stays in the server at its own size,
// however large the layout draws it.
#include <X11/extensions/Xrender.h>

#include "platform/x11/x11_host.h"

namespace platform::x11 {

bool ServerScales() {
    int event = 0, error = 0;
    return XRenderQueryExtension(Host.display, &event, &error) &&
           XRenderFindVisualFormat(Host.display, Host.layout.visual) != nullptr;
}

void CopyScaled(Pixmap source, int sourceW, int sourceH, Drawable target, int x, int y, int width,
                int height) {
    ::Display* d = Host.display;
    XRenderPictFormat* format = XRenderFindVisualFormat(d, Host.layout.visual);
    XRenderPictureAttributes none{};
    const ::Picture from = XRenderCreatePicture(d, source, format, 0, &none);
    const ::Picture to = XRenderCreatePicture(d, target, format, 0, &none);
    // The transform takes the target's pixels to the source's.
    XTransform transform{{{XDoubleToFixed(double(sourceW) / width), 0, 0},
                          {0, XDoubleToFixed(double(sourceH) / height), 0},
                          {0, 0, XDoubleToFixed(1)}}};
    XRenderSetPictureTransform(d, from, &transform);
    XRenderSetPictureFilter(d, from, FilterNearest, nullptr, 0);
    XRenderComposite(d, PictOpSrc, from, None, to, 0, 0, 0, 0, x, y, width, height);
    XRenderFreePicture(d, from);
    XRenderFreePicture(d, to);
}

}  // namespace platform::x11
