// Each frame's JPEG header is read before the frame reaches the decoder, found where a decoder
// would find it: a frame the decoder would be asked to make huge, a frame that is no JPEG,
// and frames whose pixels the process could not hold take the error exit undecoded. Under
// Wine, frames claiming 20000 x 20000 and more hung or crashed the player in its decoder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "display/display_state.h"
#include "payload/load_frames.h"
#include "tests/fake/fake_platform.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// SOI, the given segments, then a few bytes standing in for the image data.
Bytes Jpeg(const Bytes& segments) {
    Bytes bytes{0xFF, 0xD8};
    bytes.insert(bytes.end(), segments.begin(), segments.end());
    bytes.insert(bytes.end(), {0xFF, 0xDA, 0x00, 0x02, 0x12, 0x34, 0xFF, 0xD9});
    return bytes;
}

Bytes FrameHeader(std::uint8_t marker, int width, int height) {
    return JpegFrameHeader(marker, width, height);
}

const Bytes kApp0{0xFF, 0xE0, 0x00, 0x06, 'J', 'F', 'I', 'F'};

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class FrameCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFake();
        fake.window.loaded = true;
    }
    void TearDown() override { frmDisplay.Table.ReleaseAll(); }

    // Loads a saver of frame 1 (a 187 x 199 frame) and then `second`.
    bool LoadWithSecondFrame(const Bytes& second) {
        InstallSaver(FakeSaver(2).Record(FakeJpeg(187, 199)).Record(second));
        return LoadFrames(frmDisplay.Table);
    }
    void ExpectRefusedUndecoded(bool loaded) {
        EXPECT_FALSE(loaded);
        EXPECT_EQ(fake.pictures.decodeCalls, 1) << "only frame 1 reaches the decoder";
        EXPECT_EQ(fake.window.messages,
                  std::vector<std::string>{"Error|This scr file is corrupt!"});
        EXPECT_EQ(fake.pictures.live, 0) << "the unload released frame 1";
    }
};

TEST_F(FrameCheckTest, FramesTheDecoderCannotBeTrustedWithTakeTheErrorExitUndecoded) {
    struct Case {
        const char* name;
        Bytes jpeg;
    };
    const Case cases[] = {
        {"32767 x 32767", Jpeg(FrameHeader(0xC0, 32767, 32767))},
        {"30000 x 30000", Jpeg(FrameHeader(0xC2, 30000, 30000))},
        {"20000 x 20000", Jpeg(FrameHeader(0xC0, 20000, 20000))},
        {"16385 wide", Jpeg(FrameHeader(0xC0, 16385, 100))},
        {"16385 high, progressive", Jpeg(FrameHeader(0xC2, 100, 16385))},
        {"65535 x 65535 after an APP0 segment",
         Jpeg(Concat(kApp0, FrameHeader(0xC0, 65535, 65535)))},
        {"fill bytes before the frame header",
         Jpeg(Concat({0xFF, 0xFF}, FrameHeader(0xC1, 20000, 1)))},
        {"stray bytes after SOI hiding 49157 x 27397",
         Jpeg(Concat({0x00, 0x12, 0x34}, FrameHeader(0xC0, 49157, 27397)))},
        {"stray bytes after APP0 hiding 20000 x 20000",
         Jpeg(Concat(Concat(kApp0, {0x7A, 0x00}), FrameHeader(0xC0, 20000, 20000)))},
        {"a BMP", Concat({'B', 'M', 0x46, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0}, Bytes(50, 0))},
        {"image data before any frame header", Jpeg(kApp0)},
        {"a size in a DHT segment only",
         Jpeg(Concat({0xFF, 0xC4, 0x00, 0x0B, 0x08, 0x7F, 0xFF, 0x7F, 0xFF, 0x01, 0x01, 0x11, 0x00},
                     {}))},
        {"frame header cut short", Bytes{0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ExpectRefusedUndecoded(LoadWithSecondFrame(c.jpeg));
        TearDown();
    }
}

TEST_F(FrameCheckTest, FramesUpTo16384OnASideAreDecoded) {
    const Bytes frames[] = {
        Jpeg(FrameHeader(0xC0, 16384, 16384)),
        Jpeg(Concat(kApp0, FrameHeader(0xC0, 1600, 1200))),
        Jpeg(Concat(Concat(kApp0, {0x00, 0x00}), FrameHeader(0xC2, 640, 480))),
    };
    for (const Bytes& frame : frames) {
        SetUp();
        EXPECT_TRUE(LoadWithSecondFrame(frame));
        EXPECT_EQ(fake.pictures.decodeCalls, 2);
        EXPECT_TRUE(fake.window.messages.empty());
        TearDown();
    }
}

// Each frame's pixels (width x height x 4, from its header) are counted against the memory
// the process had left when the load began, less a margin of 64 MiB.
TEST_F(FrameCheckTest, FramesWhosePixelsWouldNotFitTakeTheErrorExitBeforeTheyAreDecoded) {
    constexpr std::uint64_t kMargin = 64ull << 20;
    constexpr std::uint64_t kFrameBytes = 1000ull * 1000 * 4;
    struct Case {
        const char* name;
        std::uint64_t memoryLeft;
        int decodedBeforeTheExit;  // -1: all three load
    };
    const Case cases[] = {
        {"room for all three", kMargin + 3 * kFrameBytes, -1},
        {"one byte short of the third", kMargin + 3 * kFrameBytes - 1, 2},
        {"room for one", kMargin + kFrameBytes, 1},
        {"less than the margin", kMargin - 1, 0},
        {"nothing reported", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        fake.pictures.memoryLeft = c.memoryLeft;
        InstallSaver(FakeSaver(3)
                         .Record(FakeJpeg(1000, 1000))
                         .Record(FakeJpeg(1000, 1000))
                         .Record(FakeJpeg(1000, 1000)));
        const bool loaded = LoadFrames(frmDisplay.Table);
        if (c.decodedBeforeTheExit < 0) {
            EXPECT_TRUE(loaded);
            EXPECT_EQ(fake.pictures.live, 3);
        } else {
            EXPECT_FALSE(loaded);
            EXPECT_EQ(fake.pictures.decodeCalls, c.decodedBeforeTheExit);
            EXPECT_EQ(fake.window.messages,
                      std::vector<std::string>{"Error|This scr file is corrupt!"});
            EXPECT_EQ(fake.pictures.live, 0);
        }
        TearDown();
    }
}

}  // namespace
