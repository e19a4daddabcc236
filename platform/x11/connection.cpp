// The connection to the X server: the window to draw into, the pixel layout of its visual,
// shared memory where the server offers it, and pixels sent to and read from pixmaps.
#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
// clang-format off
#include <jpeglib.h>  // after <cstdio>, which it needs
// clang-format on

#include "platform/x11/x11_host.h"

namespace platform::x11 {

X11Host Host;
volatile std::sig_atomic_t StopRequested = 0;

namespace {

// X errors arrive later than the request that caused them; a trap catches those of a few
// requests that may fail for reasons outside the program (a window gone, no shared memory).
int TrappedError = 0;
int TrapErrors(::Display*, XErrorEvent* event) {
    TrappedError = event->error_code;
    return 0;
}

// A window the program draws into but does not own can be destroyed at any time: drawing on
// it then fails, and that ends the show as its DestroyNotify would.
int OnXError(::Display* display, XErrorEvent* event) {
    if (event->error_code == BadWindow || event->error_code == BadDrawable) {
        StopRequested = 1;
        return 0;
    }
    char text[256];
    XGetErrorText(display, event->error_code, text, sizeof text);
    std::fprintf(stderr, "X error: %s (request %d)\n", text, event->request_code);
    return 0;
}

int OnIoError(::Display*) {
    std::fprintf(stderr, "the X server went away\n");
    std::_Exit(StopRequested ? 0 : 1);
}

// libjpeg writes each pixel as four bytes; this picks the order whose 32-bit value, in the
// server's byte order, puts red, green and blue under the visual's masks.
int OutputSpaceFor(const Visual* visual, int byteOrder) {
    if (visual->c_class != TrueColor) return -1;
    const unsigned long r = visual->red_mask, g = visual->green_mask, b = visual->blue_mask;
    const bool lsb = byteOrder == LSBFirst;
    if (r == 0xff0000 && g == 0xff00 && b == 0xff) return lsb ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    if (r == 0xff && g == 0xff00 && b == 0xff0000) return lsb ? JCS_EXT_RGBX : JCS_EXT_XBGR;
    return -1;
}

int BitsPerPixelOfDepth(::Display* display, int depth) {
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    int bits = 0;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
    if (formats) XFree(formats);
    return bits;
}

// Pictures go to the server through one segment of shared memory, in strips of rows: it is
// made once, so its pages are in place, and a picture never needs a second copy of itself.
constexpr std::size_t kStagingBytes = 1u << 20;

bool AttachStaging(::Display* display) {
    if (!XShmQueryExtension(display)) return false;
    XShmSegmentInfo& info = Host.staging;
    info.shmid = shmget(IPC_PRIVATE, kStagingBytes, IPC_CREAT | 0600);
    if (info.shmid < 0) return false;
    info.shmaddr = static_cast<char*>(shmat(info.shmid, nullptr, 0));
    // Marked for removal now: it goes when this process and the server have both let go.
    shmctl(info.shmid, IPC_RMID, nullptr);
    if (info.shmaddr == reinterpret_cast<char*>(-1)) return false;
    // A client on another machine is refused only when it attaches: the trap tells.
    TrappedError = 0;
    XErrorHandler previous = XSetErrorHandler(TrapErrors);
    const bool attached = XShmAttach(display, &info);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (attached && TrappedError == 0) return true;
    shmdt(info.shmaddr);
    return false;
}

Window GivenWindow(const CommandOptions& options, ::Display* display) {
    if (options.target == Target::GivenWindow) return options.windowId;
    if (options.target != Target::Root) return 0;
    // Lockers and daemons that make a window per monitor name it here.
    if (const char* named = std::getenv("XSCREENSAVER_WINDOW")) {
        char* end = nullptr;
        const unsigned long id = std::strtoul(named, &end, 0);
        if (end != named && *end == '\0' && id != 0) return id;
        std::fprintf(stderr, "XSCREENSAVER_WINDOW is not a window id: %s\n", named);
        return static_cast<Window>(-1);
    }
    return RootWindow(display, DefaultScreen(display));
}

}  // namespace

bool Connect(const CommandOptions& options) {
    Host.options = options;
    Host.display = XOpenDisplay(nullptr);
    if (!Host.display) {
        const char* name = XDisplayName(nullptr);
        if (name && *name)
            std::fprintf(stderr, "cannot open the X display %s\n", name);
        else
            std::fprintf(stderr,
                         "no X display: DISPLAY is not set. lumenweave-x11 draws on an X11 "
                         "display; in a Wayland session it runs through XWayland, which sets "
                         "DISPLAY for the session's programs (install xwayland if it is "
                         "missing)\n");
        return false;
    }
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnIoError);
    Host.screen = DefaultScreen(Host.display);

