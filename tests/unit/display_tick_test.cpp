/*
 * Drives tmrDisplay_Timer and frmDisplay_Paint on geometry set by hand, with no layout. In a
 * moving show each tick clears an off-screen buffer covering the previous and current frame boxes
 * plus a one-pixel border. It paints the frame into that buffer, copies the whole block to the
 * window, repaints a shown credit line inside the block, then moves the position on and bounces at
 * the edges. In a still show the frame is painted straight onto the window. Sequence tests check
 * which frame each tick draws under durations, rests and reverse play, and paint tests check that
 * a window which lost its drawing gets the last frame back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

#include "display/display_state.h"
#include "platform/events.h"
#include "tests/unit/display_fixture.h"

namespace {

// A moving show of one 187 x 199 frame on 1024 x 768 (limits 837 and 569), no layout.
void MovingShow(std::int16_t posX, std::int16_t posY, std::int16_t stepX, std::int16_t stepY,
                std::int32_t frameW = 187, std::int32_t frameH = 199) {
    // PutFrames(1) loads a single frame. Prev is set equal to Pos, so the first block covers only
    // the frame.
    OpenWindow(RunModeValue::Saver, kMoving);
    PutFrames(1);
    DisplayGeometry& g = frmDisplay.Geometry;
    g.ClientW = 1024;
    g.ClientH = 768;
    g.FrameW = frameW;
    g.FrameH = frameH;
    g.CurrentFrame = 1;
    g.PosX = g.PrevX = posX;
    g.PosY = g.PrevY = posY;
    g.StepX = stepX;
    g.StepY = stepY;
}

// Where each tick put the frame on the window: the block's corner plus the frame's place in it.
std::vector<int> DrawnX() {
    // Copies and paints pair up index by index, because each moving tick makes one of each.
    std::vector<int> xs;
    for (std::size_t i = 0; i < fake.window.copies.size(); ++i)
        xs.push_back(fake.window.copies[i].x + fake.window.paints[i].x);
    return xs;
}
std::vector<int> DrawnY() {
    std::vector<int> ys;
    for (std::size_t i = 0; i < fake.window.copies.size(); ++i)
        ys.push_back(fake.window.copies[i].y + fake.window.paints[i].y);
    return ys;
}

// PrevX 100 and PosX 102 give a union from 100 to 289. With the border this runs from 99 to 290,
// so it is 191 wide, and the height is 199 + 2 = 201. The frame lands in the buffer at 102 − 99 =
// 3 and 50 − 49 = 1. After the tick the position moves on by the step.
TEST(DisplayTick, ComposesTheUnionAndCopiesItInOneBlock) {
    MovingShow(102, 50, 2, 2);
    frmDisplay.Geometry.PrevX = 100;
    frmDisplay.Surface.LabelShown = true;
    tmrDisplay_Timer();
    EXPECT_EQ(frmDisplay.Surface.BufferWidth, 191);
    EXPECT_EQ(frmDisplay.Surface.BufferHeight, 201);
    EXPECT_EQ(fake.window.bufferClears, 1);
    ASSERT_EQ(fake.window.paints.size(), 1u);
    const PaintCall& paint = fake.window.paints[0];
    EXPECT_TRUE(paint.onBuffer);
    EXPECT_EQ(paint.x, 3);
    EXPECT_EQ(paint.y, 1);
    EXPECT_EQ(paint.width, 187);
    EXPECT_EQ(paint.height, 199);
    ASSERT_EQ(fake.window.copies.size(), 1u);
    const CopyCall& copy = fake.window.copies[0];
    EXPECT_EQ(copy.x, 99);
    EXPECT_EQ(copy.y, 49);
    EXPECT_EQ(copy.width, 191);
    EXPECT_EQ(copy.height, 201);
    EXPECT_EQ(fake.window.labelRepaints, 1);
    EXPECT_EQ(frmDisplay.Geometry.PrevX, 102);
    EXPECT_EQ(frmDisplay.Geometry.PosX, 104);
    EXPECT_EQ(frmDisplay.Geometry.PosY, 52);
}

// The credit line is smoothed text drawn transparently: drawn again over its own last
// drawing it thickens, and a block copied over it must not leave it erased. Each tick
// repaints it only inside the block it has just copied.
TEST(DisplayTick, EveryPixelOfTheCreditLineIsDrawnOnceOverFreshPixels) {
    MovingShow(700, 500, 2, 2);  // heading for the label at (800, 730), 214 x 28
    frmDisplay.Surface.LabelShown = true;
    frmDisplay.Surface.Label = {800, 730, 214, 28};
    frmDisplay_Paint();  // the window's paint draws the label whole
    ASSERT_EQ(fake.window.labelPixelsDrawn, 214 * 28);
    // Sixty ticks of 2 carry the frame from (700, 500) to (820, 620), so its 187 x 199 box crosses
    // the label's box.
    for (int tick = 0; tick < 60; ++tick) tmrDisplay_Timer();
    EXPECT_GT(fake.window.labelPixelsDrawn, 214 * 28) << "the frame passed over the label";
    // No label pixel is drawn over its own earlier ink.
    EXPECT_EQ(fake.window.labelOverdraws, 0);
    EXPECT_EQ(std::count(fake.window.labelInk.begin(), fake.window.labelInk.end(), 1), 214 * 28)
        << "every label pixel holds exactly one drawing";
}

// With LabelShown false, the tick makes no label repaint.
TEST(DisplayTick, HiddenCreditLineIsNotRepainted) {
    MovingShow(100, 50, 2, 2);
    tmrDisplay_Timer();
    EXPECT_EQ(fake.window.labelRepaints, 0);
}

// One bounce case: the axis, the start and step on that axis, the drawn coordinate for each tick,
// the step after the last tick, and the frame size (187 x 199 unless given).
struct BounceCase {
    const char* name;
    bool vertical;
    std::int16_t start, step;
    std::vector<int> drawn;  // positions on successive ticks
    std::int16_t finalStep;
    std::int32_t frameW = 187, frameH = 199;
};

TEST(DisplayTick, BouncesOffTheEdges) {
    // The limits are 837 = 1024 − 187 and 569 = 768 − 199. Horizontally, landing exactly on an
    // edge draws there on two ticks before turning, while overshooting is clamped to the limit and
    // turns at once. The bottom turns at once even when reached exactly. A frame wider than the
    // client goes to 0 and stays there.
    const BounceCase cases[] = {
        {"right limit reached: drawn there twice", false, 835, 2, {835, 837, 837, 835}, -2},
        {"right limit overshot: drawn there once", false, 836, 2, {836, 837, 835}, -2},
        {"left edge reached: drawn there twice", false, 2, -2, {2, 0, 0, 2}, 2},
        {"bottom limit reached: turned at once", true, 567, 2, {567, 569, 567, 565}, -2},
        {"bottom limit overshot", true, 568, 2, {568, 569, 567}, -2},
        {"top edge reached: drawn there twice", true, 2, -2, {2, 0, 0, 2}, 2},
        {"wider than the client: held at the left", false, -38, 2, {-38, 0, 0, 0}, 2, 1100, 199},
        {"as wide as the client", false, 0, 2, {0, 0, 0}, -2, 1024, 199},
        {"as high as the client", true, 0, 2, {0, 0, 0, 0}, 2, 722, 768},
    };
    for (const BounceCase& c : cases) {
        if (c.vertical)
            MovingShow(100, c.start, 0, c.step, c.frameW, c.frameH);
        else
            MovingShow(c.start, 100, c.step, 0, c.frameW, c.frameH);
        // One tick per expected entry.
        for (std::size_t tick = 0; tick < c.drawn.size(); ++tick) tmrDisplay_Timer();
        EXPECT_EQ(c.vertical ? DrawnY() : DrawnX(), c.drawn) << c.name;
        EXPECT_EQ(c.vertical ? frmDisplay.Geometry.StepY : frmDisplay.Geometry.StepX, c.finalStep)
            << c.name;
    }
}

// A still 722 x 768 frame at 151: three ticks paint straight onto the window, with no buffer, copy
// or label repaint. PosX stays the same even though StepX is 2.
TEST(DisplayTick, InPlaceFramePaintsOnTheWindowOnly) {
    OpenWindow(RunModeValue::Saver, kStill);
    PutFrames(2);
    DisplayGeometry& g = frmDisplay.Geometry;
    g.CurrentFrame = 1;
    g.FrameW = 722;
    g.FrameH = 768;
    g.PosX = g.PrevX = 151;
    g.StepX = g.StepY = 2;
    frmDisplay.Surface.LabelShown = true;
    for (int tick = 0; tick < 3; ++tick) tmrDisplay_Timer();
    ASSERT_EQ(fake.window.paints.size(), 3u);
    for (const PaintCall& paint : fake.window.paints) {
        EXPECT_FALSE(paint.onBuffer);
        EXPECT_EQ(paint.x, 151);
        EXPECT_EQ(paint.y, 0);
        EXPECT_EQ(paint.width, 722);
        EXPECT_EQ(paint.height, 768);
    }
    EXPECT_EQ(fake.window.bufferClears, 0);
    EXPECT_TRUE(fake.window.copies.empty());
    EXPECT_EQ(fake.window.labelRepaints, 0);
    EXPECT_EQ(g.PosX, 151);
}

struct SequenceCase {
    std::int32_t frameCount;
    bool reverse;
    std::int32_t holdTicks;
    const char* drawn;
};

// Each tick draws one entry. Reverse play turns at the last frame without drawing it twice. A rest
// of holdTicks adds extra ticks at the first and last frame, and a negative rest acts like 0. A
// single frame is simply drawn again.
TEST(DisplayTick, FrameSequences) {
    const SequenceCase cases[] = {
        {4, false, 0, "1 2 3 4 1 2 3 4 1"},
        {4, true, 0, "1 2 3 4 3 2 1 2 3 4 3"},
        {4, false, 2, "1 1 1 2 3 4 4 4 1 1 1 2"},
        {4, true, 2, "1 1 1 2 3 4 4 4 3 2 1 1 1 2"},
        {3, false, 1, "1 1 2 3 3 1 1 2"},
        {2, true, 0, "1 2 1 2 1"},
        {2, false, 0, "1 2 1 2"},
        {1, false, 0, "1 1 1"},
        {1, true, 0, "1 1 1"},
        {1, true, 2, "1 1 1 1 1"},
        {4, false, -5, "1 2 3 4 1"},
        {4, true, -1, "1 2 3 4 3"},
    };
    for (const SequenceCase& c : cases) {
        OpenWindow(RunModeValue::Saver, SaverSettings{0, 0, c.reverse ? kTrue : kFalse, 75});
        PutFrames(c.frameCount, c.holdTicks);
        frmDisplay.Geometry.CurrentFrame = 1;
        int ticks = 1;
        // The number of entries is one more than the number of spaces.
        for (const char* p = c.drawn; *p; ++p) ticks += *p == ' ';
        for (int tick = 0; tick < ticks; ++tick) tmrDisplay_Timer();
        EXPECT_EQ(DrawnFrames(), c.drawn) << "FrameCount " << c.frameCount << " Reverse "
                                          << c.reverse << " HoldTicks " << c.holdTicks;
        // With no rest, HoldCount never leaves 0.
        if (c.holdTicks <= 0) {
            EXPECT_EQ(frmDisplay.Geometry.HoldCount, 0);
        }
    }
}

// Ticks[1..4] hold each frame's duration, and a rest is added on top at the first and last frame.
// With "2 1 1 3" and a rest of 2, frame 1 shows for 2 + 2 = 4 ticks and frame 4 for 3 + 2 = 5.
TEST(DisplayTick, EachFrameStaysForItsDurationWithTheRestsOnTop) {
    const struct {
        const char* durations;  // ticks of frames 1..4
        bool reverse;
        std::int32_t holdTicks;
        const char* drawn;
    } cases[] = {
        {"3 1 2 1", false, 0, "1 1 1 2 3 3 4 1 1 1 2"},
        {"3 1 2 1", true, 0, "1 1 1 2 3 3 4 3 3 2 1 1 1 2"},
        {"2 1 1 3", false, 2, "1 1 1 1 2 3 4 4 4 4 4 1 1"},
        {"1 1 1 1", false, 0, "1 2 3 4 1"},
    };
    for (const auto& c : cases) {
        OpenWindow(RunModeValue::Saver, SaverSettings{0, 0, c.reverse ? kTrue : kFalse, 75});
        PutFrames(4, c.holdTicks);
        const char* p = c.durations;
        // The digits sit at every other character, and the table is indexed from 1.
        for (int i = 1; i <= 4; ++i, p += 2) frmDisplay.Table.Ticks[i] = std::uint16_t(*p - '0');
        frmDisplay.Geometry.CurrentFrame = 1;
        int ticks = 1;
        for (const char* q = c.drawn; *q; ++q) ticks += *q == ' ';
        for (int tick = 0; tick < ticks; ++tick) tmrDisplay_Timer();
        EXPECT_EQ(DrawnFrames(), c.drawn) << c.durations << " Reverse " << c.reverse;
    }
}

// MovingShow's single frame is swapped for two. Frame 1 lasts 32767 ticks, so after 40 ticks it is
// still shown (ShownTicks 40) while the copies keep moving.
TEST(DisplayTick, ALongDurationHoldsAMovingFrameWhileItMoves) {
    MovingShow(100, 50, 2, 2);
    frmDisplay.Table.ReleaseAll();
    PutFrames(2);
    frmDisplay.Table.Ticks[1] = 32767;
    for (int tick = 0; tick < 40; ++tick) tmrDisplay_Timer();
    EXPECT_EQ(frmDisplay.Geometry.CurrentFrame, 1);
    EXPECT_EQ(frmDisplay.Geometry.ShownTicks, 40);
    ASSERT_EQ(fake.window.copies.size(), 40u);
    EXPECT_NE(fake.window.copies.front().x, fake.window.copies.back().x);
}

TEST(DisplayTick, HoldCountStopsAtItsLargestValue) {
    struct {
        std::int32_t holdTicks;
        const char* drawn;
    } cases[] = {
        {32767, "1 1 1"},  // the increment is skipped and the rest never ends
        {40000, "1 1 1"},
        {32766, "1 2 3"},  // 32767 is past the rest: on to frame 2
    };
    for (auto c : cases) {
        OpenWindow(RunModeValue::Saver, kStill);
        PutFrames(4, c.holdTicks);
        frmDisplay.Geometry.CurrentFrame = 1;
        // With HoldCount at its largest value, a rest of 32767 or more keeps frame 1 forever,
        // while a rest of 32766 is already passed.
        frmDisplay.Geometry.HoldCount = 32767;
        for (int tick = 0; tick < 3; ++tick) tmrDisplay_Timer();
        EXPECT_EQ(DrawnFrames(), c.drawn) << c.holdTicks;
    }
}

TEST(DisplayTick, MissingFrameIsNotPainted) {
    // As while a failed reload shows its message: the table's elements may be empty.
    MovingShow(100, 50, 2, 2);
    // Frame 1's picture is released and its slot cleared, while the count says there are 2 frames.
    platform::ReleasePicture(frmDisplay.Table.Frames[1]);
    frmDisplay.Table.Frames[1] = nullptr;
    frmDisplay.Table.FrameCount = 2;
    tmrDisplay_Timer();
    EXPECT_TRUE(fake.window.paints.empty());
    ASSERT_EQ(fake.window.copies.size(), 1u);  // the block still turns black
    EXPECT_EQ(fake.window.copies[0].x, 99);
    // With nothing to paint, the index still moves on.
    EXPECT_EQ(frmDisplay.Geometry.CurrentFrame, 2);

    // In a still show the tick paints nothing, and index 2 goes back to 1.
    frmDisplay.Settings.Moving = kFalse;
    tmrDisplay_Timer();
    EXPECT_TRUE(fake.window.paints.empty());
    EXPECT_EQ(frmDisplay.Geometry.CurrentFrame, 1);
}

// Index 7 is past the 3 frames. The first tick draws nothing and sets the index to 1; the second
// draws frame 1 and moves to 2.
TEST(DisplayTick, IndexPastAShorterTableReturnsToFrameOne) {
    OpenWindow(RunModeValue::Saver, kStill);
    PutFrames(3);
    frmDisplay.Geometry.CurrentFrame = 7;
    tmrDisplay_Timer();
    tmrDisplay_Timer();
    EXPECT_EQ(DrawnFrames(), "1");
    EXPECT_EQ(frmDisplay.Geometry.CurrentFrame, 2);
}

}  // namespace

namespace {

// A window that lost its drawing gets back the frame the last tick drew, where it drew it,
// and the show does not move on.
TEST(DisplayPaint, DrawsTheLastDrawnFrameAgainWhereItWas) {
    // A still show's two ticks draw frames 1 and 2 at 300. A moving show's three ticks draw at
    // 300, 302 and 304 and leave PosX at 306. The paint reuses the last drawn frame and its place.
    const struct {
        SaverSettings settings;
        int ticks;
        int wantSerial, wantX;
    } cases[] = {
        {kStill, 2, 2, 300},   // in place: frame 2, at the layout's place
        {kMoving, 3, 3, 304},  // moving by 2 a tick: frame 3 was drawn at 304, before its move
        {kStill, 0, 0, 0},     // before any tick nothing is drawn
    };
    for (const auto& c : cases) {
        OpenWindow(RunModeValue::Saver, c.settings);
        PutFrames(4);
        DisplayGeometry& g = frmDisplay.Geometry;
        g.ClientW = 1024;
        g.ClientH = 768;
        g.FrameW = 187;
        g.FrameH = 199;
        g.CurrentFrame = 1;
        g.PosX = g.PrevX = 300;
        g.PosY = g.PrevY = 100;
        g.StepX = g.StepY = 2;
        for (int tick = 0; tick < c.ticks; ++tick) tmrDisplay_Timer();
        const std::int32_t current = g.CurrentFrame;
        fake.window.paints.clear();
        frmDisplay_Paint();
        if (c.wantSerial == 0) {
            EXPECT_TRUE(fake.window.paints.empty());
            continue;
        }
        ASSERT_EQ(fake.window.paints.size(), 1u) << c.ticks;
        const PaintCall& paint = fake.window.paints[0];
        EXPECT_FALSE(paint.onBuffer);
        EXPECT_EQ(paint.serial, c.wantSerial);
        EXPECT_EQ(paint.x, c.wantX);
        EXPECT_EQ(paint.width, 187);
        // The paint does not advance the sequence.
        EXPECT_EQ(g.CurrentFrame, current);
    }
}

// The credit line goes back whole over the frame, also where there is no frame to draw.
TEST(DisplayPaint, DrawsTheShownCreditLineWhole) {
    // No frames are installed, so only the label can be drawn, whole at 214 x 28.
    for (bool shown : {true, false}) {
        OpenWindow(RunModeValue::Saver, kStill);
        frmDisplay.Surface.LabelShown = shown;
        frmDisplay.Surface.Label = {800, 730, 214, 28};
        frmDisplay_Paint();
        EXPECT_TRUE(fake.window.paints.empty());
        EXPECT_EQ(fake.window.labelRepaints, shown ? 1 : 0);
        EXPECT_EQ(fake.window.labelPixelsDrawn, shown ? 214 * 28 : 0);
    }
}

}  // namespace
