// The X11 back end's one record: the connection, the window it draws into and everything
// drawn there, the saver and options the command line gave, and the stop a signal asks for.
// The display window's part is made fresh by one assignment each time the window loads.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "common/random_sequence.h"
#include "common/show_choices.h"
#include "platform/x11/command_options.h"

namespace platform::x11 {

// How decoded pixels are laid out for this server: 32 bits a pixel, and libjpeg's output
// colour space whose bytes land on the visual's red, green and blue masks.
struct PixelLayout {
    int depth = 0;
    Visual* visual = nullptr;
    int outputSpace = -1;  // JCS_EXT_*, -1 when the visual is not one the back end draws on
};

struct DrawingWindow {
    bool loaded = false;
    bool unloading = false;
    bool shown = false;
    Window window = 0;
    bool owned = false;  // made by this program, so it takes input and may be destroyed
    int width = 0, height = 0;
    int screenWidth = 0, screenHeight = 0;  // what the layout measures frames against
    GC gc = nullptr;
    Pixmap buffer = 0;             // P
    XID bufferPicture = 0;         // P as the Render extension draws on it, made with P
    int pixmapW = 0, pixmapH = 0;  // the size P's pixmap was made at
    std::uint32_t timerMs = 0;     // the event loop's timer: its interval, 0 while stopped
    std::uint32_t smoothMs = 0;    // tmrSmooth's interval, 0 while stopped
    Cursor blankCursor = 0;        // a hidden pointer's shape
};

struct X11Host {
    ::Display* display = nullptr;
    int screen = 0;
    CommandOptions options;
    PixelLayout layout;
    bool shm = false;           // MIT-SHM usable: the server shares memory with this client
    bool serverScales = false;  // Render usable: a picture drawn larger stays at its own size
    XShmSegmentInfo staging{};  // the segment pictures go to the server through
    XFontStruct* font = nullptr;
    Atom deleteWindow = 0;
    DrawingWindow window;
    RandomSequence random;
    bool failed = false;           // a message said the saver cannot be played
    std::string decodeFailure;     // which frame did not decode, and why
    std::uint64_t memoryLeft = 0;  // what the loader was told it could decode into
    bool keepCompressed = false;   // the frames pass the budget: kept as JPEG, decoded ahead
    int wakePipe[2] = {-1, -1};
    // The show the core laid out, as its choices came through ApplyShowChoiceOverrides: the
    // author's show keeps each picture at one size and has the server scale it smoothly.
    std::atomic<bool> authorShow{false};
    OrderChoice order = OrderChoice::Viewer;
    // Copies of P to the window, and when the first was made: bench/author_show_x11.sh reads
    // them (LUMENWEAVE_COUNT_DRAWINGS) to count the drawings a second of fades and pans.
    std::uint32_t drawings = 0;
    std::uint32_t firstDrawingMs = 0;
};

extern X11Host Host;

// Set from the signal handler: the daemon asked the program to end.
extern volatile std::sig_atomic_t StopRequested;

// Opens the display and reads what drawing needs; false with a reason on stderr.
bool Connect(const CommandOptions& options);
// Runs the show's window until it unloads, a signal stops it or its window goes.
void RunEventLoop();
// What the loop hands to the display window: its new size, and a part of it shown again.
void WindowResized(int width, int height);
void WindowExposed();
// A saver that cannot be played, under a daemon: the reason on the window until the end.
void ShowReasonUntilEnded(const std::vector<std::string>& paragraphs);
// Gives a window this program draws on but does not own its own background back.
void ClearGivenWindow();
// Uploads pixels to a pixmap of the drawing window's depth.
Pixmap UploadPixels(const std::uint32_t* pixels, int width, int height);
// The server can scale a pixmap as it copies it; and the copy, nearest pixel.
bool ServerScales();
void CopyScaled(Pixmap source, int sourceW, int sourceH, Drawable target, int x, int y, int width,
                int height);
// Reads a pixmap's pixels back (to scale a picture drawn at a second size).
bool ReadPixmap(Pixmap pixmap, int width, int height, std::uint32_t* out);
// P as Render draws on it, made when P is; and let go of with P.
void MakeBufferPicture();
void FreeBufferPicture();

}  // namespace platform::x11
