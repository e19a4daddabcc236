// The fixture script's saver has the layout of the reference payload.
#include <gtest/gtest.h>

#include <cstdlib>

#include "scrpack_test_files.h"
#include "tools/scrpack/jpeg_facts.h"
#include "tools/scrpack/saver_layout.h"

namespace {

// Runs the fixture script through the shell, passing the built scrpack and a template written into
// the temporary folder, with all output sent to a log there. A non-zero status fails the test and
// shows the command.
TEST(ReferenceFixture, HasTheReferencePayloadLayout) {
    TempFolder dir;
    WriteBytes(dir / "player.scr", StandInTemplate());
    std::string command = std::string(LUMENWEAVE_SOURCE_DIR) +
                          "/scripts/make-reference-fixture.sh --scrpack '" + SCRPACK_PROGRAM +
                          "' --template '" + (dir / "player.scr").string() + "' '" +
                          dir.path().string() + "' >'" + (dir / "log").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    Bytes saver = ReadBytes(dir / "reference-like.scr");
    Bytes first = ReadBytes(dir / "reference-frames" / "frame-0001.jpg");
    ASSERT_GT(saver.size(), 45056u + 16u);
    ASSERT_GT(first.size(), 1000u);
    // These are the 16 bytes after the 45056-byte template. They hold the header (FrameCount 15,
    // HoldTicks 0, HideCredit 0), then record 1's FrameSize in little-endian order with a zero top
    // byte, then the JPEG start marker FF D8.
    const Bytes head(saver.begin() + 45056, saver.begin() + 45056 + 16);
    const Bytes expected{0x0F,
                         0,
                         0,
                         0,
                         0,
                         0,
                         0,
                         0,
                         0,
                         0,
                         std::uint8_t(first.size()),
                         std::uint8_t(first.size() >> 8),
                         std::uint8_t(first.size() >> 16),
                         0,
                         0xFF,
                         0xD8};
    EXPECT_EQ(head, expected);

    scrpack::SaverLayout layout = scrpack::ReadLayout(saver);
    EXPECT_TRUE(layout.problems.empty());
    ASSERT_EQ(layout.records.size(), 15u);
    // No durations or show record follows, so the 15th record ends the file.
    EXPECT_EQ(layout.endOfRecords, saver.size()) << "the file ends right after the 15th record";
    // Every frame of the fixture is a baseline, three-component JPEG of 187 x 199 pixels,
    // inspected in place within the saver.
    for (const auto& record : layout.records) {
        scrpack::JpegFacts facts =
            scrpack::InspectJpeg(std::span(saver).subspan(record.dataOffset, record.size));
        EXPECT_EQ(facts.problem, "");
        EXPECT_EQ(facts.coding, "baseline");
        EXPECT_EQ(facts.width, 187);
        EXPECT_EQ(facts.height, 199);
        EXPECT_EQ(facts.components, 3);
    }
}

}  // namespace
