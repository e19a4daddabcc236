/*
 * Holds the single FakePlatform that every fake reads and writes. The display window, screen,
 * painting, label, timer, message and random-number calls record what they are asked into it and
 * answer from values the test set. Window calls drive the display's own handlers: loading runs
 * frmDisplay_Load, a showing of a loaded window runs frmDisplay_Resize, and unloading runs
 * frmDisplay_Unload. Label ink is tracked per pixel: DrawLabel adds ink and painting over the
 * label clears it. ResetFake returns this state and the program's globals to their defaults
 * between tests.
 */
#include "tests/fake/fake_platform.h"

#include <algorithm>

#include "display/display_state.h"
#include "platform/events.h"
#include "settings/frm_config.h"
#include "common/display_pointer.h"
#include "common/run_state.h"

FakePlatform fake;

void ResetFake() {
    // This runs before the fake is replaced, so whatever the table releases is counted against the
    // outgoing state and the fresh state starts at zero.
    frmDisplay.Table.ReleaseAll();
    fake = FakePlatform{};
    frmDisplay = DisplayState{};
    EditedSettings = SaverSettings{};
    RunMode = RunModeValue::Idle;
    DisplayPointer = platform::PointerState{};
}

namespace platform {

// ---- Display window lifecycle
void LoadDisplayWindow() {
    fake.window.loaded = true;
    ++fake.window.loadCount;
    // The run mode is taken before Load, and the caption and saver flags after it, so tests see
    // both what Load was given and what it set.
    fake.window.runModeAtLoad = RunMode;
    frmDisplay_Load();
    fake.window.captionAtLoad = fake.window.caption;
    fake.window.saverFlagsAtLoad = fake.system.saverFlags;
}
void MaximiseDisplayWindow() { fake.window.maximised = true; }
void ShowDisplayWindowModal() {
    // The first showing brings the first Resize; the modal loop itself is the test's job.
    fake.window.shownModal = true;
    // Resize runs only for a loaded window.
    if (fake.window.loaded) frmDisplay_Resize();
}
void UnloadDisplayWindow() {
    // A second unload does nothing, so frmDisplay_Unload runs once for each load.
    if (!fake.window.loaded) return;
    frmDisplay_Unload();
    fake.window.loaded = false;
    ++fake.window.unloadCount;
}
WindowHandle DisplayWindowHandle() { return fake.window.handle; }
void SetDisplayCaption(const char* caption) { fake.window.caption = caption; }
void SetDisplayPointer(PointerState pointer) {
    fake.window.displayPointer = pointer.shape;
    fake.window.displayPointerHistory.push_back(pointer.shape);
}
void ShowDisplayPointer(PointerState pointer) {
    fake.system.pointerShowings.push_back(pointer.shown);
}
void SetScreenPointer(Pointer pointer) { fake.window.screenPointer = pointer; }
float DisplayClientWidth() { return fake.window.clientWidth; }
float DisplayClientHeight() { return fake.window.clientHeight; }
int DisplayDotsPerInch() { return fake.window.windowDpi; }

// ---- Screen
int ScreenWidthPixels() { return fake.window.screenWidthPixels; }
int ScreenHeightPixels() { return fake.window.screenHeightPixels; }
int ScreenDotsPerInch() { return fake.window.screenDpi; }

// ---- Painting
namespace {

// Calls `each` with the ink count of every pixel of the ink box inside the rectangle.
template <typename Each>
void ForLabelPixels(int x, int y, int width, int height, Each each) {
    FakeWindow& w = fake.window;
    const int left = static_cast<int>(w.inkBox.left), top = static_cast<int>(w.inkBox.top);
    const int labelW = static_cast<int>(w.inkBox.width);
    const int labelH = static_cast<int>(w.inkBox.height);
    // Only the overlap of the rectangle and the ink box is visited. With the box at (10, 20) sized
    // 5 x 3 and a rectangle at (12, 0) sized 100 x 21, that overlap is row 20, columns 12 to 14,
    // at indices 2 to 4. When nothing overlaps, or the box is empty, nothing is visited.
    for (int row = std::max(y, top); row < std::min(y + height, top + labelH); ++row)
        for (int col = std::max(x, left); col < std::min(x + width, left + labelW); ++col)
            each(w.labelInk[static_cast<std::size_t>(row - top) * labelW + (col - left)]);
}

void FreshPixels(int x, int y, int width, int height) {
    // New paint over the label wipes its ink, so the next DrawLabel there does not count as an
    // overdraw.
    ForLabelPixels(x, y, width, height, [](int& ink) { ink = 0; });
}

}  // namespace

void PaintPictureOnWindow(const Picture* picture, int x, int y, int width, int height) {
    const FakePicture* p = AsFake(picture);
    // A null picture records serial 0, and the leading false sets window paints apart from buffer
    // paints, which pass true.
    fake.window.paints.push_back({false, p ? p->serial : 0, x, y, width, height});
    FreshPixels(x, y, width, height);
}
// Any size that is not negative succeeds, zero included.
bool SetBufferSize(int width, int height) { return width >= 0 && height >= 0; }
void ClearBuffer(int, int) { ++fake.window.bufferClears; }
void PaintPictureOnBuffer(const Picture* picture, int x, int y, int width, int height) {
    const FakePicture* p = AsFake(picture);
    // Buffer paints leave the ink alone, since ink is cleared only when CopyBufferToWindow puts
    // the buffer on the window.
    fake.window.paints.push_back({true, p ? p->serial : 0, x, y, width, height});
}
void BlendPictureOnBuffer(const Picture* picture, int x, int y, int width, int height,
                          std::uint8_t alpha) {
    const FakePicture* p = AsFake(picture);
    fake.window.paints.push_back({true, p ? p->serial : 0, x, y, width, height, alpha});
}
void DarkenBuffer(int x, int y, int width, int height, std::uint8_t alpha) {
    fake.window.darkens.push_back({true, 0, x, y, width, height, alpha});
}
std::uint32_t MillisecondsNow() { return fake.window.nowMs; }
int DisplayRefreshRate() { return fake.window.refreshRate; }
void StartSmoothTimer(std::uint32_t milliseconds) { fake.window.smoothTimerMs = milliseconds; }
void StopSmoothTimer() { fake.window.smoothTimerMs = 0; }
void ApplyShowChoiceOverrides(ShowChoices& choices) {
    // When the override is set, the test's choices replace all of the caller's.
    if (fake.window.overrideShow) choices = fake.window.showOverride;
}
void CopyBufferToWindow(int x, int y, int width, int height) {
    fake.window.copies.push_back({x, y, width, height});
    FreshPixels(x, y, width, height);
}

// ---- Label and timer
void ShowLabel(LabelBox box) { fake.window.labelShows.push_back(box); }
void DrawLabel(LabelBox box, int x, int y, int width, int height) {
    FakeWindow& w = fake.window;
    ++w.labelRepaints;
    // A box in another place or of another size starts a new grid of width times height zeros,
    // while the same box keeps its ink.
    if (box.left != w.inkBox.left || box.top != w.inkBox.top || box.width != w.inkBox.width ||
        box.height != w.inkBox.height) {
        w.inkBox = box;
        w.labelInk.assign(
            static_cast<std::size_t>(box.width) * static_cast<std::size_t>(box.height), 0);
    }
    ForLabelPixels(x, y, width, height, [](int& ink) {
        // Ink already on a pixel means it was drawn again with no paint in between. Every pixel
        // drawn, overdrawn or not, counts in labelPixelsDrawn.
        if (ink > 0) ++fake.window.labelOverdraws;
        ++ink;
        ++fake.window.labelPixelsDrawn;
    });
}
void StartTimer(std::uint32_t milliseconds) { fake.window.runningTimerMs = milliseconds; }
void StopTimer() { fake.window.runningTimerMs = 0; }

// ---- Messages and random numbers
void Beep() { ++fake.window.beeps; }
void ShowWarningMessage(const char* text, const char* title) {
    // Keeps the display pointer that was set when the message appeared.
    fake.window.pointerAtMessage = fake.window.displayPointer;
    fake.window.messages.push_back(std::string(title) + "|" + text);
}
void FailAndExit(WindowHandle owner, const char* text, int exitCode) {
    fake.system.fatalErrors.push_back(text);
    fake.system.fatalErrorOwners.push_back(owner);
    // Throws instead of ending the process, so the test catches FakeExit and nothing after the
    // call runs.
    throw FakeExit{exitCode};
}
// Seeding is only counted, and NextRandom's values do not depend on it.
void SeedRandomFromClock() { ++fake.window.seeds; }
float NextRandom() {
    // Returns the test's values in order, then 0 once they run out.
    if (fake.window.nextRandom < fake.window.randoms.size())
        return fake.window.randoms[fake.window.nextRandom++];
    return 0;
}

}  // namespace platform
