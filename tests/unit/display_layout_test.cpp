/*
 * Checks frmDisplay_Resize, the layout step, through the fake window. The layout measures frame 1
 * against the client, may stretch and fit it, then centres it or places it by two random draws. It
 * picks the step from Speed, places the credit line and cursor, draws frame 1 at once and leaves
 * the timer running. Each test opens the window with OpenWindow and installs frames with
 * InstallFrames or a FakeSaver. It then calls frmDisplay_Resize and reads frmDisplay.Geometry,
 * frmDisplay.Surface and the fake's recorded paints and copies. Halves in the expected values go
 * to the even neighbour.
 */
#include <gtest/gtest.h>

#include "display/display_state.h"
#include "platform/events.h"
#include "common/display_pointer.h"
#include "tests/unit/display_fixture.h"

namespace {

// One row of the sizing table: the client size as the fake window reports it (floats), the
// installed frame size, whether stretching is on, and the expected frame size and start.
struct SizeCase {
    const char* name;
    RunModeValue mode;
    float clientW, clientH;
    int frameW, frameH;
    bool stretch;
    std::int32_t wantW, wantH;
    std::int16_t wantX, wantY;  // centred start
};

// Full screen is 1024 x 768 at 15 twips per pixel; previews measure against that screen.
const SizeCase kSizes[] = {
    {"reference", RunModeValue::Saver, 1024, 768, 187, 199, false, 187, 199, 418, 284},
    {"reference stretched", RunModeValue::Saver, 1024, 768, 187, 199, true, 722, 768, 151, 0},
    {"wide, stretched then fitted", RunModeValue::Saver, 1024, 768, 400, 100, true, 1024, 256, 0,
     256},
    {"as high as the client", RunModeValue::Saver, 1024, 768, 500, 768, true, 500, 768, 262, 0},
    {"too wide and too high", RunModeValue::Saver, 1024, 768, 1200, 900, true, 1024, 768, 0, 0},
    {"wider, odd room -3", RunModeValue::Saver, 1024, 768, 1027, 771, false, 1027, 771, -2, -2},
    {"odd room 7", RunModeValue::Saver, 1024, 768, 1017, 761, false, 1017, 761, 4, 4},
    {"preview", RunModeValue::Preview, 152, 112, 187, 199, false, 28, 29, 62, 42},
    {"preview stretched", RunModeValue::Preview, 152, 112, 187, 199, true, 108, 112, 22, 0},
    // Measured to 0 x 0 in a tiny preview: stretching would divide by zero, the size stays.
    {"zero size stretched", RunModeValue::Preview, 10, 10, 2, 2, true, 0, 0, 5, 5},
};

// Worked rows: reference gives (1024 − 187) / 2 = 418.5, which goes to 418, and (768 − 199) / 2 =
// 284.5, which goes to 284. Stretched gives 187 × 768 / 199 ≈ 721.7, so 722, centred at (1024 −
// 722) / 2 = 151. The preview scales 187 by 152 / 1024 to about 27.8, so 28, and (112 − 29) / 2 =
// 41.5 goes to 42. The wider frame gives (1024 − 1027) / 2 = −1.5, which goes to −2.
TEST(DisplayLayout, SizesFrameOneAndCentresIt) {
    for (const SizeCase& c : kSizes) {
        // The stretch flag picks between the fixture's two still settings.
        SaverSettings settings = c.stretch ? kStillStretched : kStill;
        OpenWindow(c.mode, settings);
        fake.window.clientWidth = c.clientW;
        fake.window.clientHeight = c.clientH;
        // Two frames, so the test can see the index pass frame 1 after the layout's own draw.
        InstallFrames(2, c.frameW, c.frameH);
        frmDisplay_Resize();
        const DisplayGeometry& g = frmDisplay.Geometry;
        EXPECT_EQ(g.ClientW, static_cast<std::int32_t>(c.clientW)) << c.name;
        EXPECT_EQ(g.FrameW, c.wantW) << c.name;
        EXPECT_EQ(g.FrameH, c.wantH) << c.name;
        EXPECT_EQ(g.PosX, c.wantX) << c.name;
        EXPECT_EQ(g.PosY, c.wantY) << c.name;
        // In a still show the previous position equals the current one, because the frame does not
        // move.
        EXPECT_EQ(g.PrevX, c.wantX) << c.name;
        EXPECT_EQ(g.PrevY, c.wantY) << c.name;
        EXPECT_TRUE(frmDisplay.Surface.TimerEnabled) << c.name;
        // Frame 1 is on screen at once, where the layout put it; the next tick shows frame 2.
        ASSERT_EQ(fake.window.paints.size(), 1u) << c.name;
        // Serial 1 is the first decoded picture, frame 1; its x and width show the paint used the
        // computed layout.
        EXPECT_EQ(fake.window.paints[0].serial, 1) << c.name;
        EXPECT_EQ(fake.window.paints[0].x, c.wantX) << c.name;
        EXPECT_EQ(fake.window.paints[0].width, c.wantW) << c.name;
        // The layout's own draw already advanced the index.
        EXPECT_EQ(g.CurrentFrame, 2) << c.name;
    }
}

// The start is (client − frame) × draw, with the first draw for X and the second for Y. For
// example, 569 × 0.25 = 142.25 gives 142, and (1024 − 1100) × 0.5 gives −38.
TEST(DisplayLayout, MovingStartsAtTwoRandomDraws) {
    struct {
        int frameW;
        float r1, r2;
        std::int16_t wantX, wantY;
    } cases[] = {
        {187, 0.5f, 0.25f, 418, 142},  // 837 x 0.5 = 418.5 goes to the even 418
        {187, 0.999f, 0.0f, 836, 0},
        {1100, 0.5f, 0.5f, -38, 284},  // wider than the client: between -76 and 0
    };
    for (auto c : cases) {
        OpenWindow(RunModeValue::Saver, kMoving);
        // The fake hands out these values in order.
        fake.window.randoms = {c.r1, c.r2};
        InstallFrames(1, c.frameW, 199);
        frmDisplay_Resize();
        // Exactly two draws are consumed, one per axis.
        EXPECT_EQ(fake.window.nextRandom, 2u);
        // The layout's own first tick drew the frame there and moved it on.
        EXPECT_EQ(frmDisplay.Geometry.PrevX, c.wantX) << c.frameW << " " << c.r1;
        EXPECT_EQ(frmDisplay.Geometry.PrevY, c.wantY) << c.frameW << " " << c.r2;
        ASSERT_EQ(fake.window.copies.size(), 1u);
        // The copied block begins one pixel up and left of the frame, because the block carries a
        // one-pixel border.
        EXPECT_EQ(fake.window.copies[0].x, c.wantX - 1);
        EXPECT_EQ(fake.window.copies[0].y, c.wantY - 1);
    }
}

// Outside the preview, Speed 1 to 20 gives step 1, 21 to 100 gives 2, and 101 and above gives 3.
// The preview always uses 1. Both axes get the same step.
TEST(DisplayLayout, StepFollowsSpeedOutsideThePreview) {
    struct {
        RunModeValue mode;
        std::int16_t speed;
        std::int16_t step;
    } cases[] = {
        {RunModeValue::Saver, 1, 1},     {RunModeValue::Saver, 20, 1},
        {RunModeValue::Saver, 21, 2},    {RunModeValue::Saver, 100, 2},
        {RunModeValue::Saver, 101, 3},   {RunModeValue::Saver, 150, 3},
        {RunModeValue::Preview, 150, 1}, {RunModeValue::Preview, 50, 1},
    };
    for (auto c : cases) {
        OpenWindow(c.mode, SaverSettings{-1, 0, 0, c.speed});
        InstallFrames(1, 187, 199);
        frmDisplay_Resize();
        EXPECT_EQ(frmDisplay.Geometry.StepX, c.step) << "Speed " << c.speed;
        EXPECT_EQ(frmDisplay.Geometry.StepY, c.step) << "Speed " << c.speed;
    }
}

// hideCredit 0 shows the label in full screen, and any other value (1 or −2) hides it. The preview
// never shows it and leaves the pointer shown, while full screen hides the pointer.
TEST(DisplayLayout, CreditLineAndCursorOutsideThePreview) {
    struct {
        RunModeValue mode;
        int hideCredit;
        bool labelShown;
        bool pointerShown;  // from a shown pointer
    } cases[] = {
        {RunModeValue::Saver, 0, true, false},
        {RunModeValue::Saver, 1, false, false},
        {RunModeValue::Saver, -2, false, false},
        {RunModeValue::Preview, 0, false, true},
    };
    for (auto c : cases) {
        OpenWindow(c.mode, kStill);
        InstallFrames(1, 187, 199, 0, c.hideCredit);
        frmDisplay_Resize();
        const DisplaySurface& surface = frmDisplay.Surface;
        EXPECT_EQ(surface.LabelShown, c.labelShown) << c.hideCredit;
        EXPECT_EQ(fake.window.labelShows.size(), c.labelShown ? 1u : 0u) << c.hideCredit;
        EXPECT_EQ(DisplayPointer.shown, c.pointerShown) << c.hideCredit;
        EXPECT_TRUE(surface.TimerEnabled);
        if (c.labelShown) {
            // 1024 − 214 − 10 = 800 and 768 − 28 − 10 = 730: the box sits in the bottom right, 10
            // pixels from each edge.
            EXPECT_FLOAT_EQ(surface.Label.left, 800);
            EXPECT_FLOAT_EQ(surface.Label.top, 730);
        }
    }
}

// The label is placed from the float client size while ClientW is rounded: 1000.5 − 214 − 10 =
// 776.5 and 700.25 − 28 − 10 = 662.25.
TEST(DisplayLayout, CreditLineUsesTheUnroundedClientSize) {
    OpenWindow(RunModeValue::Saver, kStill);
    fake.window.clientWidth = 1000.5f;
    fake.window.clientHeight = 700.25f;
    InstallFrames(1, 187, 199);
    frmDisplay_Resize();
    EXPECT_FLOAT_EQ(frmDisplay.Surface.Label.left, 776.5f);
    EXPECT_FLOAT_EQ(frmDisplay.Surface.Label.top, 662.25f);
    EXPECT_EQ(frmDisplay.Geometry.ClientW, 1000);  // 1000.5 goes to the even 1000
}

// The credit line keeps its size in inches at the window's dots per inch.
TEST(DisplayLayout, CreditLineIsSizedAtTheWindowsDotsPerInch) {
    // The 214 x 28 box is scaled by dpi / 96, for example 214 × 144 / 96 = 321 and 28 × 144 / 96 =
    // 42.
    const struct {
        int dpi;
        float width, height;
    } cases[] = {{96, 214, 28}, {144, 321, 42}, {192, 428, 56}};
    for (const auto& c : cases) {
        OpenWindow(RunModeValue::Saver, kStill);
        fake.window.windowDpi = c.dpi;
        InstallFrames(1, 187, 199);
        frmDisplay_Resize();
        const platform::LabelBox box = frmDisplay.Surface.Label;
        EXPECT_FLOAT_EQ(box.width, c.width) << c.dpi;
        EXPECT_FLOAT_EQ(box.height, c.height) << c.dpi;
        // Left and top keep the 10-pixel margin from the scaled size.
        EXPECT_FLOAT_EQ(box.left, 1024 - c.width - 10) << c.dpi;
        ASSERT_EQ(fake.window.labelShows.size(), 1u);
        EXPECT_FLOAT_EQ(fake.window.labelShows[0].top, 768 - c.height - 10) << c.dpi;
    }
}

// No frames are installed, so the load fails. The timer stays off, the label stays hidden and
// ClientW stays 0, so no geometry was stored. The pointer is hidden by hand so the test can see
// the unload show it.
TEST(DisplayLayout, ErrorExitStopsTheLayout) {
    OpenWindow(RunModeValue::Saver, kStill);
    DisplayPointer.shown = false;
    frmDisplay_Resize();  // no player file: the loader reports it and unloads the window
    EXPECT_FALSE(fake.window.loaded);
    EXPECT_EQ(fake.window.messages.size(), 1u);
    EXPECT_FALSE(frmDisplay.Surface.TimerEnabled);
    EXPECT_FALSE(frmDisplay.Surface.LabelShown);
    EXPECT_TRUE(DisplayPointer.shown);  // shown by the unload, not hidden again
    EXPECT_EQ(frmDisplay.Geometry.ClientW, 0);
}

// Counts of 0, a negative number or 1025 all leave the window loaded with a 0 x 0 frame. The timer
// runs but draws nothing, and the index stays at 1, even with the older pictures still in the
// table.
TEST(DisplayLayout, NoFrameOneLeavesTheWindowBlack) {
    for (std::int32_t count : {0, -3, 1025}) {
        for (SaverSettings settings : {kMoving, kStill, SaverSettings{-1, -1, -1, 75}}) {
            OpenWindow(RunModeValue::Saver, settings);
            // A good load first: its pictures stay in the table through the next one.
            InstallFrames(2, 187, 199);
            frmDisplay_Resize();
            // Cleared, so that only draws after the bad load are counted.
            fake.window.paints.clear();
            fake.window.copies.clear();
            InstallSaver(FakeSaver(count));
            frmDisplay_Resize();
            EXPECT_TRUE(fake.window.loaded);
            EXPECT_EQ(frmDisplay.Geometry.FrameW, 0);
            EXPECT_EQ(frmDisplay.Geometry.FrameH, 0);
            EXPECT_TRUE(frmDisplay.Surface.TimerEnabled);
            // Three ticks show that the running timer keeps drawing nothing.
            for (int tick = 0; tick < 3; ++tick) tmrDisplay_Timer();
            EXPECT_TRUE(fake.window.paints.empty()) << count;
            EXPECT_TRUE(fake.window.copies.empty()) << count;
            EXPECT_EQ(frmDisplay.Geometry.CurrentFrame, 1) << count;
        }
    }
}

// The first layout uses the draws 0.5 and 0.5; the resize uses 0.25 and 0.75.
TEST(DisplayLayout, ResizeRestartsTheShowAtFrameOne) {
    OpenWindow(RunModeValue::Saver, SaverSettings{-1, 0, -1, 75});
    fake.window.randoms = {0.5f, 0.5f, 0.25f, 0.75f};
    InstallFrames(4, 187, 199);
    frmDisplay_Resize();
    // The layout drew 1, and the ticks then draw 2, 3, 4 and turn back to 3.
    for (int tick = 0; tick < 4; ++tick) tmrDisplay_Timer();  // 1 2 3 4 3, now going down
    DisplayGeometry& g = frmDisplay.Geometry;
    ASSERT_EQ(g.Direction, -1);
    // The steps are made negative by hand to show that the resize gives positive steps back.
    g.StepX = g.StepY = -2;  // as after a bounce

    fake.window.clientWidth = fake.window.screenWidthPixels = 800;  // a new screen resolution
    fake.window.clientHeight = fake.window.screenHeightPixels = 600;
    frmDisplay_Resize();
    // Each load decodes 4 pictures, so two loads make 8.
    EXPECT_EQ(fake.pictures.decodeCalls, 8);  // every frame decoded again
    EXPECT_EQ(fake.pictures.live, 4);         // and the first load's pictures released
    // Frame 1 drawn at once at the new start, and the sequence turned there as at any frame 1.
    EXPECT_EQ(fake.window.paints.back().serial, 5);
    EXPECT_EQ(g.CurrentFrame, 2);
    EXPECT_EQ(g.Direction, 1);
    // Speed 75 gives step 2 again.
    EXPECT_EQ(g.StepX, 2);
    EXPECT_EQ(g.StepY, 2);
    EXPECT_EQ(g.PrevX, 153);  // (800 - 187) x 0.25 = 153.25
    EXPECT_EQ(g.PrevY, 301);  // (600 - 199) x 0.75 = 300.75
    // PosX is PrevX + 2, because the layout's draw moved the frame on.
    EXPECT_EQ(g.PosX, 155);
    // 800 − 214 − 10 = 576.
    EXPECT_FLOAT_EQ(frmDisplay.Surface.Label.left, 576);
}

// The fourth InstallFrames argument gives a rest of 2 ticks.
TEST(DisplayLayout, ResizeDuringARestContinuesTheRestAtFrameOne) {
    OpenWindow(RunModeValue::Saver, kStill);
    InstallFrames(4, 187, 199, 2);
    frmDisplay_Resize();
    for (int tick = 0; tick < 5; ++tick) tmrDisplay_Timer();
    // The layout drew 1 and the five ticks drew 1, 1, 2, 3 and 4. HoldCount 1 carries over the
    // resize, so frame 1 gets only one extra tick afterwards ("5 5") instead of two.
    ASSERT_EQ(DrawnFrames(), "1 1 1 2 3 4");
    ASSERT_EQ(frmDisplay.Geometry.HoldCount, 1);
    fake.window.paints.clear();
    frmDisplay_Resize();
    for (int tick = 0; tick < 3; ++tick) tmrDisplay_Timer();
    // Serials 5..8 are the reloaded frames 1..4; the rest at frame 1 goes on from its count.
    EXPECT_EQ(DrawnFrames(), "5 5 6 7");
}

// The draws 0.5 and 0.5 put the frame at 418, 284. The copy at 417, 283, sized 189 x 201, is the
// frame with a one-pixel border on each side. Before any move Prev equals Pos, so the block is
// just the frame's own box, and only one copy is made.
TEST(DisplayLayout, TheLayoutDrawsTheFirstFrameAtOnceAndAlone) {
    OpenWindow(RunModeValue::Saver, kMoving);
    fake.window.randoms = {0.5f, 0.5f};
    InstallFrames(1, 187, 199);
    frmDisplay_Resize();
    ASSERT_EQ(fake.window.copies.size(), 1u);
    EXPECT_EQ(fake.window.copies[0].x, 417);
    EXPECT_EQ(fake.window.copies[0].y, 283);
    EXPECT_EQ(fake.window.copies[0].width, 189);
    EXPECT_EQ(fake.window.copies[0].height, 201);
}

}  // namespace
