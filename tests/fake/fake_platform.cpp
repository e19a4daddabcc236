#include "tests/fake/fake_platform.h"

#include <algorithm>

#include "display/display_state.h"
#include "platform/events.h"
#include "settings/frm_config.h"
#include "common/run_state.h"

FakePlatform fake;

void ResetFake() {
    frmDisplay.Table.ReleaseAll();
    fake = FakePlatform{};
    frmDisplay = DisplayState{};
    EditedSettings = SaverSettings{};
    RunMode = RunModeValue::Idle;
}

namespace platform {

// ---- Display window lifecycle
void LoadDisplayWindow() {
    fake.window.loaded = true;
    ++fake.window.loadCount;
    fake.window.runModeAtLoad = RunMode;
    frmDisplay_Load();
    fake.window.captionAtLoad = fake.window.caption;
    fake.window.saverFlagsAtLoad = fake.system.saverFlags;
}
void MaximiseDisplayWindow() { fake.window.maximised = true; }
void ShowDisplayWindowModal() {
    // The first showing brings the first Resize; the modal loop itself is the test's job.
    fake.window.shownModal = true;
    if (fake.window.loaded) frmDisplay_Resize();
}
void UnloadDisplayWindow() {
    if (!fake.window.loaded) return;
    frmDisplay_Unload();
    fake.window.loaded = false;
    ++fake.window.unloadCount;
}
WindowHandle DisplayWindowHandle() { return fake.window.handle; }
void SetDisplayCaption(const char* caption) { fake.window.caption = caption; }
void SetDisplayPointer(Pointer pointer) {
    fake.window.displayPointer = pointer;
    fake.window.displayPointerHistory.push_back(pointer);
}
void SetScreenPointer(Pointer pointer) { fake.window.screenPointer = pointer; }
float DisplayClientWidth() { return fake.window.clientWidth; }
float DisplayClientHeight() { return fake.window.clientHeight; }

// ---- Screen
float ScreenWidthTwips() { return fake.window.screenWidthPixels * fake.window.twipsPerPixel; }
float ScreenHeightTwips() { return fake.window.screenHeightPixels * fake.window.twipsPerPixel; }
float TwipsPerPixelX() { return fake.window.twipsPerPixel; }
float TwipsPerPixelY() { return fake.window.twipsPerPixel; }

// ---- Painting
namespace {

// Calls `each` with the ink count of every label pixel inside the rectangle.
template <typename Each>
void ForLabelPixels(int x, int y, int width, int height, Each each) {
    FakeWindow& w = fake.window;
    const int left = static_cast<int>(w.labelLeft), top = static_cast<int>(w.labelTop);
    const int labelW = static_cast<int>(w.labelWidth), labelH = static_cast<int>(w.labelHeight);
    w.labelInk.resize(static_cast<std::size_t>(labelW) * labelH);
    for (int row = std::max(y, top); row < std::min(y + height, top + labelH); ++row)
        for (int col = std::max(x, left); col < std::min(x + width, left + labelW); ++col)
            each(w.labelInk[static_cast<std::size_t>(row - top) * labelW + (col - left)]);
}

void FreshPixels(int x, int y, int width, int height) {
    ForLabelPixels(x, y, width, height, [](int& ink) { ink = 0; });
}

}  // namespace

void PaintPictureOnWindow(const Picture* picture, int x, int y, int width, int height) {
    const FakePicture* p = AsFake(picture);
    fake.window.paints.push_back({false, p ? p->serial : 0, x, y, width, height});
    FreshPixels(x, y, width, height);
}
bool SetBufferSize(int width, int height) {
    if (width < 0 || height < 0) return false;
    fake.window.bufferWidth = width;
    fake.window.bufferHeight = height;
    return true;
}
int BufferWidth() { return fake.window.bufferWidth; }
int BufferHeight() { return fake.window.bufferHeight; }
void ClearBuffer() { ++fake.window.bufferClears; }
void PaintPictureOnBuffer(const Picture* picture, int x, int y, int width, int height) {
    const FakePicture* p = AsFake(picture);
    fake.window.paints.push_back({true, p ? p->serial : 0, x, y, width, height});
}
void CopyBufferToWindow(int x, int y, int width, int height) {
    fake.window.copies.push_back({x, y, width, height});
    FreshPixels(x, y, width, height);
}

// ---- Label and timer
float LabelWidth() { return fake.window.labelWidth; }
float LabelHeight() { return fake.window.labelHeight; }
void MoveLabel(float left, float top) {
    fake.window.labelLeft = left;
    fake.window.labelTop = top;
}
void SetLabelVisible(bool visible) { fake.window.labelVisible = visible; }
bool LabelVisible() { return fake.window.labelVisible; }
void RepaintLabelWithin(int x, int y, int width, int height) {
    ++fake.window.labelRepaints;
    ForLabelPixels(x, y, width, height, [](int& ink) {
        if (ink > 0) ++fake.window.labelOverdraws;
        ++ink;
        ++fake.window.labelPixelsDrawn;
    });
}
void SetTimerInterval(std::uint32_t milliseconds) { fake.window.timerInterval = milliseconds; }
void SetTimerEnabled(bool enabled) { fake.window.timerEnabled = enabled; }

// ---- Messages and random numbers
void Beep() { ++fake.window.beeps; }
void ShowWarningMessage(const char* text, const char* title) {
    fake.window.pointerAtMessage = fake.window.displayPointer;
    fake.window.messages.push_back(std::string(title) + "|" + text);
}
void FailAndExit(WindowHandle owner, const char* text, int exitCode) {
    fake.system.fatalErrors.push_back(text);
    fake.system.fatalErrorOwners.push_back(owner);
    throw FakeExit{exitCode};
}
void SeedRandomFromClock() { ++fake.window.seeds; }
float NextRandom() {
    if (fake.window.nextRandom < fake.window.randoms.size())
        return fake.window.randoms[fake.window.nextRandom++];
    return 0;
}

}  // namespace platform
