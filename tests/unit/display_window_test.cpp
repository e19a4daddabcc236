/*
 * Tests the display window's load, unload and input handlers through the fake system. Loading
 * turns Speed into the timer interval and sets the caption, and only full screen reports the saver
 * flag −1. Unloading stops the timer, releases the pictures, asks once to show the pointer and
 * reports flag 0. A key press, a click or a mouse move of more than five pixels from a reference
 * point ends a full-screen show, after the password dialog when the registry asks for one. The
 * preview ignores input.
 */
#include <gtest/gtest.h>

#include <string>

#include "display/display_state.h"
#include "platform/events.h"
#include "common/display_pointer.h"
#include "common/run_state.h"
#include "tests/unit/display_fixture.h"

namespace {

// Loads the window the way start-up does, in `mode`, with the stored Speed given.
void LoadWindow(RunModeValue mode, const char* speed = "75") {
    // The fake is reset before RunMode and Speed are set, so each call starts from a clean fake.
    ResetFake();
    RunMode = mode;
    fake.system.settings["Options\\Speed"] = speed;
    platform::LoadDisplayWindow();
}

// A full-screen show after its layout: cursor hidden, one frame loaded.
void RunningShow() {
    LoadWindow(RunModeValue::Saver);
    InstallFrames(1, 187, 199);
    frmDisplay_Resize();
}

// A registry value of 1 turns the password check on; answer 0 refuses and 1 accepts.
void RequirePassword(std::int32_t answer) {
    fake.system.registry["Control Panel\\desktop"]["ScreenSaveUsePassword"] = {1, 0, 0, 0};
    fake.system.passwordAnswer = answer;
}

// Ended means unloaded exactly once.
bool ShowEnded() { return !fake.window.loaded && fake.window.unloadCount == 1; }

// The interval is 5000 / Speed, with halves going to even: 5000 / 75 ≈ 66.7 gives 67, 5000 / 80 =
// 62.5 gives 62 and 5000 / 16 = 312.5 gives 312. Loading does not start the timer.
TEST(DisplayWindow, LoadSetsTheTimerIntervalFromSpeed) {
    struct {
        const char* speed;
        std::uint32_t interval;
    } cases[] = {{"75", 67}, {"150", 33}, {"1", 5000}, {"80", 62}, {"16", 312}};
    for (auto c : cases) {
        LoadWindow(RunModeValue::Saver, c.speed);
        EXPECT_EQ(frmDisplay.Surface.TimerInterval, c.interval) << "Speed " << c.speed;
        EXPECT_FALSE(frmDisplay.Surface.TimerEnabled);
        EXPECT_EQ(fake.window.runningTimerMs, 0u);
    }
}

TEST(DisplayWindow, LoadAnnouncesTheFullScreenShowOnly) {
    LoadWindow(RunModeValue::Saver);
    EXPECT_EQ(fake.window.caption, "Lumenweave ScreenSaver");
    EXPECT_EQ(fake.system.saverFlags, std::vector<std::int32_t>{-1});
    // The random generator is seeded once, in either mode.
    EXPECT_EQ(fake.window.seeds, 1);
    EXPECT_EQ(frmDisplay.Settings.Speed, 75);

    LoadWindow(RunModeValue::Preview);
    EXPECT_EQ(fake.window.caption, "Preview");
    EXPECT_TRUE(fake.system.saverFlags.empty());
    EXPECT_EQ(fake.window.seeds, 1);
}

// Values left over from before are cleared by the load.
TEST(DisplayWindow, LoadStartsFromAFreshState) {
    ResetFake();
    frmDisplay.Geometry.HoldCount = 9;
    frmDisplay.LastMouseX = 12;
    RunMode = RunModeValue::Saver;
    platform::LoadDisplayWindow();
    EXPECT_EQ(frmDisplay.Geometry.HoldCount, 0);
    EXPECT_EQ(frmDisplay.LastMouseX, 0);
}

TEST(DisplayWindow, UnloadCleansUpInEveryMode) {
    for (RunModeValue mode : {RunModeValue::Saver, RunModeValue::Preview}) {
        LoadWindow(mode);
        InstallFrames(3, 187, 199);
        frmDisplay_Resize();
        ASSERT_EQ(fake.pictures.live, 3);
        ASSERT_EQ(fake.window.runningTimerMs, 67u);
        // Cleared, so that only the unload's pointer requests are counted.
        fake.system.pointerShowings.clear();
        platform::UnloadDisplayWindow();
        EXPECT_FALSE(frmDisplay.Surface.TimerEnabled);
        EXPECT_EQ(fake.window.runningTimerMs, 0u);
        EXPECT_EQ(fake.pictures.live, 0);
        EXPECT_TRUE(DisplayPointer.shown);
        EXPECT_EQ(fake.system.pointerShowings, std::vector<bool>{true});
        EXPECT_EQ(fake.system.saverFlags.back(), 0);
    }
}

TEST(DisplayWindow, UnloadWithoutFramesStillRestoresTheSystem) {
    LoadWindow(RunModeValue::Preview);
    platform::UnloadDisplayWindow();
    EXPECT_EQ(fake.pictures.live, 0);
    // Already shown, and still asked: the system may count the requests.
    EXPECT_EQ(fake.system.pointerShowings, std::vector<bool>{true});
    EXPECT_EQ(fake.system.saverFlags, std::vector<std::int32_t>{0});
}

// In the preview none of these handlers unloads the window or asks for a password.
TEST(DisplayWindow, KeyAndClicksEndTheFullScreenShowOnly) {
    void (*const handlers[])() = {frmDisplay_KeyDown, frmDisplay_Click, frmDisplay_DblClick};
    for (auto handler : handlers) {
        RunningShow();
        handler();
        EXPECT_TRUE(ShowEnded());
        EXPECT_TRUE(DisplayPointer.shown);

        LoadWindow(RunModeValue::Preview);
        handler();
        EXPECT_TRUE(fake.window.loaded);
        EXPECT_TRUE(fake.system.pointerShowings.empty());  // the guard was not asked
    }
}

TEST(DisplayWindow, RefusedPasswordKeepsTheShow) {
    RunningShow();
    RequirePassword(0);
    frmDisplay_DblClick();
    // The dialog is opened for the window's handle.
    EXPECT_EQ(fake.system.passwordDialogs, std::vector<platform::WindowHandle>{fake.window.handle});
    EXPECT_TRUE(fake.window.loaded);
    EXPECT_EQ(RunMode, RunModeValue::Saver);

    // A refusal keeps RunMode at Saver, so the next input asks again.
    fake.system.passwordAnswer = 1;  // the next input asks again
    frmDisplay_KeyDown();
    EXPECT_EQ(fake.system.passwordDialogs.size(), 2u);
    EXPECT_TRUE(ShowEnded());
}

// Distance is checked per axis: 5 keeps the show, while 6 or 5.5 ends it.
TEST(DisplayWindow, MouseMovesOfMoreThanFivePixelsEndTheShow) {
    struct {
        float x, y;
        bool ends;
    } cases[] = {
        {105, 100, false}, {95, 105, false}, {105, 95, false},
        {106, 100, true},  {100, 94, true},  {105.5f, 100, true},
    };
    for (auto c : cases) {
        RunningShow();
        frmDisplay_MouseMove(100, 100);  // the reference point
        frmDisplay_MouseMove(c.x, c.y);
        EXPECT_EQ(ShowEnded(), c.ends) << c.x << "," << c.y;
    }
}

TEST(DisplayWindow, SmallMovementsAddUp) {
    RunningShow();
    frmDisplay_MouseMove(100, 100);
    frmDisplay_MouseMove(102, 100);
    frmDisplay_MouseMove(104, 100);
    EXPECT_TRUE(fake.window.loaded);
    // The reference stays at 100 while moves stay within 5, so 106 is 6 away.
    EXPECT_EQ(frmDisplay.LastMouseX, 100);
    frmDisplay_MouseMove(106, 100);
    EXPECT_TRUE(ShowEnded());
}

TEST(DisplayWindow, FirstMovementOnlySetsTheReferencePoint) {
    RunningShow();
    // The first move only records where the pointer is.
    frmDisplay_MouseMove(500, 400);
    EXPECT_TRUE(fake.window.loaded);
    frmDisplay_MouseMove(503, 400);
    EXPECT_TRUE(fake.window.loaded);
    frmDisplay_MouseMove(506, 400);
    EXPECT_TRUE(ShowEnded());
}

TEST(DisplayWindow, RefusedMovementMovesTheReferenceToWhereItAsked) {
    RunningShow();
    RequirePassword(0);
    frmDisplay_MouseMove(100, 100);
    // Input that arrives while the password dialog is open: no second verification, and
    // the pointer is followed meanwhile.
    float seenDuringDialog = 0;
    // Runs while the dialog is open.
    fake.system.duringPasswordDialog = [&] {
        frmDisplay_MouseMove(300, 300);
        seenDuringDialog = frmDisplay.LastMouseX;
        frmDisplay_Click();
        frmDisplay_KeyDown();
        frmDisplay_MouseMove(400, 400);
    };
    frmDisplay_MouseMove(110, 100);
    EXPECT_EQ(fake.system.passwordDialogs.size(), 1u);
    EXPECT_EQ(seenDuringDialog, 300);
    EXPECT_TRUE(fake.window.loaded);
    // After a refusal the reference becomes the move that asked, (110, 100), not the 400 seen
    // during the dialog.
    EXPECT_EQ(frmDisplay.LastMouseX, 110);
    EXPECT_EQ(frmDisplay.LastMouseY, 100);

    fake.system.duringPasswordDialog = nullptr;
    frmDisplay_MouseMove(114, 100);  // 4 from the new reference
    EXPECT_EQ(fake.system.passwordDialogs.size(), 1u);
    frmDisplay_MouseMove(116, 100);
    EXPECT_EQ(fake.system.passwordDialogs.size(), 2u);
}

TEST(DisplayWindow, PreviewIgnoresMovement) {
    LoadWindow(RunModeValue::Preview);
    frmDisplay_MouseMove(100, 100);
    frmDisplay_MouseMove(900, 700);
    EXPECT_TRUE(fake.window.loaded);
    EXPECT_TRUE(fake.system.pointerShowings.empty());
    // Even in the preview, the first move records the reference.
    EXPECT_EQ(frmDisplay.LastMouseX, 100);  // only the first move sets the reference
}

}  // namespace
