// The loader's reading of what follows the frames: the durations, and the author's show after
// them.
#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <vector>

#include "display/display_state.h"
#include "payload/load_frames.h"
#include "payload/payload_format.h"
#include "tests/fake/fake_platform.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Fields = std::tuple<PlacementChoice, MotionChoice, OrderChoice, int>;

// A load without a whole show record leaves these: every choice the viewer's, and no fade.
constexpr Fields kViewers{PlacementChoice::Viewer, MotionChoice::Viewer, OrderChoice::Viewer, 0};
// The choices that Show() below writes.
constexpr Fields kAuthors{PlacementChoice::Fill, MotionChoice::PanZoom, OrderChoice::Shuffle, 12};

// A durations record for the given ticks, which the loader expects before a show.
Bytes Durations(const std::vector<std::uint16_t>& ticks) {
    Bytes bytes(payload::DurationsRecordSize(std::int32_t(ticks.size())));
    payload::WriteDurations(ticks.data(), std::int32_t(ticks.size()), bytes.data());
    return bytes;
}

// A show record of kAuthors' choices, kShowRecordSize bytes with its checksum.
Bytes Show() {
    ShowChoices choices;
    choices.placement = PlacementChoice::Fill;
    choices.motion = MotionChoice::PanZoom;
    choices.order = OrderChoice::Shuffle;
    choices.fadeTicks = 12;
    Bytes bytes(payload::kShowRecordSize);
    payload::WriteShowChoices(choices, bytes.data());
    return bytes;
}

// Concatenates the parts in order.
Bytes Joined(std::initializer_list<Bytes> parts) {
    Bytes joined;
    for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// Load reads three frames, and Ticks and Show read the table back after the load.
class LoadShowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFake();
        fake.window.loaded = true;
    }
    // Loads three frames with `tail` after them.
    void Load(const Bytes& tail) {
        // Resets the fake, so Load can be called more than once in a test.
        SetUp();
        FakeSaver saver(3);
        saver.Record(FakeJpeg(4, 4)).Record(FakeJpeg(5, 5)).Record(FakeJpeg(6, 6)).Raw(tail);
        InstallSaver(saver);
        // A fatal assertion in this void helper ends only Load, not the test.
        ASSERT_TRUE(LoadFrames(frmDisplay.Table));
        EXPECT_TRUE(fake.window.messages.empty());
    }
    static std::vector<std::int32_t> Ticks() {
        std::vector<std::int32_t> ticks;
        for (std::int32_t i = 1; i <= frmDisplay.Table.FrameCount; ++i)
            ticks.push_back(frmDisplay.Table.TicksAt(i));
        return ticks;
    }
    static Fields Show() {
        const ShowChoices& show = frmDisplay.Table.Show;
        return {show.placement, show.motion, show.order, show.fadeTicks};
    }
};

TEST_F(LoadShowTest, TheShowRecordIsTakenAfterTheDurationsAndOnlyWhole) {
    const Bytes durations = Durations({30, 1, 45}), show = ::Show();
    Bytes flipped = show;
    // One bit in byte 9 fails the show's checksum.
    flipped[9] ^= 1;
    Bytes longer = show;  // a later writer's record, with a choice this reader does not know
    // Two extra bytes go in before the checksum, byte 6 is set to 8, and the checksum is rewritten
    // over all bytes before it; the reader still takes its four known choices.
    longer.insert(longer.end() - payload::kShowChecksumSize, {5, 5});
    longer[6] = 8;
    const std::size_t checked = longer.size() - payload::kShowChecksumSize;
    payload::WriteInt32(std::int32_t(payload::Crc32(longer.data(), checked)), &longer[checked]);
    Bytes damagedDurations = durations;
    // Damages a tick so the durations checksum fails while the record keeps its length, so the
    // show after it is still found.
    damagedDurations[11] ^= 0x10;
    const struct {
        const char* what;
        Bytes tail;
        std::vector<std::int32_t> ticks;
        Fields show;
    } cases[] = {
        {"durations and a show", Joined({durations, show}), {30, 1, 45}, kAuthors},
        {"one tick a frame and a show, more bytes after",
         Joined({Durations({1, 1, 1}), show, Bytes(300, 0xEE)}),
         {1, 1, 1},
         kAuthors},
        {"a later writer's longer record", Joined({durations, longer}), {30, 1, 45}, kAuthors},
        {"durations alone", durations, {30, 1, 45}, kViewers},
        {"a show with no durations before it", show, {1, 1, 1}, kViewers},
        {"a damaged show", Joined({durations, flipped}), {30, 1, 45}, kViewers},
        {"a show cut short",
         Joined({durations, Bytes(show.begin(), show.end() - 1)}),
         {30, 1, 45},
         kViewers},
        {"a show's head cut short",
         Joined({durations, Bytes(show.begin(), show.begin() + 6)}),
         {30, 1, 45},
         kViewers},
        // Damaged durations keep their place: each frame stays 5 s, the show after them plays.
        {"damaged durations and a show", Joined({damagedDurations, show}), {75, 75, 75}, kAuthors},
        {"durations cut short",
         Bytes(durations.begin(), durations.end() - 3),
         {75, 75, 75},
         kViewers},
    };
    // Each case loads afresh; a show is taken only right after a durations record, whole and with
    // a good checksum.
    for (const auto& c : cases) {
        Load(c.tail);
        EXPECT_EQ(Ticks(), c.ticks) << c.what;
        EXPECT_EQ(Show(), c.show) << c.what;
        // The show lies past the durations, yet no read asks for more than a three-frame durations
        // record.
        EXPECT_LE(fake.files.largestReadAsked, payload::DurationsRecordSize(3)) << c.what;
    }
}

TEST_F(LoadShowTest, ALaterLoadWithoutAShowForgetsTheEarlierOne) {
    Load(Joined({Durations({2, 2, 2}), ::Show()}));
    ASSERT_EQ(Show(), kAuthors);
    // With durations only, the show goes back to the viewer's choices instead of keeping the
    // author's.
    Load(Durations({2, 2, 2}));
    EXPECT_EQ(Show(), kViewers);
}

}  // namespace
