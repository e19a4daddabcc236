/*
 * Tests the display window's author-chosen show in two ways: the pure show-plan functions
 * (fitting, fade length and alpha, pans, shuffling) on fixed numbers, and whole shows played
 * through the fake window. Play builds a fake saver of fake JPEG records followed by a raw tail
 * holding per-frame durations and the show choices, installs it, and runs the first layout. Ticks
 * and tmrSmooth_Timer then move the fake clock forward, and each test reads back the paints,
 * copies, darkens and the smooth timer's interval that the fake recorded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "display/display_state.h"
#include "display/show_plan.h"
#include "payload/payload_format.h"
#include "platform/events.h"
#include "tests/unit/display_fixture.h"

namespace {

// One frame to play: its pixel size and how many ticks it stays on screen.
struct Frame {
    int width, height;
    std::uint16_t ticks;
};

// A full-screen show (1024 x 768) of the frames with durations and the author's choices, laid
// out: the first frame is drawn by the layout's own tick.
void Play(const std::vector<Frame>& frames, ShowChoices choices, SaverSettings settings = kStill,
          std::vector<float> randoms = {}) {
    OpenWindow(RunModeValue::Saver, settings);
    fake.window.randoms = std::move(randoms);
    // Sets the tick timer from Speed before the layout, because the show measures time against
    // this interval.
    frmDisplay.Surface.SetTimerInterval(TickMilliseconds(settings.Speed));  // as Load sets it
    FakeSaver saver(static_cast<std::int32_t>(frames.size()));
    std::vector<std::uint16_t> ticks;
    for (const Frame& f : frames) {
        saver.Record(FakeJpeg(f.width, f.height));
        ticks.push_back(f.ticks);
    }
    // The tail is a durations record with one entry per frame, then one show record; it follows
    // the frame records raw.
    std::vector<std::uint8_t> tail(payload::DurationsRecordSize(ticks.size()) +
                                   payload::kShowRecordSize);
    payload::WriteDurations(ticks.data(), static_cast<std::int32_t>(ticks.size()), tail.data());
    payload::WriteShowChoices(choices, tail.data() + payload::DurationsRecordSize(ticks.size()));
    saver.Raw(tail);
    InstallSaver(saver);
    frmDisplay_Resize();
}

// Ticks of the show's timer, the clock moving on by one tick's length (67 ms) each.
void Ticks(int count) {
    for (int i = 0; i < count; ++i) {
        fake.window.nowMs += 67;
        tmrDisplay_Timer();
    }
}

// The frames drawn opaque, by serial, each once per change of frame.
std::vector<int> OpaqueFrames() {
    std::vector<int> drawn;
    // Only opaque paints are counted, so a fade's blends are left out, and repeats are collapsed:
    // paints of serials 1, 1, 2 give 1, 2.
    for (const PaintCall& paint : fake.window.paints)
        if (paint.alpha == 255 && (drawn.empty() || drawn.back() != paint.serial))
            drawn.push_back(paint.serial);
    return drawn;
}

// Only placement, motion, order and fade length are set; every other field keeps its default.
ShowChoices Choices(PlacementChoice placement, MotionChoice motion, OrderChoice order,
                    std::uint16_t fade = 0) {
    ShowChoices c;
    c.placement = placement;
    c.motion = motion;
    c.order = order;
    c.fadeTicks = fade;
    return c;
}

TEST(ShowPlan, FitsWholeOrFillingAtTheFramesOwnShape) {
    // Worked fits into 1024 x 768: portrait 600 x 800 whole becomes 576 x 768 and is centred at x
    // (1024-576)/2 = 224. Wide 1920 x 1080 becomes 1024 x 576 at y 96. Filling, the portrait
    // becomes 1024 x 1365, and (768-1365)/2 gives y -299.
    const struct {
        const char* name;
        int w, h;
        bool fill;
        show::Box want;
    } cases[] = {
        {"landscape 4:3 whole", 800, 600, false, {0, 0, 1024, 768}},
        {"portrait whole: full height, centred", 600, 800, false, {224, 0, 576, 768}},
        {"wide whole: full width, centred", 1920, 1080, false, {0, 96, 1024, 576}},
        {"portrait filling: full width, cut above and below",
         600,
         800,
         true,
         {0, -299, 1024, 1365}},
        {"small picture whole: scaled up", 100, 100, false, {128, 0, 768, 768}},
        {"no picture", 0, 0, false, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const show::Box box = show::Fitted(c.w, c.h, 1024, 768, c.fill);
        EXPECT_EQ(std::vector<int>({box.x, box.y, box.w, box.h}),
                  std::vector<int>({c.want.x, c.want.y, c.want.w, c.want.h}))
            << c.name;
    }
}

TEST(ShowPlan, AFadeNeverTakesMoreThanHalfOfEitherStay) {
    // Each case is the chosen fade length, then the stays of the outgoing and incoming frames.
    // Stays of 20 and 75 cap the fade at 10, stays of 75 and 9 cap it at 4, and a stay of 1 allows
    // no fade.
    const struct {
        std::int32_t chosen, from, to, want;
    } cases[] = {
        {15, 75, 75, 15}, {15, 20, 75, 10}, {15, 75, 9, 4},
        {15, 1, 1, 0},    {15, 1, 75, 0},   {0, 75, 75, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show::FadeTicks(c.chosen, c.from, c.to), c.want)
            << c.chosen << " " << c.from << " " << c.to;
    EXPECT_EQ(show::FadeAlpha(0, 1000), 0);
    // Half the time gives 255 * 500 / 1000 = 127.5, which truncates to 127.
    EXPECT_EQ(show::FadeAlpha(500, 1000), 127);
    EXPECT_EQ(show::FadeAlpha(1000, 1000), 255);
}

TEST(ShowPlan, PansTurnAndCoverTheScreenThroughout) {
    float values[] = {0.1f, 0.9f, 0.5f, 0.3f, 0.7f, 0.2f};
    std::size_t next = 0;
    // Cycles through six fixed values, so every run of the test gets the same pans.
    auto random = [&] { return values[next++ % 6]; };
    show::Pan pan;
    for (int i = 0; i < 6; ++i) {
        const show::Pan was = pan;
        pan = show::NextPan(was, random);
        EXPECT_NE(pan.heading, was.heading);
        // The zoom check is skipped when the previous heading is 0; otherwise each pan switches
        // between zooming in and zooming out.
        if (was.heading != 0) {
            EXPECT_NE(pan.toZoom > pan.fromZoom, was.toZoom > was.fromZoom);
        }
        for (float p : {0.0f, 0.5f, 1.0f}) {
            // At the start, middle and end of each pan, the portrait frame's box must cover the
            // whole screen.
            const show::Box box = show::Panned(600, 800, 1024, 768, pan, p);
            EXPECT_LE(box.x, 0);
            EXPECT_LE(box.y, 0);
            EXPECT_GE(box.x + box.w, 1024);
            EXPECT_GE(box.y + box.h, 768);
        }
    }
}

TEST(ShowPlan, AShuffledPassHoldsEveryFrameOnceAndNeverRepeatsAcrossPasses) {
    unsigned state = 7;
    auto random = [&] {
        // A fixed-seed linear congruential generator; 16 bits of its state scaled to [0, 1) stand
        // in for the random source.
        state = state * 1103515245u + 12345u;
        return static_cast<float>((state >> 8) & 0xFFFF) / 65536.0f;
    };
    std::int16_t order[10];
    std::int32_t last = 0;
    std::set<std::string> passes;
    for (int pass = 0; pass < 50; ++pass) {
        show::Shuffle(order, 10, last, random);
        std::vector<int> sorted(order, order + 10);
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < 10; ++i) ASSERT_EQ(sorted[i], i + 1);
        // `last` starts at 0, and after each pass it is that pass's final frame, so a pass never
        // opens with the frame that closed the one before.
        EXPECT_NE(order[0], last);
        last = order[9];
        passes.insert(std::string(reinterpret_cast<char*>(order), sizeof order));
    }
    // Over 50 passes, more than 40 distinct orders shows the shuffle really varies.
    EXPECT_GT(passes.size(), 40u);
}

TEST(AuthorShow, EachFrameWholeAtItsOwnShape) {
    Play({{800, 600, 2}, {600, 800, 2}, {1920, 1080, 2}},
         Choices(PlacementChoice::Whole, MotionChoice::Still, OrderChoice::Forward));
    // Stays of 2 ticks mean frames change at ticks 2 and 4, so five ticks paint each frame exactly
    // once, in the boxes that the Fitted cases predict.
    Ticks(5);
    std::vector<std::vector<int>> boxes;
    for (const PaintCall& paint : fake.window.paints)
        boxes.push_back({paint.serial, paint.x, paint.y, paint.width, paint.height});
    EXPECT_EQ(boxes, (std::vector<std::vector<int>>{
                         {1, 0, 0, 1024, 768}, {2, 224, 0, 576, 768}, {3, 0, 96, 1024, 576}}));
    // Each drawing is the whole screen, composed and copied in one block.
    for (const CopyCall& copy : fake.window.copies)
        EXPECT_EQ(std::vector<int>({copy.x, copy.y, copy.width, copy.height}),
                  std::vector<int>({0, 0, 1024, 768}));
}

TEST(AuthorShow, AStillFrameIsDrawnOnceForItsWholeStay) {
    Play({{800, 600, 30}, {800, 600, 30}},
         Choices(PlacementChoice::Whole, MotionChoice::Still, OrderChoice::Forward));
    // With a 30-tick stay, 29 ticks bring no repaint and no smooth timer; the 30th tick brings
    // frame 2.
    Ticks(29);
    EXPECT_EQ(fake.window.paints.size(), 1u);
    EXPECT_EQ(fake.window.copies.size(), 1u);
    EXPECT_EQ(fake.window.smoothTimerMs, 0u);
    Ticks(1);
    EXPECT_EQ(OpaqueFrames(), (std::vector<int>{1, 2}));
}

TEST(AuthorShow, AFadeBlendsTheNextFrameInBetweenTicksThenStops) {
    fake.window.refreshRate = 60;
    Play({{800, 600, 30}, {600, 800, 30}},
         Choices(PlacementChoice::Whole, MotionChoice::Still, OrderChoice::Forward, 15));
    const std::uint32_t tickMs = frmDisplay.Surface.TimerInterval;
    Ticks(30);  // frame 2 starts its stay, and its fade
    // At 60 Hz the smooth timer runs every 16 ms, which is 1000 / 60 truncated.
    EXPECT_EQ(fake.window.smoothTimerMs, 16u);
    fake.window.paints.clear();
    fake.window.darkens.clear();
    // Moves halfway through the 15-tick fade, so the incoming frame is drawn near alpha 127.
    fake.window.nowMs += 15 * tickMs / 2;
    tmrSmooth_Timer();
    ASSERT_EQ(fake.window.paints.size(), 2u);
    EXPECT_EQ(fake.window.paints[0].serial, 1);  // the frame fading out, whole
    EXPECT_EQ(fake.window.paints[0].alpha, 255);
    EXPECT_EQ(fake.window.paints[1].serial, 2);  // the frame fading in, half way
    EXPECT_NEAR(fake.window.paints[1].alpha, 127, 2);
    // Beside the portrait frame only black fades in: the landscape frame darkens there.
    ASSERT_EQ(fake.window.darkens.size(), 2u);
    // Frame 2 fills x 224 to 800 (224 + 576), so the landscape frame darkens the two side strips.
    EXPECT_EQ(fake.window.darkens[0].x, 0);
    EXPECT_EQ(fake.window.darkens[0].width, 224);
    EXPECT_EQ(fake.window.darkens[1].x, 800);
    fake.window.nowMs += 15 * tickMs;
    tmrSmooth_Timer();
    EXPECT_EQ(fake.window.paints.back().alpha, 255);
    EXPECT_EQ(fake.window.smoothTimerMs, 0u);  // nothing moves any more
}

TEST(AuthorShow, FramesOfOneTickKeepCutting) {
    Play({{800, 600, 1}, {800, 600, 1}, {800, 600, 1}},
         Choices(PlacementChoice::Viewer, MotionChoice::Still, OrderChoice::Forward, 15));
    Ticks(6);
    for (const PaintCall& paint : fake.window.paints) EXPECT_EQ(paint.alpha, 255);
    EXPECT_EQ(fake.window.smoothTimerMs, 0u);
    EXPECT_EQ(OpaqueFrames(), (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
}

TEST(AuthorShow, PanAndZoomMovesTheFrameAcrossTheScreenThroughItsStay) {
    Play({{800, 600, 75}, {800, 600, 75}},
         Choices(PlacementChoice::Whole, MotionChoice::PanZoom, OrderChoice::Forward));
    // A pan starts the smooth timer as soon as the layout runs.
    EXPECT_GT(fake.window.smoothTimerMs, 0u);
    std::set<std::vector<int>> boxes;
    for (int i = 0; i < 60; ++i) {
        fake.window.nowMs += 67;
        tmrSmooth_Timer();
        const PaintCall& paint = fake.window.paints.back();
        EXPECT_LE(paint.x, 0);
        EXPECT_GE(paint.x + paint.width, 1024);
        EXPECT_GE(paint.y + paint.height, 768);
        boxes.insert({paint.x, paint.y, paint.width});
    }
    // 60 steps yielding more than 30 distinct boxes shows the frame keeps moving through its stay.
    EXPECT_GT(boxes.size(), 30u);
}

TEST(AuthorShow, TheAuthorsOrderOverridesTheViewersReverse) {
    // The fields are Moving, Stretch, Reverse and Speed, so this turns only Reverse on.
    const SaverSettings reverse{0, 0, -1, 75};
    Play({{80, 60, 1}, {80, 60, 1}, {80, 60, 1}},
         Choices(PlacementChoice::Viewer, MotionChoice::Still, OrderChoice::Forward), reverse);
    Ticks(6);
    EXPECT_EQ(OpaqueFrames(), (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
    // Left to the viewer, the same saver plays back and forth.
    Play({{80, 60, 1}, {80, 60, 1}, {80, 60, 1}},
         Choices(PlacementChoice::Whole, MotionChoice::Still, OrderChoice::Viewer), reverse);
    Ticks(6);
    EXPECT_EQ(OpaqueFrames(), (std::vector<int>{1, 2, 3, 2, 1, 2, 3}));
}

TEST(AuthorShow, ShuffledPassesPlayEveryFrameOnce) {
    const std::vector<Frame> frames(10, {80, 60, 1});
    std::vector<float> randoms;
    // 200 fixed values of (i * 37 mod 100) / 100 feed the shuffles.
    for (int i = 0; i < 200; ++i) randoms.push_back(float((i * 37) % 100) / 100.0f);
    Play(frames, Choices(PlacementChoice::Viewer, MotionChoice::Still, OrderChoice::Shuffle),
         kStill, randoms);
    // The layout draws the first frame, and 29 more ticks bring 30 frames: three full passes of
    // 10.
    Ticks(29);
    const std::vector<int> drawn = OpaqueFrames();
    ASSERT_EQ(drawn.size(), 30u);
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<int> one(drawn.begin() + pass * 10, drawn.begin() + pass * 10 + 10);
        std::sort(one.begin(), one.end());
        for (int i = 0; i < 10; ++i) EXPECT_EQ(one[i], i + 1) << "pass " << pass;
    }
    EXPECT_NE(std::vector<int>(drawn.begin(), drawn.begin() + 10),
              std::vector<int>(drawn.begin() + 10, drawn.begin() + 20));
}

TEST(AuthorShow, TheProgramsChoicesGiveAPlainSaverItsShow) {
    OpenWindow(RunModeValue::Saver, kStill);
    InstallFrames(2, 600, 800);
    // A show supplied by the program stands in for a missing show record, so the portrait frame is
    // drawn whole at x 224, 576 wide.
    fake.window.overrideShow = true;
    fake.window.showOverride =
        Choices(PlacementChoice::Whole, MotionChoice::Still, OrderChoice::Forward);
    frmDisplay_Resize();
    ASSERT_TRUE(frmDisplay.Show.Active);
    EXPECT_EQ(fake.window.paints.back().x, 224);
    EXPECT_EQ(fake.window.paints.back().width, 576);

    // Neither a record nor the program's choices: the viewer's show, frame 1's box in place.
    OpenWindow(RunModeValue::Saver, kStill);
    InstallFrames(2, 600, 800);
    // With neither source, the show stays inactive, nothing is copied, and frame 1 is painted at
    // its own 600-pixel width.
    frmDisplay_Resize();
    EXPECT_FALSE(frmDisplay.Show.Active);
    EXPECT_TRUE(fake.window.copies.empty());
    EXPECT_EQ(fake.window.paints.back().width, 600);
}

}  // namespace
