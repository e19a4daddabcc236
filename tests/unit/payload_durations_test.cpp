/*
 * Tests the frame durations record that may follow a saver's frames. WriteDurations and
 * ReadDurations round-trip a 10-byte head (signature, version 1, frame count), the ticks and a
 * CRC-32. On any mismatch ReadDurations reports a DurationsFault and leaves the caller's ticks
 * untouched. LoadDurationsTest then runs LoadFrames over a fake saver with a tail after three
 * frames and reads each frame's ticks back through TicksAt. A valid record gives its ticks, a tail
 * that is no record gives 1 each, and a record that starts right but fails gives 75 each.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/display_state.h"
#include "payload/load_frames.h"
#include "payload/payload_format.h"
#include "tests/fake/fake_platform.h"

namespace {

using payload::DurationsFault;

std::vector<std::uint8_t> Record(const std::vector<std::uint16_t>& ticks) {
    // Sized by DurationsRecordSize for the tick count, so the write has exactly the room it needs.
    std::vector<std::uint8_t> bytes(payload::DurationsRecordSize(std::int32_t(ticks.size())));
    payload::WriteDurations(ticks.data(), std::int32_t(ticks.size()), bytes.data());
    return bytes;
}

TEST(FrameDurations, TheRecordReadsBackAndItsChecksumIsZlibs) {
    const std::vector<std::uint16_t> ticks{30, 1, 32767, 2};
    const std::vector<std::uint8_t> bytes = Record(ticks);
    // Head: the four signature bytes, version 1 as two little-endian bytes, and the count 4 as
    // four little-endian bytes.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 10),
              (std::vector<std::uint8_t>{'L', 'W', 'F', 'D', 1, 0, 4, 0, 0, 0}));
    std::vector<std::uint16_t> read(4);
    EXPECT_EQ(payload::ReadDurations(bytes.data(), bytes.size(), 4, read.data()),
              DurationsFault::None);
    EXPECT_EQ(read, ticks);
    const std::uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(payload::Crc32(check, sizeof check), 0xCBF43926u);  // the standard check value
}

struct DamageCase {
    const char* what;
    std::size_t at;  // a byte of the record changed to `value`, or past its end: none
    std::uint8_t value;
    std::size_t keep;  // how many bytes of the record the file holds
    std::int32_t frameCount;
    DurationsFault fault;
};

TEST(FrameDurations, ADamagedOrForeignRecordLeavesTheTicksAlone) {
    const std::vector<std::uint8_t> good = Record({5, 6, 7});
    const std::size_t all = good.size();
    // Offsets 0 to 3 hold the signature, 4 and 5 the version, 6 to 9 the count, then two bytes per
    // tick and the checksum last; an at of 99 changes nothing, so those cases only cut. Setting
    // byte 11 to 1 makes the first tick 0x0105, which is 261 and in range, so only the checksum
    // catches it. A count for another saver is a good record of 3 read for 2 frames.
    const DamageCase cases[] = {
        {"nothing after the frames", 99, 0, 0, 3, DurationsFault::Absent},
        {"another signature", 0, 'X', all, 3, DurationsFault::NotARecord},
        {"a signature cut short", 99, 0, 3, 3, DurationsFault::NotARecord},
        {"the head cut short", 99, 0, 8, 3, DurationsFault::CutShort},
        {"version 2", 4, 2, all, 3, DurationsFault::OtherVersion},
        {"a count of 4 for 3 frames", 6, 4, all, 3, DurationsFault::CountMismatch},
        {"a count for another saver", 99, 0, all, 2, DurationsFault::CountMismatch},
        {"cut inside the durations", 99, 0, all - 5, 3, DurationsFault::CutShort},
        {"cut inside the checksum", 99, 0, all - 1, 3, DurationsFault::CutShort},
        {"a changed duration", 11, 1, all, 3, DurationsFault::Checksum},
        {"a changed checksum", all - 1, 0, all, 3, DurationsFault::Checksum},
    };
    for (const DamageCase& c : cases) {
        std::vector<std::uint8_t> bytes(good.begin(), good.begin() + c.keep);
        // A case whose at lies past the kept bytes is left only cut.
        if (c.at < bytes.size()) bytes[c.at] = c.value;
        // Prefilled with 9, so any write by a failed read shows.
        std::vector<std::uint16_t> ticks(3, 9);
        EXPECT_EQ(payload::ReadDurations(bytes.data(), bytes.size(), c.frameCount, ticks.data()),
                  c.fault)
            << c.what;
        EXPECT_EQ(ticks, std::vector<std::uint16_t>(3, 9)) << c.what;
    }
    // A duration of 0, or one past the largest, is refused even with a right checksum.
    for (std::uint16_t bad : {std::uint16_t(0), std::uint16_t(32768)}) {
        // The range is 1 to 32767; Record writes these with a valid checksum, so only the range
        // check refuses them.
        const std::vector<std::uint8_t> bytes = Record({1, bad});
        std::vector<std::uint16_t> ticks(2, 9);
        EXPECT_EQ(payload::ReadDurations(bytes.data(), bytes.size(), 2, ticks.data()),
                  DurationsFault::TicksOutOfRange);
        EXPECT_EQ(ticks, std::vector<std::uint16_t>(2, 9));
    }
}

// Marks the fake display window loaded before each load; Ticks reads back frames 1 to FrameCount.
class LoadDurationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFake();
        fake.window.loaded = true;
    }
    static std::vector<std::int32_t> Ticks() {
        std::vector<std::int32_t> ticks;
        for (std::int32_t i = 1; i <= frmDisplay.Table.FrameCount; ++i)
            ticks.push_back(frmDisplay.Table.TicksAt(i));
        return ticks;
    }
};

TEST_F(LoadDurationsTest, TheLoaderTakesAWholeRecordAndPlaysOnWithoutABadOne) {
    const std::vector<std::uint8_t> good = Record({30, 1, 45});
    std::vector<std::uint8_t> cut(good.begin(), good.end() - 2);
    std::vector<std::uint8_t> damaged = good;
    // Flips bit 6 of byte 12, the low byte of the second tick, turning 1 into 65; that is still in
    // range, so the checksum catches it.
    damaged[12] ^= 0x40;
    const struct {
        const char* what;
        std::vector<std::uint8_t> tail;
        std::vector<std::int32_t> ticks;
    } cases[] = {
        {"a whole record", good, {30, 1, 45}},
        {"a record with more bytes after it",
         [&] {
             auto more = good;
             // 300 filler bytes after a whole record are ignored.
             more.resize(more.size() + 300, 0xEE);
             return more;
         }(),
         {30, 1, 45}},
        {"no record", {}, {1, 1, 1}},
        // There but damaged: a safe stay for every frame, not one tick that would flash them.
        {"a record cut short", cut, {75, 75, 75}},
        {"a damaged record", damaged, {75, 75, 75}},
        {"random bytes", std::vector<std::uint8_t>(5000, 0x5A), {1, 1, 1}},
    };
    for (const auto& c : cases) {
        SetUp();
        FakeSaver saver(3);
        // Three JPEG records, then the tail where a durations record would sit.
        saver.Record(FakeJpeg(4, 4)).Record(FakeJpeg(5, 5)).Record(FakeJpeg(6, 6)).Raw(c.tail);
        InstallSaver(saver);
        EXPECT_TRUE(LoadFrames(frmDisplay.Table)) << c.what;
        // Every tail, damaged ones included, loads without a message.
        EXPECT_TRUE(fake.window.messages.empty()) << c.what;
        EXPECT_EQ(Ticks(), c.ticks) << c.what;
        // However long the tail, the loader asks for no more than a three-frame record.
        EXPECT_LE(fake.files.largestReadAsked, payload::DurationsRecordSize(3)) << c.what;
    }
}

TEST_F(LoadDurationsTest, ALaterLoadWithoutARecordForgetsTheEarlierDurations) {
    FakeSaver with(2);
    with.Record(FakeJpeg(4, 4)).Record(FakeJpeg(5, 5)).Raw(Record({7, 8}));
    InstallSaver(with);
    ASSERT_TRUE(LoadFrames(frmDisplay.Table));
    ASSERT_EQ(Ticks(), (std::vector<std::int32_t>{7, 8}));
    // The second saver has nothing after its frames, so the ticks fall back to 1 instead of
    // keeping 7 and 8.
    InstallSaver(FakeSaver(2).Record(FakeJpeg(4, 4)).Record(FakeJpeg(5, 5)));
    ASSERT_TRUE(LoadFrames(frmDisplay.Table));
    EXPECT_EQ(Ticks(), (std::vector<std::int32_t>{1, 1}));
}

}  // namespace
