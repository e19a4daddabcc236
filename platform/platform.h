// The services the portable core takes from the operating system.
//
// The core (startup/, settings/, payload/, display/) includes no OS header and reaches the
// outside world only through these functions. Each back end defines all of them: the
// player links platform/win32, the unit tests link tests/fake. Nothing here throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "common/show_choices.h"

namespace platform {

// A window handle carried as an integer, so the core never needs the OS's handle type.
using WindowHandle = std::intptr_t;

// A short 8-bit text with a fixed capacity (settings values, captions).
struct SmallText {
    static constexpr std::size_t kCapacity = 255;
    char text[kCapacity + 1] = {};
    std::size_t length = 0;

    void Assign(std::string_view from) {
        length = from.size() < kCapacity ? from.size() : kCapacity;
        for (std::size_t i = 0; i < length; ++i) text[i] = from[i];
        text[length] = 0;
    }
    std::string_view View() const { return {text, length}; }
};

enum class Pointer { Default, Hourglass, Custom };

// ---- Process ------------------------------------------------------------------------
// The arguments of the command line only, without the program's path.
std::string_view CommandLineText();

// ---- The player's own file (read only: the player never writes beside itself) -------
struct File;
// The saver the player plays: on Windows the running file, named as a saver; on X11 the saver
// the command line gave; in a page, the page's saver. nullptr when missing or unreadable.
File* OpenPlayerFile();
bool FileLength(File* file, std::uint64_t& length);
// Reads exactly `count` bytes at `offset`; false when fewer are there.
bool ReadFileAt(File* file, std::uint64_t offset, std::uint8_t* buffer, std::size_t count);
void CloseFile(File* file);

// ---- Pictures -----------------------------------------------------------------------
struct Picture;
// One picture outside a load (the settings dialog's banner); nullptr when it fails.
Picture* DecodeJpeg(const std::uint8_t* data, std::size_t size);
// A load's frames are decoded through a queue, which may decode them on other threads while
// the loader reads and checks the next records. Each picture lands in the slot given with its
// frame, so the frames keep their order whichever finishes first.
struct DecodeQueue;
DecodeQueue* BeginDecodes(std::int32_t frameCount);  // nullptr when it cannot start
// Takes the frame's bytes, read at `offset` of the player's file (a back end whose system
// holds the file itself, as the page does, knows the frame by it). `*slot` must stay in place
// until FinishDecodes, and is written only with a decoded picture. False once a frame queued
// before has failed: the load is lost.
bool QueueDecode(DecodeQueue* queue, Picture** slot, std::uint64_t offset,
                 std::unique_ptr<std::uint8_t[]> data, std::size_t size);
// Waits until every queued frame is decoded or refused, stops whatever decoded them and
// frees the queue; true when every frame decoded. Accepts nullptr (and gives false).
bool FinishDecodes(DecodeQueue* queue);
void ReleasePicture(Picture* picture);
// The picture's own size in pixels.
int PictureWidth(const Picture* picture);
int PictureHeight(const Picture* picture);
// The bytes the process can still allocate: the smaller of its free address space and the
// system's free commit.
std::uint64_t MemoryLeftForPictures();

// ---- Screen -------------------------------------------------------------------------
// The screen the layout measures frames against, in pixels, and its dots per inch (above 0,
// and the same along both axes on every system the player runs on).
int ScreenWidthPixels();
int ScreenHeightPixels();
int ScreenDotsPerInch();
void SetScreenPointer(Pointer pointer);

// ---- The display window (frmDisplay) and its controls -------------------------------
void LoadDisplayWindow();  // creates the window hidden; raises frmDisplay_Load
void MaximiseDisplayWindow();
void ShowDisplayWindowModal();  // returns once the window has unloaded
void UnloadDisplayWindow();     // raises frmDisplay_Unload, then destroys the window
WindowHandle DisplayWindowHandle();
void SetDisplayCaption(const char* caption);
float DisplayClientWidth();
float DisplayClientHeight();
// The window's own dots per inch, which the credit line is sized at: its monitor's, where the
// system scales each monitor.
int DisplayDotsPerInch();
void PaintPictureOnWindow(const Picture* picture, int x, int y, int width, int height);

// The pointer over the display window as the core holds it (common/display_pointer.h). Each
// call carries all of it, so a back end that shows a hidden pointer as a blank shape keeps
// nothing of its own.
struct PointerState {
    Pointer shape = Pointer::Default;
    bool shown = true;
};
void SetDisplayPointer(PointerState pointer);  // its shape changed
// It was shown or hidden. Windows counts these requests: each moves the count at least one
// step, then on until it is on the side asked for.
void ShowDisplayPointer(PointerState pointer);

// P, the hidden composition buffer, at the size the core gives (display/display_surface.h).
bool SetBufferSize(int width, int height);
void ClearBuffer(int width, int height);
void PaintPictureOnBuffer(const Picture* picture, int x, int y, int width, int height);
void CopyBufferToWindow(int x, int y, int width, int height);

// lblIcon, the credit line, in the box the core places it in.
struct LabelBox {
    float left = 0, top = 0, width = 0, height = 0;
};
// It shows from now on: drawn in its box at once, or, on a system that draws a window again
// whole (Windows), the window is drawn again and its Paint draws the label.
void ShowLabel(LabelBox box);
// Draws the label's text in its box, only where the box meets the rectangle given. The text
// is drawn transparently and smoothed, so it may only go over pixels that were just put there
// fresh.
void DrawLabel(LabelBox box, int x, int y, int width, int height);

// tmrDisplay: ticks every `milliseconds` (above 0) until stopped.
void StartTimer(std::uint32_t milliseconds);
void StopTimer();

// ---- The author's show: blends, a clock and the smooth timer ---------------------------
// Draws the picture scaled into the rectangle on P over what P holds, at opacity alpha / 255.
// The rectangle may reach past P's edges; what falls outside is cut.
void BlendPictureOnBuffer(const Picture* picture, int x, int y, int width, int height,
                          std::uint8_t alpha);
// Darkens a rectangle of P towards black: each pixel keeps (255 - alpha) / 255 of itself.
void DarkenBuffer(int x, int y, int width, int height, std::uint8_t alpha);
// Milliseconds from a fixed point, counting steadily up (wrapping after 49 days).
std::uint32_t MillisecondsNow();
// How many pictures a second the display shows; 0 when the system does not say.
int DisplayRefreshRate();
// tmrSmooth: calls tmrSmooth_Timer every `milliseconds` until stopped. It draws fades and pans
// between tmrDisplay's ticks, which alone decide when a frame's stay ends.
void StartSmoothTimer(std::uint32_t milliseconds);
void StopSmoothTimer();
// Where the program's own command line fixes some of the show's choices (the X11 player's
// options), it sets them in `choices`, over what the saver asked for; other back ends leave
// them as they are.
void ApplyShowChoiceOverrides(ShowChoices& choices);

// ---- Messages, random numbers ---------------------------------------------------------
void Beep();
void ShowWarningMessage(const char* text, const char* title);  // one OK button; waits
// Reports an error the program cannot go on from, in a message modal to `owner` (0 for
// none), then ends the process with `exitCode`.
[[noreturn]] void FailAndExit(WindowHandle owner, const char* text, int exitCode);
void SeedRandomFromClock();
float NextRandom();  // uniform in [0, 1)

// ---- Start-up services ----------------------------------------------------------------
// True when a full-screen show of this player (the display window's class and `title`)
// is already on screen.
bool FindRunningShow(const char* title);
bool IsWindow(WindowHandle window);
// Makes `window` a child window inside `host`; false when the system refuses either step.
bool MakeChildWindowOf(WindowHandle window, WindowHandle host);
WindowHandle ForegroundWindow();
// Runs the system's screen-saver password change; false when the service is missing.
bool ChangeScreenSaverPassword(const char* provider, WindowHandle owner);

// ---- Exit guard services --------------------------------------------------------------
void SetScreenSaverRunningFlag(std::int32_t flag);
// Reads the first four bytes of a value under HKEY_CURRENT_USER, whatever its type.
struct RegistryValue4 {
    bool valueRead = false;
    std::uint8_t bytes[4] = {};
};
RegistryValue4 ReadUserRegistryValue4(const char* subKey, const char* valueName);
// Shows the system's password dialog. False when the check cannot be loaded; otherwise
// `answer` holds the check's result.
bool VerifyScreenSaverPassword(WindowHandle parent, std::int32_t& answer);

// ---- Per-user settings ------------------------------------------------------------------
// The stored text, or `defaultText` when the key or value is absent. False when the
// store exists but cannot be read.
bool GetSetting(const char* application, const char* section, const char* key,
                const char* defaultText, SmallText& value);
bool SaveSetting(const char* application, const char* section, const char* key, const char* text);

// ---- The settings dialog (frmConfig) ------------------------------------------------------
enum class CheckBox { Moving, Stretch, Reverse };
void ShowConfigDialogModal();  // raises frmConfig_Load before the dialog shows
void UnloadConfigDialog();
WindowHandle ConfigWindowHandle();
void SetCheckBoxValue(CheckBox box, int value);  // raises the box's Click when it changes
int CheckBoxValue(CheckBox box);
void SetSpeedScrollValue(int value);  // raises scrSpeed_Change when it changes
int SpeedScrollValue();
bool LoadBannerHandCursor();  // cursor resource 110 as the banner's icon
void SetBannerPointer(Pointer pointer);
void ShellOpen(WindowHandle owner, const char* address);

}  // namespace platform
