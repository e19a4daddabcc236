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

namespace platform {

// A window handle carried as an integer, so the core never needs the OS's handle type.
using WindowHandle = std::intptr_t;

// A path in UTF-16, so folders and names with any characters survive the round trip.
struct PathText {
    static constexpr std::size_t kCapacity = 2048;
    char16_t text[kCapacity + 1] = {};
    std::size_t length = 0;

    bool Append(std::u16string_view more) {
        if (more.size() > kCapacity - length) return false;
        for (char16_t c : more) text[length++] = c;
        text[length] = 0;
        return true;
    }
    std::u16string_view View() const { return {text, length}; }
};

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
// The folder that holds the running file (as the system reports it) and the file's
// name without its extension.
bool RunningFileLocation(PathText& folder, PathText& baseName);

// ---- Files (read only: the player never writes beside itself) ----------------------
struct File;
File* OpenFileForReading(const char16_t* path);  // nullptr when missing or unreadable
bool FileLength(File* file, std::uint64_t& length);
// Reads exactly `count` bytes at `offset`; false when fewer are there.
bool ReadFileAt(File* file, std::uint64_t offset, std::uint8_t* buffer, std::size_t count);
void CloseFile(File* file);

// ---- Pictures -----------------------------------------------------------------------
struct Picture;
Picture* DecodeJpeg(const std::uint8_t* data, std::size_t size);  // nullptr when it fails
// A load's frames are decoded through a queue, which may decode them on other threads while
// the loader reads and checks the next records. Each picture lands in the slot given with its
// frame, so the frames keep their order whichever finishes first.
struct DecodeQueue;
DecodeQueue* BeginDecodes(std::int32_t frameCount);  // nullptr when it cannot start
// Takes the frame's bytes. `*slot` must stay in place until FinishDecodes, and is written
// only with a decoded picture. False once a frame queued before has failed: the load is lost.
bool QueueDecode(DecodeQueue* queue, Picture** slot, std::unique_ptr<std::uint8_t[]> data,
                 std::size_t size);
// Waits until every queued frame is decoded or refused, stops whatever decoded them and
// frees the queue; true when every frame decoded. Accepts nullptr (and gives false).
bool FinishDecodes(DecodeQueue* queue);
void ReleasePicture(Picture* picture);
std::int32_t PictureWidthHimetric(const Picture* picture);
std::int32_t PictureHeightHimetric(const Picture* picture);
// The bytes the process can still allocate: the smaller of its free address space and the
// system's free commit.
std::uint64_t MemoryLeftForPictures();
float HimetricToPixelsX(std::int32_t himetric);
float HimetricToPixelsY(std::int32_t himetric);

// ---- Screen -------------------------------------------------------------------------
float ScreenWidthTwips();
float ScreenHeightTwips();
float TwipsPerPixelX();
float TwipsPerPixelY();
void SetScreenPointer(Pointer pointer);

// ---- The display window (frmDisplay) and its controls -------------------------------
void LoadDisplayWindow();  // creates the window hidden; raises frmDisplay_Load
void MaximiseDisplayWindow();
void ShowDisplayWindowModal();  // returns once the window has unloaded
void UnloadDisplayWindow();     // raises frmDisplay_Unload, then destroys the window
WindowHandle DisplayWindowHandle();
void SetDisplayCaption(const char* caption);
void SetDisplayPointer(Pointer pointer);
float DisplayClientWidth();
float DisplayClientHeight();
void PaintPictureOnWindow(const Picture* picture, int x, int y, int width, int height);

// P, the hidden composition buffer.
bool SetBufferSize(int width, int height);
int BufferWidth();
int BufferHeight();
void ClearBuffer();
void PaintPictureOnBuffer(const Picture* picture, int x, int y, int width, int height);
void CopyBufferToWindow(int x, int y, int width, int height);

// lblIcon, the credit line.
float LabelWidth();
float LabelHeight();
void MoveLabel(float left, float top);
void SetLabelVisible(bool visible);
bool LabelVisible();
// Draws the label again inside the given rectangle of the window only: the text is drawn
// transparently and smoothed, so it may only go over pixels that were just put there fresh.
void RepaintLabelWithin(int x, int y, int width, int height);

// tmrDisplay.
void SetTimerInterval(std::uint32_t milliseconds);
void SetTimerEnabled(bool enabled);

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
std::int32_t ShowCursorStep(bool show);  // moves the display count one step; returns it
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