    Visual* visual = DefaultVisual(Host.display, Host.screen);
    int depth = DefaultDepth(Host.display, Host.screen);
    if (const Window given = GivenWindow(options, Host.display)) {
        XWindowAttributes attributes{};
        TrappedError = 0;
        XErrorHandler previous = XSetErrorHandler(TrapErrors);
        const Status found = given != static_cast<Window>(-1) &&
                             XGetWindowAttributes(Host.display, given, &attributes);
        XSync(Host.display, False);
        XSetErrorHandler(previous);
        if (!found || TrappedError != 0) {
            std::fprintf(stderr, "no window 0x%lx to draw into\n", given);
            return false;
        }
        Host.window.window = given;
        visual = attributes.visual;
        depth = attributes.depth;
        Host.screen = XScreenNumberOfScreen(attributes.screen);
    }
    Host.layout = {depth, visual, OutputSpaceFor(visual, ImageByteOrder(Host.display))};
    if (Host.layout.outputSpace < 0 || BitsPerPixelOfDepth(Host.display, depth) != 32) {
        std::fprintf(stderr, "the window's visual is not a 24- or 32-bit true-colour one\n");
        return false;
    }
    Host.shm = std::getenv("LUMENWEAVE_NO_SHM") == nullptr && AttachStaging(Host.display);
    Host.serverScales = ServerScales();
    Host.deleteWindow = XInternAtom(Host.display, "WM_DELETE_WINDOW", False);
    Host.font =
        XLoadQueryFont(Host.display, "-*-helvetica-medium-r-normal--12-*-*-*-*-*-iso8859-1");
    if (!Host.font) Host.font = XLoadQueryFont(Host.display, "fixed");
    return true;
}

Pixmap UploadPixels(const std::uint32_t* pixels, int width, int height) {
    ::Display* d = Host.display;
    const Pixmap pixmap = XCreatePixmap(d, Host.window.window, width, height, Host.layout.depth);
    const std::size_t rowBytes = std::size_t(width) * 4;
    if (Host.shm && rowBytes <= kStagingBytes) {
        const int rowsPerStrip = static_cast<int>(kStagingBytes / rowBytes);
        for (int top = 0; top < height; top += rowsPerStrip) {
            const int rows = height - top < rowsPerStrip ? height - top : rowsPerStrip;
            std::memcpy(Host.staging.shmaddr, pixels + std::size_t(top) * width, rowBytes * rows);
            XImage* strip = XShmCreateImage(d, Host.layout.visual, Host.layout.depth, ZPixmap,
                                            Host.staging.shmaddr, &Host.staging, width, rows);
            if (!strip) break;
            XShmPutImage(d, pixmap, Host.window.gc, strip, 0, 0, 0, top, width, rows, False);
            // The server reads the segment while it runs the request: the next strip waits.
            XSync(d, False);
            strip->data = nullptr;
            XDestroyImage(strip);
        }
        return pixmap;
    }
    auto* data = const_cast<char*>(reinterpret_cast<const char*>(pixels));
    XImage* image = XCreateImage(d, Host.layout.visual, Host.layout.depth, ZPixmap, 0, data, width,
                                 height, 32, static_cast<int>(rowBytes));
    if (image) {
        XPutImage(d, pixmap, Host.window.gc, image, 0, 0, 0, 0, width, height);
        image->data = nullptr;
        XDestroyImage(image);
    }
    return pixmap;
}

bool ReadPixmap(Pixmap pixmap, int width, int height, std::uint32_t* out) {
    XImage* image = XGetImage(Host.display, pixmap, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image) return false;
    const bool fits = image->bits_per_pixel == 32;
    if (fits)
        for (int y = 0; y < height; ++y)
            std::memcpy(out + std::size_t(y) * width,
                        image->data + std::size_t(y) * image->bytes_per_line,
                        std::size_t(width) * 4);
    XDestroyImage(image);
    return fits;
}

}  // namespace platform::x11
