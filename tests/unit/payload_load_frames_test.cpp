/*
 * Tests LoadFrames reading a saver file through the fake platform. Past a fixed-size template come
 * a 10-byte header (FrameCount, HoldTicks, HideCredit) and then, for each frame, a FrameSize field
 * and that many JPEG bytes. Each frame is handed to a decode queue whose results land in
 * FrameTable slots 1 to FrameCount in record order. A normal end shows the hourglass and then the
 * default pointer and closes every file handle and queue. A short file, a missing saver, a bad
 * FrameSize or a frame that fails to decode takes the error exit, while a FrameCount outside 1 to
 * 1024 loads nothing without error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/display_state.h"
#include "payload/load_frames.h"
#include "payload/payload_format.h"
#include "tests/fake/fake_platform.h"

namespace {

using platform::Pointer;

class LoadFramesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFake();
        fake.window.loaded = true;  // LoadFrames runs inside the display window's resize
    }
    FrameTable& Table() { return frmDisplay.Table; }

    // The pointer history must be exactly hourglass then default, so a load that never restores
    // the pointer fails here.
    void ExpectNormalEnd(bool result) {
        EXPECT_TRUE(result);
        EXPECT_EQ(fake.window.beeps, 0);
        EXPECT_TRUE(fake.window.messages.empty());
        EXPECT_TRUE(fake.window.loaded);
        EXPECT_EQ(fake.window.displayPointerHistory,
                  (std::vector<Pointer>{Pointer::Hourglass, Pointer::Default}));
        EXPECT_EQ(fake.files.openHandles, 0);
        EXPECT_EQ(fake.pictures.openQueues, 0) << "the decode queue outlived the load";
    }
    // The error exit beeps once, shows the message with the default pointer, and unloads the
    // window once, which releases whatever was decoded.
    void ExpectErrorExit(bool result) {
        EXPECT_FALSE(result);
        EXPECT_EQ(fake.window.beeps, 1);
        EXPECT_EQ(fake.window.messages,
                  std::vector<std::string>{"Error|This scr file is corrupt!"});
        EXPECT_EQ(fake.window.pointerAtMessage, Pointer::Default);
        EXPECT_FALSE(fake.window.loaded);
        EXPECT_EQ(fake.window.unloadCount, 1);
        EXPECT_EQ(fake.files.openHandles, 0);
        EXPECT_EQ(fake.pictures.openQueues, 0) << "the decode queue outlived the load";
    }
};

TEST_F(LoadFramesTest, DecodesEveryRecordInFileOrder) {
    // FakeSaver takes FrameCount, HoldTicks and HideCredit; the second JPEG is padded to 300
    // bytes.
    InstallSaver(FakeSaver(3, 7, -2)
                     .Record(FakeJpeg(187, 199))
                     .Record(FakeJpeg(10, 20, 300))
                     .Record(FakeJpeg(30, 40)));
    ExpectNormalEnd(LoadFrames(Table()));

    // The file is opened once for the whole load.
    EXPECT_EQ(fake.files.opens, 1);
    EXPECT_EQ(Table().FrameCount, 3);
    EXPECT_EQ(Table().HoldTicks, 7);
    EXPECT_EQ(Table().HideCredit, -2);
    // Template 45056 plus header 10 plus the FrameSize field 4 puts frame 1 at 45070. Its 16 bytes
    // and the next field put frame 2 at 45090, and frame 2's 300 bytes and a field put frame 3 at
    // 45394.
    const int sizes[][2] = {{187, 199}, {10, 20}, {30, 40}};
    for (int i = 1; i <= 3; ++i) {
        const FakePicture* picture = AsFake(Table().At(i));
        ASSERT_NE(picture, nullptr) << "frame " << i;
        EXPECT_EQ(picture->width, sizes[i - 1][0]);
        EXPECT_EQ(picture->height, sizes[i - 1][1]);
        // Serials number the decodes, so 1 to 3 here show that each record was decoded once, in
        // order.
        EXPECT_EQ(picture->serial, i);
    }
    // Where each frame's bytes start in the file: after the template, the header and each
    // record's FrameSize field.
    EXPECT_EQ(fake.pictures.queuedOffsets,
              (std::vector<std::uint64_t>{45056 + 10 + 4, 45070 + 16 + 4, 45090 + 300 + 4}));
    // Slots 0 and FrameCount + 1 stay empty.
    EXPECT_EQ(Table().Frames[0], nullptr);
    EXPECT_EQ(Table().Frames[4], nullptr);
}

// Past the last record the loader looks only as far as a durations record would reach.
TEST_F(LoadFramesTest, BytesAfterTheLastRecordAreReadOnlyAsFarAsDurations) {
    FakeSaver saver(1);
    saver.Record(FakeJpeg(5, 6, 40));
    // Where record 1 ends, counted from the end of the template.
    const std::uint64_t payloadEnd = saver.bytes.size() - payload::kTemplateSize;
    // A FrameSize of -1 and 5000 bytes follow; with FrameCount 1 they are only the tail and are
    // never read as a record.
    saver.FrameSize(-1).Raw(std::vector<std::uint8_t>(5000, 0xEE));
    InstallSaver(saver);

    ExpectNormalEnd(LoadFrames(Table()));
    EXPECT_EQ(Table().FrameCount, 1);
    // Reads stop at payloadEnd plus a one-frame durations record, not at the end of the file.
    EXPECT_EQ(fake.files.bytesRead, payloadEnd + payload::DurationsRecordSize(1));
}

TEST_F(LoadFramesTest, FrameCountOutsideTheRangeLoadsNothingSilently) {
    // Valid counts are 1 to 1024; 0, negatives and 1025 load nothing yet end normally.
    for (std::int32_t count : {0, -1, 1025, INT32_MIN}) {
        SetUp();
        InstallSaver(FakeSaver(count, -5, 1).Record(FakeJpeg(5, 5)));
        ExpectNormalEnd(LoadFrames(Table()));
        // The header's fields are stored as read, whether in range or not.
        EXPECT_EQ(Table().FrameCount, count);
        EXPECT_EQ(Table().HoldTicks, -5);
        EXPECT_EQ(Table().HideCredit, 1);
        // One read covers the header only; no FrameSize field is read.
        EXPECT_EQ(fake.files.readCalls, 1) << "only the header is read for FrameCount " << count;
        EXPECT_EQ(fake.pictures.decodeCalls, 0);
        EXPECT_EQ(Table().At(1), nullptr);
    }
}

TEST_F(LoadFramesTest, AcceptsTheLargestFrameCount) {
    FakeSaver saver(1024);
    // Widths 1 to 1024 tell the frames apart; the third argument makes each JPEG 6 bytes.
    for (int i = 0; i < 1024; ++i) saver.Record(FakeJpeg(i + 1, 2, 6));
    InstallSaver(saver);
    ExpectNormalEnd(LoadFrames(Table()));
    ASSERT_NE(Table().At(1024), nullptr);
    EXPECT_EQ(AsFake(Table().At(1024))->width, 1024);
    EXPECT_EQ(fake.pictures.live, 1024);
}

TEST_F(LoadFramesTest, ALaterLoadReleasesTheEarlierPicturesOrKeepsThemWithoutFrames) {
    InstallSaver(FakeSaver(2).Record(FakeJpeg(1, 1)).Record(FakeJpeg(2, 2)));
    ASSERT_TRUE(LoadFrames(Table()));
    // Loading the same saver again gives frame 1 serial 3, so it was decoded anew, and live 2
    // shows the first pictures were released.
    ASSERT_TRUE(LoadFrames(Table()));
    EXPECT_EQ(fake.pictures.live, 2);
    EXPECT_EQ(AsFake(Table().At(1))->serial, 3);

    // A payload without accepted frames leaves Frames as it was, but shows none of them.
    InstallSaver(FakeSaver(0));
    // FrameCount 0 decodes nothing, so the two pictures stay live, but At gives nothing for an
    // index past FrameCount.
    ASSERT_TRUE(LoadFrames(Table()));
    EXPECT_EQ(fake.pictures.live, 2);
    EXPECT_EQ(Table().At(1), nullptr);
}

// Describes record 3 of a four-frame saver, which follows two good records.
struct BadRecordCase {
    const char* what;
    std::int32_t frameSize;  // of record 3
    std::size_t bytesAfter;  // bytes the file holds after that FrameSize field
};

// Names each parameter by its what in test output.
void PrintTo(const BadRecordCase& c, std::ostream* out) { *out << c.what; }

class BadRecordTest : public LoadFramesTest, public ::testing::WithParamInterface<BadRecordCase> {};

TEST_P(BadRecordTest, TakesTheErrorExitAfterTheEarlierRecords) {
    const BadRecordCase& c = GetParam();
    FakeSaver saver(4, 3, 1);
    saver.Record(FakeJpeg(8, 8)).Record(FakeJpeg(9, 9)).FrameSize(c.frameSize);
    // The 0xD8 filler stands where the frame bytes would be.
    saver.Raw(std::vector<std::uint8_t>(c.bytesAfter, 0xD8));
    InstallSaver(saver);

    ExpectErrorExit(LoadFrames(frmDisplay.Table));
    // Records 1 and 2 decode before record 3 fails its FrameSize check.
    EXPECT_EQ(fake.pictures.decodeCalls, 2) << c.what;
    EXPECT_EQ(frmDisplay.Table.FrameCount, 4);
    EXPECT_EQ(frmDisplay.Table.HoldTicks, 3);
    // Nothing beyond the file was asked for, whatever the FrameSize claimed (records 1 and 2
    // are 16 bytes each).
    EXPECT_LE(fake.files.largestReadAsked, std::max<std::size_t>(16, c.bytesAfter)) << c.what;
}

// The cases are sizes below 1, a size one byte past the 100 left, INT32_MAX, and a size of 16
// where the file ends right after the field.
INSTANTIATE_TEST_SUITE_P(
    Records, BadRecordTest,
    ::testing::Values(BadRecordCase{"FrameSize 0", 0, 100}, BadRecordCase{"FrameSize -1", -1, 100},
                      BadRecordCase{"FrameSize INT32_MIN", INT32_MIN, 100},
                      BadRecordCase{"one byte more than the file holds", 101, 100},
                      BadRecordCase{"FrameSize INT32_MAX", INT32_MAX, 100},
                      BadRecordCase{"FrameSize of a file that ends after the field", 16, 0}));

TEST_F(LoadFramesTest, ARecordThatDoesNotDecodeTakesTheErrorExit) {
    // A frame header that gives no size passes the loader's checks; decoders refuse it.
    InstallSaver(FakeSaver(2).Record(FakeJpeg(4, 4)).Record(FakeJpeg(0, 4)));
    ExpectErrorExit(LoadFrames(Table()));
    // Both records reach the decoder; the second, with width 0, fails there.
    EXPECT_EQ(fake.pictures.decodeCalls, 2);
}

TEST_F(LoadFramesTest, FramesDecodedOutOfOrderKeepTheOrderOfTheirRecords) {
    // The fake finishes decodes last to first; serial 4 - i confirms it, and width 3 + 2i shows
    // that each frame lands in its record's slot.
    fake.pictures.decodeInReverse = true;
    InstallSaver(
        FakeSaver(3).Record(FakeJpeg(5, 6)).Record(FakeJpeg(7, 8)).Record(FakeJpeg(9, 10)));
    ExpectNormalEnd(LoadFrames(Table()));
    for (int i = 1; i <= 3; ++i) {
        ASSERT_NE(Table().At(i), nullptr);
        EXPECT_EQ(AsFake(Table().At(i))->width, 3 + 2 * i);
        EXPECT_EQ(AsFake(Table().At(i))->serial, 4 - i);
    }
}

TEST_F(LoadFramesTest, AFrameThatFailsAfterLaterRecordsWereReadStillTakesTheErrorExit) {
    // Frame 1 fails only once the queue is finished, after records 2 and 3 have been handed
    // over; they decode, and the unload releases them.
    InstallSaver(
        FakeSaver(3).Record(FakeJpeg(0, 4)).Record(FakeJpeg(7, 8)).Record(FakeJpeg(9, 10)));
    ExpectErrorExit(LoadFrames(Table()));
    // All three decode before frame 1's failure is seen, and live 0 shows the unload released
    // them.
    EXPECT_EQ(fake.pictures.decodeCalls, 3);
    EXPECT_EQ(fake.pictures.live, 0);
}

TEST_F(LoadFramesTest, ShortFilesTakeTheErrorExit) {
    // The template is 45056 bytes and the header 10, so 45063 cuts the header after 7 bytes and
    // 45068 cuts the FrameSize field after 2; readsAllowed counts the reads made before the
    // failure.
    struct {
        const char* what;
        std::size_t length;
        std::uint64_t readsAllowed;
    } cases[] = {
        {"the bare template", 45056, 0},
        {"a shorter file", 100, 0},
        {"a header cut short", 45063, 1},
        {"a FrameSize field cut short", 45068, 2},
    };
    for (auto c : cases) {
        SetUp();
        FakeSaver saver(1);
        saver.Record(FakeJpeg(3, 3));
        // Cuts the full file to the case's length.
        saver.bytes.resize(c.length);
        InstallSaver(saver);
        ExpectErrorExit(LoadFrames(Table()));
        EXPECT_EQ(static_cast<std::uint64_t>(fake.files.readCalls), c.readsAllowed) << c.what;
        EXPECT_EQ(fake.pictures.decodeCalls, 0) << c.what;
    }
}

TEST_F(LoadFramesTest, AMissingSaverTakesTheErrorExit) {
    // With no saver installed, the open is tried once and fails.
    ExpectErrorExit(LoadFrames(Table()));
    EXPECT_EQ(fake.files.opens, 1);
}

TEST(PayloadFormat, ReadsTheHeaderLittleEndianAndSigned) {
    // Little-endian: 0x0F,0,0,0 is FrameCount 15, 0xFE,0xFF,0xFF,0xFF is HoldTicks -2, and
    // 0x00,0x80 is the 16-bit HideCredit -32768.
    const std::uint8_t bytes[payload::kHeaderSize] = {0x0F, 0,    0,    0,    0xFE,
                                                      0xFF, 0xFF, 0xFF, 0x00, 0x80};
    payload::PayloadHeader header = payload::ParseHeader(bytes);
    EXPECT_EQ(header.FrameCount, 15);
    EXPECT_EQ(header.HoldTicks, -2);
    EXPECT_EQ(header.HideCredit, INT16_MIN);

    std::uint8_t written[payload::kHeaderSize] = {};
    // Writing the parsed header gives back the same 10 bytes.
    payload::WriteHeader(header, written);
    EXPECT_EQ(std::vector<std::uint8_t>(written, written + 10),
              std::vector<std::uint8_t>(bytes, bytes + 10));
}

TEST(PayloadFormat, ChecksAFrameSizeAgainstTheBytesLeft) {
    using payload::RecordFault;
    // The arguments are the size, where the frame begins and where the file ends: 90 + 10 ends
    // exactly at 100.
    EXPECT_EQ(payload::CheckFrameSize(10, 90, 100), RecordFault::None);
    EXPECT_EQ(payload::CheckFrameSize(11, 90, 100), RecordFault::SizePastEnd);
    // A start already past the end fails even for size 1.
    EXPECT_EQ(payload::CheckFrameSize(1, 101, 100), RecordFault::SizePastEnd);
    EXPECT_EQ(payload::CheckFrameSize(0, 90, 100), RecordFault::SizeBelowOne);
    EXPECT_EQ(payload::CheckFrameSize(INT32_MIN, 90, 100), RecordFault::SizeBelowOne);
    // The file end is held in 64 bits, since 2^40 does not fit in 32.
    EXPECT_EQ(payload::CheckFrameSize(INT32_MAX, 0, 1ull << 40), RecordFault::None);
}

}  // namespace
