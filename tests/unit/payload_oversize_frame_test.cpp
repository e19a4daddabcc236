// A frame whose JPEG header declares a side longer than the layout's 16-bit positions can
// place is refused before it reaches the decoder: under Wine, decoding a frame that claims
// 40000 x 40000 pixels crashed the player instead of failing.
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

// A frame header: marker, length 11, 8-bit samples, height, width, one component.
Bytes FrameHeader(std::uint8_t marker, int width, int height) {
    return {0xFF, marker, 0x00, 0x0B, 0x08,
            static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
            static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width),
            0x01, 0x01, 0x11, 0x00};
}

const Bytes kApp0{0xFF, 0xE0, 0x00, 0x06, 'J', 'F', 'I', 'F'};

struct Case {
    const char* name;
    Bytes jpeg;
    bool refused;
};

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(PayloadOversizeFrame, AFrameDeclaredBeyond32767PixelsTakesTheErrorExitUndecoded) {
    const Case cases[] = {
        {"baseline 40000 x 100", Jpeg(FrameHeader(0xC0, 40000, 100)), true},
        {"progressive 100 x 40000", Jpeg(FrameHeader(0xC2, 100, 40000)), true},
        {"65535 x 65535 after an APP0 segment", Jpeg(Concat(kApp0, FrameHeader(0xC0, 65535, 65535))), true},
        {"fill bytes before the frame header", Jpeg(Concat({0xFF, 0xFF}, FrameHeader(0xC1, 32768, 1))), true},
        {"32767 x 32767", Jpeg(FrameHeader(0xC0, 32767, 32767)), false},
        {"1600 x 1200", Jpeg(Concat(kApp0, FrameHeader(0xC0, 1600, 1200))), false},
        {"a huge size in a DHT segment, not a frame header", Jpeg(FrameHeader(0xC4, 65535, 65535)), false},
        {"frame header cut short", Bytes{0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0xFF}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetFake();
        fake.window.loaded = true;
        InstallSaver(FakeSaver(2).Record(FakeJpeg(187, 199)).Record(c.jpeg));
        const bool loaded = LoadFrames(frmDisplay.Table);
        EXPECT_EQ(loaded, !c.refused);
        if (c.refused) {
            EXPECT_EQ(fake.pictures.decodeCalls, 1) << "only frame 1 reaches the decoder";
            EXPECT_EQ(fake.window.messages, std::vector<std::string>{"Error|This scr file is corrupt!"});
            EXPECT_EQ(fake.pictures.live, 0) << "the unload released frame 1";
        } else {
            EXPECT_EQ(fake.pictures.decodeCalls, 2);
            EXPECT_TRUE(fake.window.messages.empty());
        }
        frmDisplay.Table.ReleaseAll();
    }
}

}  // namespace
