// The built program end to end: what it writes, prints and refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <tuple>

#include "common/product_info.h"
#include "common/show_choices.h"
#include "payload/payload_format.h"
#include "scrpack_test_files.h"

namespace {

// The bytes are taken as characters unchanged, so carriage returns or a missing final newline show
// up in comparisons.
std::string ReadText(const fs::path& path) {
    const Bytes bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Counts newline characters, so a one-line message ending in a newline gives 1 and empty output
// gives 0.
std::size_t Lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class ScrpackTest : public ::testing::Test {
protected:
    // The two templates are built with different bytes, 0x11 and 0x22, so a saver shows which one
    // it carries. The frames are the default JPEG (187 x 199, baseline, 3 components, as info
    // reports), a 20 x 10 one-component progressive JPEG, and a default JPEG with 3000 bytes of
    // scan data.
    void SetUp() override {
        WriteBytes(dir / "player.scr", StandInTemplate(0x11));
        WriteBytes(dir / "other-player.scr", StandInTemplate(0x22));
        frames = {
            MakeJpeg(),
            MakeJpeg({.width = 20, .height = 10, .components = 1, .sof = 0xC2, .scanBytes = 7}),
            MakeJpeg({.scanBytes = 3000})};
        for (std::size_t i = 0; i < frames.size(); ++i) {
            framePaths.push_back((dir / ("f" + std::to_string(i) + ".jpg")).string());
            WriteBytes(framePaths.back(), frames[i]);
        }
    }
    // Each test inserts its options at begin() + 1, right after "pack" and ahead of -o, the
    // template and the frame paths.
    std::vector<std::string> PackArgs(const std::string& out) {
        std::vector<std::string> args{"pack", "-o", out, "--template",
                                      (dir / "player.scr").string()};
        args.insert(args.end(), framePaths.begin(), framePaths.end());
        return args;
    }

    TempFolder dir;
    std::vector<Bytes> frames;
    std::vector<std::string> framePaths;
};

TEST_F(ScrpackTest, PackInfoExtractRoundTrip) {
    std::string saver = (dir / "s.scr").string();
    auto args = PackArgs(saver);
    // --hold -3 and --hide-credit land in the header. 3,0,0,0 is FrameCount 3, FD FF FF FF is -3
    // as a little-endian 32-bit integer, and 1,0 is HideCredit.
    args.insert(args.begin() + 1, {"--hold", "-3", "--hide-credit"});
    RunResult packed = RunScrpack(args);
    ASSERT_EQ(packed.status, 0) << packed.err;
    EXPECT_EQ(packed.err, "");

    Bytes expected = StandInTemplate(0x11);
    expected.insert(expected.end(), {3, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF, 1, 0});
    // Each record is a 4-byte little-endian FrameSize, whose top byte is 0 because these frames
    // are small, followed by the JPEG bytes. No tail follows when no timing or show option is
    // given.
    for (const Bytes& frame : frames) {
        auto size = static_cast<std::uint32_t>(frame.size());
        expected.insert(expected.end(),
                        {std::uint8_t(size), std::uint8_t(size >> 8), std::uint8_t(size >> 16), 0});
        expected.insert(expected.end(), frame.begin(), frame.end());
    }
    EXPECT_EQ(ReadBytes(saver), expected);
    // Only the inputs, the two templates and the saver are in the folder, so pack leaves no
    // temporary file behind.
    EXPECT_EQ(FileNames(dir.path()),
              (std::vector<std::string>{"f0.jpg", "f1.jpg", "f2.jpg", "other-player.scr",
                                        "player.scr", "s.scr"}));

    RunResult info = RunScrpack({"info", saver});
    EXPECT_EQ(info.status, 0) << info.err;
    const std::string sizes[] = {std::to_string(frames[0].size()), std::to_string(frames[1].size()),
                                 std::to_string(frames[2].size())};
    // Without durations each frame shows for one tick, so the show is 3 ticks, 0.201 s. The note
    // appears because frame 2's 20 x 10 differs from frame 1's 187 x 199.
    EXPECT_EQ(info.out, saver + ": " + std::to_string(expected.size()) +
                            " bytes\n"
                            "FrameCount 3, HoldTicks -3, HideCredit 1\n"
                            "frame 1: " +
                            sizes[0] +
                            " bytes, 187 x 199 pixels, baseline, 3 components\n"
                            "frame 2: " +
                            sizes[1] +
                            " bytes, 20 x 10 pixels, progressive, 1 component\n"
                            "frame 3: " +
                            sizes[2] +
                            " bytes, 187 x 199 pixels, baseline, 3 components\n"
                            "show: 3 ticks, 0.201 s at the default speed, once through, one "
                            "tick a frame\n"
                            "memory: the frames need 0.3 MB when played (4 bytes a pixel); "
                            "32-bit player: fits; 64-bit player: fits where the computer has "
                            "that much memory free\n"
                            "note: frames of different sizes: the player draws every frame at "
                            "frame 1's size (187 x 199)\n"
                            "no problems\n");

    // extract creates the nested folder and names frames from 1 with four digits. Each file equals
    // its input byte for byte.
    RunResult extracted = RunScrpack({"extract", saver, (dir / "out" / "frames").string()});
    ASSERT_EQ(extracted.status, 0) << extracted.err;
    EXPECT_EQ(FileNames(dir / "out" / "frames"),
              (std::vector<std::string>{"frame-0001.jpg", "frame-0002.jpg", "frame-0003.jpg"}));
    for (std::size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(
            ReadBytes(dir / "out" / "frames" / ("frame-000" + std::to_string(i + 1) + ".jpg")),
            frames[i]);
}

TEST_F(ScrpackTest, RetemplateKeepsThePayloadAndTrailingBytes) {
    std::string saver = (dir / "s.scr").string();
    ASSERT_EQ(RunScrpack(PackArgs(saver)).status, 0);
    Bytes old = ReadBytes(saver);
    // Three bytes past the records, which retemplate keeps along with the rest of the payload.
    old.insert(old.end(), {9, 9, 9});
    WriteBytes(saver, old);

    RunResult result = RunScrpack({"retemplate", saver, "-o", (dir / "new.scr").string(),
                                   "--template", (dir / "other-player.scr").string()});
    ASSERT_EQ(result.status, 0) << result.err;
    Bytes renewed = ReadBytes(dir / "new.scr");
    Bytes expected = StandInTemplate(0x22);
    // Everything from byte 45056 on (header, records and trailing bytes) follows the new template,
    // and the old saver is left as it was.
    expected.insert(expected.end(), old.begin() + 45056, old.end());
    EXPECT_EQ(renewed, expected);
    EXPECT_EQ(ReadBytes(saver), old);
}

// Durations ride after the frame records, which stay as pack writes them without any; info
// lists them, extract writes them out for pack to read back, retemplate keeps them.
TEST_F(ScrpackTest, DurationsFollowTheUnchangedRecordsAndSurviveEveryCommand) {
    const std::string plain = (dir / "plain.scr").string(), timed = (dir / "timed.scr").string();
    ASSERT_EQ(RunScrpack(PackArgs(plain)).status, 0);
    auto args = PackArgs(timed);
    // --each 2 gives 30 ticks a frame. --frame 2=0.5 gives 7.5 ticks, rounded to 8, for frame 2.
    args.insert(args.begin() + 1, {"--each", "2", "--frame", "2=0.5", "--hold", "4"});
    RunResult packed = RunScrpack(args);
    ASSERT_EQ(packed.status, 0) << packed.err;
    Bytes plainBytes = ReadBytes(plain), timedBytes = ReadBytes(timed);
    // The plain saver was packed with HoldTicks 0. Setting the low byte of that field to 4 makes
    // its bytes the exact prefix the timed saver should have.
    plainBytes[45056 + 4] = 4;  // the header's HoldTicks
    ASSERT_EQ(timedBytes.size(), plainBytes.size() + 20);
    EXPECT_TRUE(std::equal(plainBytes.begin(), plainBytes.end(), timedBytes.begin()));
    // The 20-byte durations record for 3 frames: ten leading bytes, then the little-endian tick
    // counts 30, 8 and 30. Its last four bytes are not compared here.
    EXPECT_EQ(Bytes(timedBytes.end() - 20, timedBytes.end() - 10),
              (Bytes{'L', 'W', 'F', 'D', 1, 0, 3, 0, 0, 0}));
    EXPECT_EQ(Bytes(timedBytes.end() - 10, timedBytes.end() - 4), (Bytes{30, 0, 8, 0, 30, 0}));

    RunResult info = RunScrpack({"info", timed});
    EXPECT_EQ(info.status, 0) << info.err;
    for (const char* line :
         {"baseline, 3 components, 30 ticks (2.010 s)\n", "1 component, 8 ticks (0.536 s)\n",
          "show: 76 ticks, 5.092 s at the default speed, once through\n", "no problems\n"})
        EXPECT_NE(info.out.find(line), std::string::npos) << line << " in\n" << info.out;

    const fs::path out = dir / "frames";
    ASSERT_EQ(RunScrpack({"extract", timed, out.string()}).status, 0);
    // Ticks are written back as seconds: 30 ticks as 2.000 and 8 as 0.533, which pack rounds back
    // to 8. Repacking from these files therefore gives the same bytes.
    EXPECT_EQ(ReadText(out / "durations.txt"),
              "# seconds at the default speed; scrpack pack --durations reads this\n"
              "frame-0001.jpg 2.000\nframe-0002.jpg 0.533\nframe-0003.jpg 2.000\n");
    const std::string again = (dir / "again.scr").string();
    RunResult repacked = RunScrpack(
        {"pack", "-o", again, "--hold", "4", "--template", (dir / "player.scr").string(),
         "--durations", (out / "durations.txt").string(), (out / "frame-0001.jpg").string(),
         (out / "frame-0002.jpg").string(), (out / "frame-0003.jpg").string()});
    ASSERT_EQ(repacked.status, 0) << repacked.err;
    EXPECT_EQ(ReadBytes(again), timedBytes);

    ASSERT_EQ(RunScrpack({"retemplate", timed, "-o", again, "--template",
                          (dir / "other-player.scr").string()})
                  .status,
              0);
    // retemplate copies the durations record with everything else after the template.
    EXPECT_TRUE(
        std::equal(timedBytes.begin() + 45056, timedBytes.end(), ReadBytes(again).begin() + 45056));
}

// Whatever follows the frames, the saver plays; info names a tail the player ignores, and how
// long each frame stays then: a damaged record holds every frame 5 s, other bytes one tick.
TEST_F(ScrpackTest, ATailThatIsNotWholeDurationsIsAProblemButTheSaverPlays) {
    const std::string timed = (dir / "timed.scr").string();
    auto args = PackArgs(timed);
    // --each 1.5 puts a durations record after the records, and each case below spoils that record
    // in a different way.
    args.insert(args.begin() + 1, {"--each", "1.5"});
    ASSERT_EQ(RunScrpack(args).status, 0);
    const Bytes whole = ReadBytes(timed);
    // When the durations are refused, each frame is held 75 ticks, 225 for three frames. Bytes
    // that form no record at all give one tick a frame, 3 in all.
    const char* safeStay = "the player ignores them and every frame stays 5 s (75 ticks)\n";
    const char* oneTick = "the player ignores them and shows each frame for one tick\n";
    const struct {
        const char* what;
        Bytes bytes;
        const char* named;
        const char* mend;
        const char* verdict;
        const char* pass;
    } cases[] = {
        {"cut short", Bytes(whole.begin(), whole.end() - 3), "frame durations cut short", safeStay,
         "plays, every frame stays 5 s\n", "show: 225 ticks, 15.075 s"},
        {"damaged",
         [&] {
             Bytes b = whole;
             // Offset size - 8 falls in the second frame's tick count within the 20-byte record,
             // so that count changes and the checksum no longer matches.
             b[b.size() - 8] ^= 1;
             return b;
         }(),
         "checksum does not match (damaged)", safeStay, "plays, every frame stays 5 s\n",
         "show: 225 ticks, 15.075 s"},
        {"random bytes",
         [&] {
             // Drops the 20-byte record and appends 64 generated bytes in its place.
             Bytes b(whole.begin(), whole.end() - 20);
             for (int i = 0; i < 64; ++i) b.push_back(std::uint8_t(i * 37 + 11));
             return b;
         }(),
         "not a frame durations record", oneTick, "plays, each frame for one tick\n",
         "show: 3 ticks, 0.201 s"},
    };
    for (const auto& c : cases) {
        WriteBytes(timed, c.bytes);
        RunResult info = RunScrpack({"info", timed});
        EXPECT_EQ(info.status, 0) << c.what << ": " << info.err;
        EXPECT_NE(info.out.find(std::string(c.named) + ": " + c.mend), std::string::npos)
            << c.what << ": " << info.out;
        EXPECT_NE(info.out.find(c.pass), std::string::npos) << c.what << ": " << info.out;
        EXPECT_TRUE(info.out.ends_with(c.verdict)) << c.what << ": " << info.out;
        // No per-frame tick list appears while the durations are refused.
        EXPECT_EQ(info.out.find(" ticks ("), std::string::npos) << c.what;
    }
}

// The show record's choices as the core reads them, in the order placement, motion, order,
// fade ticks.
using ShowFields = std::tuple<PlacementChoice, MotionChoice, OrderChoice, int>;

ShowFields FieldsOf(const ShowChoices& choices) {
    return {choices.placement, choices.motion, choices.order, choices.fadeTicks};
}

// Any show option puts the durations record (one tick a frame unless timed) and the show
// record after the frame records, which stay byte for byte as without them; the core reads both.
TEST_F(ScrpackTest, ShowOptionsWriteARecordTheCoreReadsAfterTheDurations) {
    const std::string plain = (dir / "plain.scr").string(), shown = (dir / "shown.scr").string();
    ASSERT_EQ(RunScrpack(PackArgs(plain)).status, 0);
    const Bytes plainBytes = ReadBytes(plain);
    using P = PlacementChoice;
    using M = MotionChoice;
    using O = OrderChoice;
    // Each case holds the options, the choices the core should read back and the ticks each frame
    // gets. --placement viewer or --fade 0 alone still writes a record, since any show option
    // does. 0.01 s is raised to one tick, and 2184.45 s (32766.75 ticks) rounds to the 32767
    // limit.
    const struct {
        std::vector<std::string> options;
        ShowFields read;
        std::vector<std::uint16_t> ticks;
    } cases[] = {
        {{"--placement", "whole", "--motion", "pan-zoom", "--order", "shuffle", "--fade", "1"},
         {P::Whole, M::PanZoom, O::Shuffle, 15},
         {1, 1, 1}},
        {{"--placement", "fill", "--each", "2"}, {P::Fill, M::Viewer, O::Viewer, 0}, {30, 30, 30}},
        {{"--motion", "still", "--order", "forward"},
         {P::Viewer, M::Still, O::Forward, 0},
         {1, 1, 1}},
        {{"--placement", "viewer"}, {P::Viewer, M::Viewer, O::Viewer, 0}, {1, 1, 1}},
        {{"--fade", "0"}, {P::Viewer, M::Viewer, O::Viewer, 0}, {1, 1, 1}},
        // Rounded as --each rounds: 4.5 ticks to 4, 7.5 to 8; a fade shorter than a tick is one.
        {{"--fade", "0.3"}, {P::Viewer, M::Viewer, O::Viewer, 4}, {1, 1, 1}},
        {{"--fade", "0.5"}, {P::Viewer, M::Viewer, O::Viewer, 8}, {1, 1, 1}},
        {{"--fade", "0.01"}, {P::Viewer, M::Viewer, O::Viewer, 1}, {1, 1, 1}},
        {{"--fade", "2184.45"}, {P::Viewer, M::Viewer, O::Viewer, 32767}, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        const std::string what = ::testing::PrintToString(c.options);
        auto args = PackArgs(shown);
        args.insert(args.begin() + 1, c.options.begin(), c.options.end());
        RunResult packed = RunScrpack(args);
        ASSERT_EQ(packed.status, 0) << what << ": " << packed.err;
        const Bytes bytes = ReadBytes(shown);
        // DurationsRecordSize(3) is the 20-byte record checked in the durations test. The show
        // record follows it at a fixed size.
        const std::size_t durations = payload::DurationsRecordSize(3);
        ASSERT_EQ(bytes.size(), plainBytes.size() + durations + payload::kShowRecordSize) << what;
        // The header and frame records equal the plain saver's bytes exactly, so the two records
        // only append.
        EXPECT_TRUE(std::equal(plainBytes.begin(), plainBytes.end(), bytes.begin())) << what;

        std::vector<std::uint16_t> ticks(3);
        // The durations start right where the plain saver ends. Without --each every frame reads
        // one tick.
        EXPECT_EQ(payload::ReadDurations(&bytes[plainBytes.size()], durations, 3, ticks.data()),
                  payload::DurationsFault::None)
            << what;
        EXPECT_EQ(ticks, c.ticks) << what;
        ShowChoices read;
        EXPECT_EQ(payload::ReadShowChoices(&bytes[plainBytes.size() + durations],
                                           payload::kShowRecordSize, read),
                  payload::ShowFault::None)
            << what;
        EXPECT_EQ(FieldsOf(read), c.read) << what;
    }
}

TEST_F(ScrpackTest, ShowChoicesRefusedWithTheReason) {
    WriteBytes(dir / "bad-value.txt", {'o', 'r', 'd', 'e', 'r', ' ', 'b', 'a', 'c', 'k', '\n'});
    WriteBytes(dir / "bad-key.txt", {'s', 'p', 'e', 'e', 'd', ' ', '2', '\n'});
    WriteBytes(dir / "no-value.txt", {'#', '\n', 'f', 'a', 'd', 'e', '\n'});
    // Bad option words exit with status 2, and bad fades or show files exit with 1. Each case
    // leaves one stderr line and no saver.
    const struct {
        std::vector<std::string> options;
        int status;
        std::string reason;
    } cases[] = {
        {{"--placement", "wide"}, 2, "--placement takes whole, fill or viewer, not \"wide\""},
        {{"--motion", "pan"}, 2, "--motion takes still, pan-zoom or viewer, not \"pan\""},
        {{"--order", "Shuffle"}, 2, "--order takes forward, shuffle or viewer, not \"Shuffle\""},
        {{"--fade", "soon"}, 1, "--fade needs a number of seconds, not \"soon\""},
        {{"--fade", "-1"}, 1, "--fade needs a number of seconds"},
        {{"--fade", "2185"},
         1,
         "--fade: 2185 s is longer than a fade may last (2184.467 s, 32767 ticks)"},
        {{"--show", (dir / "none.txt").string()}, 1, "cannot read the show file"},
        {{"--show", (dir / "bad-value.txt").string()},
         1,
         "bad-value.txt line 1: order takes forward, shuffle or viewer, not \"back\""},
        {{"--show", (dir / "bad-key.txt").string()},
         1,
         "bad-key.txt line 1: \"speed\" is no choice of the show"},
        {{"--show", (dir / "no-value.txt").string()},
         1,
         "no-value.txt line 2: needs CHOICE VALUE, not \"fade\""},
    };
    for (const auto& c : cases) {
        const std::string saver = (dir / "refused.scr").string();
        auto args = PackArgs(saver);
        args.insert(args.begin() + 1, c.options.begin(), c.options.end());
        RunResult result = RunScrpack(args);
        EXPECT_EQ(result.status, c.status) << c.reason;
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
        EXPECT_EQ(Lines(result.err), 1u) << result.err;
        EXPECT_FALSE(fs::exists(saver)) << c.reason;
    }
    // Show options given to any command but pack are refused with status 2.
    RunResult elsewhere = RunScrpack({"info", "--order", "shuffle", framePaths[0]});
    EXPECT_EQ(elsewhere.status, 2);
    EXPECT_NE(elsewhere.err.find("belong to pack"), std::string::npos) << elsewhere.err;
}

// Info says each choice in words, one a line, after the length of a pass.
TEST_F(ScrpackTest, InfoListsTheAuthorsChoices) {
    const struct {
        std::vector<std::string> options;
        const char* lines;
    } cases[] = {
        {{"--placement", "whole", "--motion", "pan-zoom", "--order", "shuffle", "--fade", "1"},
         "Each frame: whole at its own shape\nMotion: pan and zoom\nOrder: shuffled\n"
         "Between frames: fade of 1 s (15 ticks)\n"},
        {{"--placement", "fill", "--motion", "still", "--order", "forward", "--fade", "0.067"},
         "Each frame: filling the screen, what overhangs cut\nMotion: still\nOrder: forward\n"
         "Between frames: fade of 0.067 s (1 tick)\n"},
        {{"--fade", "0"},
         "Each frame: at frame 1's size, as the viewer's Stretch says\n"
         "Motion: as the viewer's Moving says\nOrder: as the viewer's Reverse says\n"
         "Between frames: cut\n"},
    };
    for (const auto& c : cases) {
        const std::string saver = (dir / "s.scr").string();
        auto args = PackArgs(saver);
        // --each 2 is inserted first and the case's options before it, so the options come right
        // after "pack".
        args.insert(args.begin() + 1, {"--each", "2"});
        args.insert(args.begin() + 1, c.options.begin(), c.options.end());
        ASSERT_EQ(RunScrpack(args).status, 0);
        RunResult info = RunScrpack({"info", saver});
        EXPECT_EQ(info.status, 0) << info.err;
        // The choice lines sit between the pass length, which ends "once through", and the memory
        // line. 0.067 s is 1.005 ticks, rounded to 1, and prints as "1 tick".
        EXPECT_NE(info.out.find("once through\n" + std::string(c.lines) + "memory: "),
                  std::string::npos)
            << info.out;
        EXPECT_TRUE(info.out.ends_with("\nno problems\n")) << info.out;
    }
}

// A show record the player cannot take is a problem but the saver plays, the show as the
// viewer's settings say; the record after damaged durations is still taken, as the player
// takes it.
TEST_F(ScrpackTest, ADamagedShowRecordIsAProblemButTheSaverPlays) {
    const std::string saver = (dir / "s.scr").string(), plain = (dir / "plain.scr").string();
    ASSERT_EQ(RunScrpack(PackArgs(plain)).status, 0);
    auto args = PackArgs(saver);
    args.insert(args.begin() + 1, {"--order", "shuffle", "--each", "1"});
    ASSERT_EQ(RunScrpack(args).status, 0);
    const Bytes whole = ReadBytes(saver);
    // The show record starts right after the frame records and the 3-frame durations record.
    const std::size_t showAt = ReadBytes(plain).size() + payload::DurationsRecordSize(3);
    // Sets one byte of the show record. When `checksummed` is set, the CRC32 over everything but
    // the checksum field is rewritten, so the set value is the only fault the player meets.
    auto changed = [&](std::size_t at, std::uint8_t value, bool checksummed) {
        Bytes b = whole;
        b[showAt + at] = value;
        if (checksummed) {
            const std::size_t checked = payload::kShowRecordSize - payload::kShowChecksumSize;
            payload::WriteInt32(std::int32_t(payload::Crc32(&b[showAt], checked)),
                                &b[showAt + checked]);
        }
        return b;
    };
    // The saver with its durations record removed, leaving the show record directly after the
    // frames.
    Bytes noDurations(whole.begin(), whole.begin() + ReadBytes(plain).size());
    noDurations.insert(noDurations.end(), whole.begin() + showAt, whole.end());
    Bytes damagedDurations = whole;
    // Flips the durations record's last byte, just before the show record. The durations are then
    // refused, while the show record after them is still read.
    damagedDurations[showAt - 1] ^= 1;
    const char* viewers = "the player ignores it and plays the show as the viewer's settings say\n";
    // `listed` is true only where the player still takes the show, so "Order: shuffled" is
    // printed.
    const struct {
        const char* what;
        Bytes bytes;
        std::string problem;
        const char* verdict;
        bool listed;  // the choices are listed: the player takes them
    } cases[] = {
        {"cut short", Bytes(whole.begin(), whole.end() - 3),
         "the 15 bytes after the frame durations are an author's show record cut short: " +
             std::string(viewers),
         "plays, the show as the viewer's settings say\n", false},
        {"version 2", changed(4, 2, true), "of a version this player does not read: ",
         "plays, the show as the viewer's settings say\n", false},
        {"a flipped byte", changed(10, 0, false), "whose checksum does not match (damaged): ",
         "plays, the show as the viewer's settings say\n", false},
        {"an unknown order", changed(10, 3, true), "with a choice this player does not know: ",
         "plays, the show as the viewer's settings say\n", false},
        {"no durations before it", noDurations,
         "begin an author's show record with no frame durations record before it: " +
             std::string(viewers),
         "plays, each frame for one tick, the show as the viewer's settings say\n", false},
        {"damaged durations before it", damagedDurations,
         "checksum does not match (damaged): the player ignores them and every frame stays 5 s",
         "plays, every frame stays 5 s\n", true},
    };
    // Every case still plays: status 0, a problem line, and the verdict ending the output.
    for (const auto& c : cases) {
        WriteBytes(saver, c.bytes);
        RunResult info = RunScrpack({"info", saver});
        EXPECT_EQ(info.status, 0) << c.what << ": " << info.err;
        EXPECT_NE(info.out.find("\nproblem: "), std::string::npos) << c.what << ": " << info.out;
        EXPECT_NE(info.out.find(c.problem), std::string::npos) << c.what << ": " << info.out;
        EXPECT_TRUE(info.out.ends_with(c.verdict)) << c.what << ": " << info.out;
        EXPECT_EQ(info.out.find("Order: shuffled\n") != std::string::npos, c.listed)
            << c.what << ": " << info.out;
    }
}

// extract writes the choices where pack reads them back, the options winning over the file;
// retemplate keeps the record with everything after the frames.
TEST_F(ScrpackTest, TheShowSurvivesExtractPackAndRetemplate) {
    const std::string saver = (dir / "s.scr").string();
    auto args = PackArgs(saver);
    args.insert(args.begin() + 1, {"--placement", "fill", "--motion", "pan-zoom", "--order",
                                   "forward", "--fade", "0.5", "--hold", "3"});
    // --fade 0.5 is 8 ticks, which show.txt then gives as 0.533.
    ASSERT_EQ(RunScrpack(args).status, 0);
    const Bytes bytes = ReadBytes(saver);

    const fs::path out = dir / "frames";
    ASSERT_EQ(RunScrpack({"extract", saver, out.string()}).status, 0);
    EXPECT_EQ(ReadText(out / "show.txt"),
              "# the author's show; scrpack pack --show reads this\n"
              "placement fill\nmotion pan-zoom\norder forward\nfade 0.533\n");
    // Repacks the extracted frames with --hold 3 and the given options, with the three frame paths
    // last.
    auto repack = [&](const std::string& into, std::vector<std::string> options) {
        std::vector<std::string> args{
            "pack", "-o", into, "--hold", "3", "--template", (dir / "player.scr").string()};
        args.insert(args.end(), options.begin(), options.end());
        for (const char* name : {"frame-0001.jpg", "frame-0002.jpg", "frame-0003.jpg"})
            args.push_back((out / name).string());
        return RunScrpack(args);
    };
    const std::string durations = (out / "durations.txt").string(),
                      show = (out / "show.txt").string();
    RunResult repacked =
        repack((dir / "again.scr").string(), {"--durations", durations, "--show", show});
    ASSERT_EQ(repacked.status, 0) << repacked.err;
    // With the extracted durations and show file, the new saver equals the first one byte for
    // byte.
    EXPECT_EQ(ReadBytes(dir / "again.scr"), bytes);

    // --order shuffle on the command line beats the file's "order forward". Everything else, the
    // 8-tick fade included, comes from the file.
    ASSERT_EQ(
        repack((dir / "shuffled.scr").string(), {"--show", show, "--order", "shuffle"}).status, 0);
    ShowChoices read;
    const Bytes shuffled = ReadBytes(dir / "shuffled.scr");
    // The show record is the saver's last kShowRecordSize bytes.
    ASSERT_EQ(payload::ReadShowChoices(&shuffled[shuffled.size() - payload::kShowRecordSize],
                                       payload::kShowRecordSize, read),
              payload::ShowFault::None);
    EXPECT_EQ(FieldsOf(read),
              ShowFields(PlacementChoice::Fill, MotionChoice::PanZoom, OrderChoice::Shuffle, 8));

    // With only show.txt left in the folder, extract refuses before writing any frame, so show.txt
    // stays alone.
    for (const auto& name : FileNames(out))
        if (name != "show.txt") fs::remove(out / name);
    RunResult over = RunScrpack({"extract", saver, out.string()});
    EXPECT_EQ(over.status, 1);
    EXPECT_NE(over.err.find("show.txt: already exists"), std::string::npos) << over.err;
    EXPECT_EQ(FileNames(out), std::vector<std::string>{"show.txt"});

    RunResult renewed = RunScrpack({"retemplate", saver, "-o", (dir / "r.scr").string(),
                                    "--template", (dir / "other-player.scr").string()});
    ASSERT_EQ(renewed.status, 0) << renewed.err;
    Bytes expected = StandInTemplate(0x22);
    // The show record travels with everything after the template.
    expected.insert(expected.end(), bytes.begin() + 45056, bytes.end());
    EXPECT_EQ(ReadBytes(dir / "r.scr"), expected);
}

TEST_F(ScrpackTest, DurationsRefusedWithTheReason) {
    // All are refused with status 1 and leave no saver. Frames are numbered from 1 and there are 3
    // here, so --frame 0 and --frame 4 both fail, with different messages.
    const struct {
        std::vector<std::string> options;
        const char* reason;
    } cases[] = {
        {{"--each", "soon"}, "--each needs a number of seconds, not \"soon\""},
        {{"--each", "2185"}, "longer than a frame may stay"},
        {{"--frame", "4=1"}, "--frame 4: there are only 3 frames"},
        {{"--frame", "0=1"}, "--frame takes N=SECONDS"},
        {{"--durations", "/nonexistent/durations.txt"}, "cannot read the durations file"},
    };
    for (const auto& c : cases) {
        const std::string saver = (dir / "refused.scr").string();
        auto args = PackArgs(saver);
        args.insert(args.begin() + 1, c.options.begin(), c.options.end());
        RunResult result = RunScrpack(args);
        EXPECT_EQ(result.status, 1) << c.reason;
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(saver)) << c.reason;
    }
}

// A photo of another shape than frame 1 becomes frame 1's size, whole or filling it; a frame of
// that size already stays byte for byte.
TEST_F(ScrpackTest, OneSizeScalesOnlyTheFramesOfAnotherSize) {
    const fs::path wide = dir / "wide.jpg", tall = dir / "tall.jpg";
    // Makes a 400 x 200 red JPEG and a 100 x 300 lime JPEG with ImageMagick's convert, which must
    // be on the path for the test to run.
    ASSERT_EQ(std::system(("convert -size 400x200 xc:red -quality 90 " + wide.string() +
                           " && convert -size 100x300 xc:lime -quality 90 " + tall.string())
                              .c_str()),
              0);
    // Packs both at --one-size 400x200, once keeping each picture whole and once filling with
    // --fill.
    for (const char* mode : {"whole", "fill"}) {
        const std::string saver = (dir / (std::string(mode) + ".scr")).string();
        std::vector<std::string> args{
            "pack",       "-o",      saver,       "--template", (dir / "player.scr").string(),
            "--one-size", "400x200", "--quality", "80"};
        if (std::string(mode) == "fill") args.push_back("--fill");
        args.insert(args.end(), {wide.string(), tall.string()});
        RunResult packed = RunScrpack(args);
        // A failure that names libvips means this build lacks it, and the test is skipped.
        if (packed.status != 0 && packed.err.find("built with libvips") != std::string::npos)
            GTEST_SKIP() << "this scrpack has no libvips";
        ASSERT_EQ(packed.status, 0) << packed.err;
        const fs::path out = dir / mode;
        ASSERT_EQ(RunScrpack({"extract", saver, out.string()}).status, 0);
        // Frame 1 already has the target size, so it is kept byte for byte despite --quality 80.
        EXPECT_EQ(ReadBytes(out / "frame-0001.jpg"), ReadBytes(wide)) << mode;
        // The tall frame's middle column is green either way; its left edge only when filling.
        const std::string probe = "convert " + (out / "frame-0002.jpg").string() +
                                  " -format '%w %h %[fx:int(255*p{200,100}.g)] "
                                  "%[fx:int(255*p{20,100}.g)]' info: > " +
                                  (dir / "probe.txt").string();
        // The probe prints the width, the height, and the green channel (0 to 255) at the centre
        // (200,100) and near the left edge (20,100). Kept whole, the 100 x 300 portrait becomes
        // about 67 x 200 in the middle with black on both sides. Filling, it spans the width and
        // loses its top and bottom.
        ASSERT_EQ(std::system(probe.c_str()), 0);
        std::istringstream seen(ReadText(dir / "probe.txt"));
        int width = 0, height = 0, middle = 0, edge = 0;
        seen >> width >> height >> middle >> edge;
        EXPECT_EQ(width, 400) << mode;
        EXPECT_EQ(height, 200) << mode;
        EXPECT_GT(middle, 200) << mode;
        if (std::string(mode) == "whole")
            EXPECT_LT(edge, 30) << "black beside a whole portrait frame";
        else
            EXPECT_GT(edge, 200) << "a filling frame reaches the edge";
    }
}

// True when both players exist in the players folder. This decides which of the next two tests
// runs and which is skipped.
bool PlayersBuilt() {
    const fs::path players = LUMENWEAVE_PLAYERS_DIR;
    return fs::exists(players / "win64/lumenweave.scr") &&
           fs::exists(players / "win32/lumenweave.scr");
}

// A scrpack built before the players (the one the build packs its own savers with) looks
// for a template beside itself.
TEST_F(ScrpackTest, WithoutPlayersInsideFindsTheTemplateBesideItself) {
    if (PlayersBuilt()) GTEST_SKIP() << "this scrpack carries the players";
    // Runs a copy in the temporary folder, so "beside itself" means that folder, which holds no
    // template at first.
    fs::copy_file(SCRPACK_PROGRAM, dir / "scrpack");
    std::string saver = (dir / "s.scr").string();
    RunResult missing = RunScrpack({"pack", "-o", saver, framePaths[0]}, dir / "scrpack");
    EXPECT_NE(missing.status, 0);
    EXPECT_NE(missing.err.find("no player template beside scrpack"), std::string::npos)
        << missing.err;

    // A template is written under the name the copy looks for. Byte 100 of the saver then carries
    // that template's byte 0x33.
    WriteBytes(dir / "lumenweave.scr", StandInTemplate(0x33));
    RunResult found = RunScrpack({"pack", "-o", saver, framePaths[0]}, dir / "scrpack");
    ASSERT_EQ(found.status, 0) << found.err;
    EXPECT_EQ(ReadBytes(saver)[100], 0x33);
}

// Built after the players, scrpack carries both and works from any folder: the 64-bit
// player by default, --player 32 for the other, --template over either.
TEST_F(ScrpackTest, CarriesBothPlayersAndTakesATemplateOverThem) {
    if (!PlayersBuilt()) GTEST_SKIP() << "the players were not built before this scrpack";
    const fs::path players = LUMENWEAVE_PLAYERS_DIR;
    fs::copy_file(SCRPACK_PROGRAM, dir / "scrpack");
    const std::string saver = (dir / "s.scr").string();
    // Packs frame 1 into the saver with the given options and returns at most the saver's first
    // 45056 bytes, the player part.
    auto playerOf = [&](std::vector<std::string> args) {
        args.push_back(framePaths[0]);
        RunResult packed = RunScrpack(args, dir / "scrpack");
        EXPECT_EQ(packed.status, 0) << packed.err;
        Bytes bytes = ReadBytes(saver);
        return Bytes(bytes.begin(), bytes.begin() + std::min<std::size_t>(bytes.size(), 45056));
    };
    EXPECT_EQ(playerOf({"pack", "-o", saver}), ReadBytes(players / "win64/lumenweave.scr"));
    EXPECT_EQ(playerOf({"pack", "-o", saver, "--player", "64"}),
              ReadBytes(players / "win64/lumenweave.scr"));
    EXPECT_EQ(playerOf({"pack", "-o", saver, "--player", "32"}),
              ReadBytes(players / "win32/lumenweave.scr"));
    // --template wins over --player.
    EXPECT_EQ(playerOf({"pack", "-o", saver, "--player", "32", "--template",
                        (dir / "player.scr").string()}),
              StandInTemplate(0x11));

    RunResult renewed =
        RunScrpack({"retemplate", saver, "-o", (dir / "r.scr").string(), "--player", "32"});
    ASSERT_EQ(renewed.status, 0) << renewed.err;
    Bytes expected = ReadBytes(players / "win32/lumenweave.scr");
    Bytes old = ReadBytes(saver);
    expected.insert(expected.end(), old.begin() + 45056, old.end());
    EXPECT_EQ(ReadBytes(dir / "r.scr"), expected);

    // Only 64 and 32 are taken; any other value is a usage error with status 2.
    RunResult wrong = RunScrpack({"pack", "-o", saver, "--player", "16", framePaths[0]});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("--player takes 64 or 32"), std::string::npos) << wrong.err;
}

// Every refusal: one line on stderr, a non-zero status, and the output as it was before.
TEST_F(ScrpackTest, BadInputsGiveOneErrorLineAndNoOutput) {
    std::string out = (dir / "s.scr").string();
    std::string player = (dir / "player.scr").string();
    WriteBytes(dir / "cut.jpg", MakeJpeg({.endMarker = false}));
    WriteBytes(dir / "short-player.scr", Bytes(100, 'M'));
    // The same frame given 1025 times, one more than the 1024 that pack takes.
    std::vector<std::string> many{"pack", "-o", out, "--template", player};
    for (int i = 0; i < 1025; ++i) many.push_back(framePaths[0]);

    // The first case passes the template file as a second frame, which is refused as a Windows
    // program. A 100-byte file given as the template is refused for its size.
    struct {
        const char* what;
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {"a PNG among the frames",
         {"pack", "-o", out, "--template", player, framePaths[0], player},
         "player.scr: a Windows program, not a picture, animation or clip this tool reads"},
        {"a JPEG cut short",
         {"pack", "-o", out, "--template", player, (dir / "cut.jpg").string()},
         "cut short"},
        {"a missing frame",
         {"pack", "-o", out, "--template", player, (dir / "nope.jpg").string()},
         "nope.jpg: cannot open"},
        {"1025 frames", many, "1 to 1024 frames; "},
        {"no frames", {"pack", "-o", out, "--template", player}, "wrong number of files"},
        {"a template of the wrong size",
         {"pack", "-o", out, "--template", (dir / "short-player.scr").string(), framePaths[0]},
         "not a player template: it is 100 bytes"},
        {"output onto an input",
         {"pack", "-o", framePaths[1], "--template", player, framePaths[0], framePaths[1]},
         "is also an input"},
        {"a bad hold",
         {"pack", "-o", out, "--hold", "3x", "--template", player, framePaths[0]},
         "--hold needs a whole number"},
        {"an unknown option",
         {"pack", "-o", out, "--fast", framePaths[0]},
         "unknown option --fast"},
        {"no -o", {"retemplate", framePaths[0]}, "-o OUT.scr is required"},
        {"retemplate of a non-saver",
         {"retemplate", framePaths[0], "-o", out, "--template", player},
         "not a saver"},
        {"extract of a non-saver",
         {"extract", player, (dir / "x").string()},
         "nothing follows the 45056-byte player"},
        {"an unknown command", {"squash", out}, "unknown command"},
    };
    for (const auto& c : cases) {
        // The output holds "old" before every case, so each refusal can be seen to leave it
        // untouched.
        WriteBytes(out, {'o', 'l', 'd'});
        RunResult result = RunScrpack(c.args);
        EXPECT_NE(result.status, 0) << c.what;
        EXPECT_EQ(Lines(result.err), 1u) << c.what << ": " << result.err;
        // rfind from position 0 checks that the message begins with "scrpack: ".
        EXPECT_EQ(result.err.rfind("scrpack: ", 0), 0u) << c.what << ": " << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.what << ": " << result.err;
        EXPECT_EQ(ReadBytes(out), (Bytes{'o', 'l', 'd'})) << c.what;
        EXPECT_EQ(ReadBytes(framePaths[1]), frames[1]) << c.what;
        EXPECT_FALSE(fs::exists(dir / "x")) << c.what;
        // No file with "partial" in its name is left behind by a refused run.
        for (const auto& name : FileNames(dir.path()))
            EXPECT_EQ(name.find("partial"), std::string::npos) << c.what;
    }
}

TEST_F(ScrpackTest, InfoNamesTheRecordAndReasonOfEveryProblem) {
    std::string saver = (dir / "s.scr").string();
    ASSERT_EQ(RunScrpack(PackArgs(saver)).status, 0);
    Bytes bytes = ReadBytes(saver);
    // 45066 is the 45056-byte template plus the 10-byte header. The 4 more bytes skip record 1's
    // FrameSize to reach its first JPEG byte.
    bytes[45066 + 4] = 0x00;           // record 1's JPEG no longer starts with FF D8
    bytes.resize(bytes.size() - 100);  // record 3 runs past the end
    WriteBytes(saver, bytes);

    // info reports both problems, the bad start marker in record 1 and record 3 running past the
    // end, and exits with status 1.
    RunResult info = RunScrpack({"info", saver});
    EXPECT_EQ(info.status, 1);
    EXPECT_NE(info.out.find("problem: record 1: it does not begin with the JPEG start marker"),
              std::string::npos)
        << info.out;
    const std::string lastSize = std::to_string(frames[2].size());
    // The last record's FrameSize is unchanged, so the bytes left are its size less the 100 bytes
    // cut off.
    const std::string left = std::to_string(frames[2].size() - 100);
    EXPECT_NE(info.out.find("problem: record 3: FrameSize " + lastSize +
                            " runs past the end of the file (" + left + " bytes left)"),
              std::string::npos)
        << info.out;
    // The problems go to stdout, and stderr holds only the one verdict line.
    EXPECT_EQ(Lines(info.err), 1u) << info.err;

    // extract refuses on record 3 and creates no output folder.
    RunResult extracted = RunScrpack({"extract", saver, (dir / "x").string()});
    EXPECT_NE(extracted.status, 0);
    EXPECT_NE(extracted.err.find("record 3"), std::string::npos) << extracted.err;
    EXPECT_FALSE(fs::exists(dir / "x"));
}

// Files that start but show nothing, or are no saver at all, are never "no problems": the
// listing keeps its lines, the verdict says what the file is and the status is 1.
TEST_F(ScrpackTest, InfoGivesAVerdictForFilesThatShowNothing) {
    // 100 KiB from a fixed-seed linear congruential sequence, taking the top byte of each state,
    // so every run sees the same bytes. The first byte is set to 'x' so the file does not start
    // the way a Windows program does.
    Bytes random(100 * 1024);
    std::uint32_t state = 12345;
    for (auto& b : random)
        b = static_cast<std::uint8_t>((state = state * 1103515245 + 12345) >> 24);
    random[0] = 'x';
    // The template followed by a 10-byte header with only FrameCount set, in little-endian order,
    // then 64 bytes of 0x33 where records would be.
    auto withCount = [](std::int32_t count) {
        Bytes bytes = StandInTemplate(0x11);
        Bytes header{0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        for (int i = 0; i < 4; ++i) header[i] = static_cast<std::uint8_t>(count >> (8 * i));
        bytes.insert(bytes.end(), header.begin(), header.end());
        bytes.insert(bytes.end(), 64, 0x33);
        return bytes;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        const char* verdict;
        const char* listed;  // a line the listing keeps
    } cases[] = {
        {"random bytes", random, "not a saver: it does not begin with a Windows program",
         "note: the file does not begin with a Windows program\n"},
        {"an empty file",
         {},
         "not a saver: it does not begin with a Windows program",
         "problem: the file is 0 bytes: nothing follows the 45056-byte player\n"},
        {"the bare player", StandInTemplate(0x11),
         "shows nothing: no frames follow the player, which reports itself as corrupt",
         "problem: the file is 45056 bytes: nothing follows the 45056-byte player\n"},
        {"FrameCount 0", withCount(0),
         "shows nothing: FrameCount 0 is outside 1..1024, so the player reads no frames",
         "FrameCount 0, HoldTicks 0, HideCredit 0\n"},
        {"FrameCount 1025", withCount(1025),
         "shows nothing: FrameCount 1025 is outside 1..1024, so the player reads no frames",
         "note: FrameCount is outside 1..1024: the player reads no frames and shows nothing\n"},
        {"FrameCount -5", withCount(-5),
         "shows nothing: FrameCount -5 is outside 1..1024, so the player reads no frames",
         "FrameCount -5, HoldTicks 0, HideCredit 0\n"},
    };
    // Every case exits with status 1 and writes exactly the file name and verdict to stderr. The
    // listing keeps its lines but never says "no problems".
    for (const Case& c : cases) {
        const fs::path file = dir / "x.scr";
        WriteBytes(file, c.bytes);
        RunResult info = RunScrpack({"info", file.string()});
        EXPECT_EQ(info.status, 1) << c.what;
        EXPECT_EQ(info.err, "scrpack: " + file.string() + ": " + c.verdict + "\n") << c.what;
        EXPECT_NE(info.out.find(c.listed), std::string::npos) << c.what << ": " << info.out;
        EXPECT_EQ(info.out.find("no problems"), std::string::npos) << c.what << ": " << info.out;
    }
}

TEST_F(ScrpackTest, ExtractNeverOverwrites) {
    std::string saver = (dir / "s.scr").string();
    ASSERT_EQ(RunScrpack(PackArgs(saver)).status, 0);
    // frame-0002.jpg already exists, so extract refuses before writing frame-0001.jpg and the
    // folder holds only that one file.
    fs::create_directories(dir / "x");
    WriteBytes(dir / "x" / "frame-0002.jpg", {1, 2, 3});
    RunResult result = RunScrpack({"extract", saver, (dir / "x").string()});
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.err.find("frame-0002.jpg: already exists"), std::string::npos) << result.err;
    EXPECT_EQ(FileNames(dir / "x"), std::vector<std::string>{"frame-0002.jpg"});
}

// The release is named by this version, and the players' version record says the same.
TEST_F(ScrpackTest, VersionIsTheProductVersion) {
    RunResult result = RunScrpack({"--version"});
    EXPECT_EQ(result.status, 0);
    // The version macro is a string literal, joined to the surrounding text at compile time.
    EXPECT_EQ(result.out, "scrpack " LUMENWEAVE_VERSION_TEXT "\n");
    EXPECT_EQ(result.err, "");
}

}  // namespace
