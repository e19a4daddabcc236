/*
 * Tests the two byte-level checks the packer runs before it builds a saver. InspectJpeg reports a
 * JPEG's size, coding and component count, or names the first thing a decoder would refuse.
 * ReadLayout walks the records that follow the player template and reports where the layout first
 * breaks. Every input comes from MakeJpeg or StandInTemplate, so each case changes one field of an
 * otherwise good file.
 */
#include <gtest/gtest.h>

#include "scrpack_test_files.h"
#include "tools/scrpack/jpeg_facts.h"
#include "tools/scrpack/saver_layout.h"

namespace {

using scrpack::InspectJpeg;

// Each case must report no problem and must return the shape's width, height and components
// unchanged. Only the coding name varies: the sof byte picks it, and the default shape reads as
// baseline. The 16384 by 16384 case sits exactly on the limit that the next test rejects at 16385.
TEST(InspectJpeg, ReadsSizeAndCodingOfWhatPlays) {
    struct {
        JpegShape shape;
        const char* coding;
    } cases[] = {
        {{}, "baseline"},
        {{.width = 640, .height = 480, .sof = 0xC2}, "progressive"},
        {{.width = 1, .height = 2, .components = 1}, "baseline"},
        {{.components = 1, .sof = 0xC2}, "progressive"},
        {{.sof = 0xC1}, "extended"},
        {{.width = 16384, .height = 16384}, "baseline"},
    };
    for (const auto& c : cases) {
        scrpack::JpegFacts facts = InspectJpeg(MakeJpeg(c.shape));
        EXPECT_EQ(facts.problem, "");
        EXPECT_EQ(facts.coding, c.coding);
        EXPECT_EQ(facts.width, c.shape.width);
        EXPECT_EQ(facts.height, c.shape.height);
        EXPECT_EQ(facts.components, c.shape.components);
    }
    // Zero bytes after the end marker must not count as a fault.
    Bytes padded = MakeJpeg();
    padded.insert(padded.end(), 3, 0);
    EXPECT_EQ(InspectJpeg(padded).problem, "");
}

TEST(InspectJpeg, NamesWhatTheDecoderWouldRefuse) {
    Bytes png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes cutInSegment = MakeJpeg();
    // MakeJpeg's leading segment is 20 bytes long, so keeping 24 bytes stops the file four bytes
    // into the frame header.
    cutInSegment.resize(24);
    Bytes noFrame{0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0x00, 0xFF, 0xD9};
    // Decoders skip the three stray bytes after SOI and read the frame header behind them.
    Bytes strayThenHuge = MakeJpeg({.width = 49157, .height = 27397});
    // The frame header is still whole but starts three bytes later, and the case expects its
    // oversized claim to be found and quoted.
    strayThenHuge.insert(strayThenHuge.begin() + 2, {0x00, 0x12, 0x34});
    struct {
        const char* what;
        Bytes bytes;
        const char* problemPart;
    } cases[] = {
        {"PNG", png, "start marker"},
        {"empty", {}, "start marker"},
        {"lossless", MakeJpeg({.sof = 0xC3}), "lossless"},
        {"arithmetic", MakeJpeg({.sof = 0xC9}), "arithmetic"},
        {"CMYK", MakeJpeg({.components = 4}), "4 colour components"},
        {"12-bit", MakeJpeg({.precision = 12}), "12-bit"},
        {"no size", MakeJpeg({.height = 0}), "no size"},
        {"wider than the player takes", MakeJpeg({.width = 40000}), "at most 16384"},
        {"higher than the player takes", MakeJpeg({.height = 16385}), "at most 16384"},
        {"a claim hidden behind stray bytes", strayThenHuge, "claims 49157 x 27397"},
        {"BMP", {'B', 'M', 0x36, 0, 0, 0, 0, 0}, "start marker"},
        {"no end marker", MakeJpeg({.endMarker = false}), "cut short"},
        {"cut in a segment", cutInSegment, "cut short"},
        {"no frame header", noFrame, "no frame header"},
    };
    // Only a fragment of each message is matched, so the wording around it can change. InspectJpeg
    // runs a second time only to print the full message when a case fails.
    for (const auto& c : cases) {
        EXPECT_NE(InspectJpeg(c.bytes).problem.find(c.problemPart), std::string::npos)
            << c.what << ": " << InspectJpeg(c.bytes).problem;
    }
}

// The packer judges a saver by the loader's rules.
TEST(ReadLayout, FindsTheRecordsAndTheFirstFaultInTheirLayout) {
    Bytes jpeg = MakeJpeg();
    // Builds a saver file in three parts. First comes the template. Then comes a header of
    // FrameCount, a zero word and two zero bytes. Then comes one record per entry of sizes, each a
    // FrameSize followed by at most dataBytes of the JPEG. put writes little-endian, so 151
    // becomes 97 00 00 00 and -7 becomes F9 FF FF FF.
    auto saver = [&](std::int32_t count, std::vector<std::int32_t> sizes, std::size_t dataBytes) {
        Bytes bytes = StandInTemplate();
        auto put = [&](std::int32_t v) {
            for (int i = 0; i < 4; ++i)
                bytes.push_back(
                    static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        };
        put(count);
        put(0);
        bytes.insert(bytes.end(), {0, 0});
        for (std::int32_t size : sizes) {
            put(size);
            bytes.insert(bytes.end(), jpeg.begin(),
                         jpeg.begin() + std::min<std::size_t>(dataBytes, jpeg.size()));
        }
        return bytes;
    };
    const std::int32_t n = static_cast<std::int32_t>(jpeg.size());
    struct {
        const char* what;
        Bytes file;
        std::size_t located;
        const char* problem;
    } cases[] = {
        {"sound", saver(2, {n, n}, jpeg.size()), 2, ""},
        {"a second record past FrameCount", saver(1, {n, n}, jpeg.size()), 1, ""},
        {"FrameCount 0", saver(0, {n}, jpeg.size()), 0, ""},
        {"FrameCount 1025", saver(1025, {n}, jpeg.size()), 0, ""},
        {"bare template", StandInTemplate(), 0,
         "the file is 45056 bytes: nothing follows the 45056-byte player"},
        {"header cut", Bytes(45060, 0), 0,
         "the payload header is cut short: the file ends 4 bytes into it"},
        {"FrameSize 0", saver(3, {n, 0}, jpeg.size()), 1, "record 2: FrameSize 0 is below 1"},
        {"FrameSize -7", saver(3, {-7}, jpeg.size()), 0, "record 1: FrameSize -7 is below 1"},
        {"record cut", saver(1, {n}, 10), 0,
         "record 1: FrameSize 151 runs past the end of the file (10 bytes left)"},
        {"field cut", saver(2, {n}, jpeg.size()), 1,
         "record 2: the file ends inside its FrameSize field"},
    };
    // The expected messages quote 151, so this check catches a change in MakeJpeg's default
    // output. The cases show that records are read only up to FrameCount and that counts of 0 and
    // 1025 locate nothing without raising a fault. A file that ends after one good record fails on
    // "record 2", with that good record still counted as located.
    ASSERT_EQ(n, 151);
    // Reading stops at the first fault, so each case gets at most one problem, and only the
    // records before that fault are counted.
    for (const auto& c : cases) {
        scrpack::SaverLayout layout = scrpack::ReadLayout(c.file);
        EXPECT_EQ(layout.records.size(), c.located) << c.what;
        EXPECT_EQ(layout.problems.empty() ? "" : layout.problems.front(), std::string(c.problem))
            << c.what;
        EXPECT_LE(layout.problems.size(), 1u) << c.what;
    }
}

}  // namespace
