/*
 * Checks the show-choices record that payload::WriteShowChoices writes and
 * payload::ReadShowChoices reads. It pins the exact head and checksum bytes of one record and
 * round-trips several choice sets. It also reads a longer record whose extra bytes the reader must
 * skip, and runs a table of damaged records that must each yield one ShowFault while the caller's
 * choices stay untouched. Record builds a fresh record, Reseal recomputes its trailing CRC-32 so a
 * case tests only the byte it changed, and FieldsOf turns choices into a tuple so two sets compare
 * in one EXPECT_EQ.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <vector>

#include "common/show_choices.h"
#include "payload/payload_format.h"

namespace {

using payload::ShowFault;
using Bytes = std::vector<std::uint8_t>;
using Fields = std::tuple<PlacementChoice, MotionChoice, OrderChoice, int>;

// Packs the four fields into a tuple so two choice sets compare with one EXPECT_EQ and print field
// by field on failure.
Fields FieldsOf(const ShowChoices& choices) {
    return {choices.placement, choices.motion, choices.order, choices.fadeTicks};
}

// Every case states all four choices through this, so none depends on what a fresh ShowChoices
// holds; fadeTicks is 16 bits, the width the record stores.
ShowChoices Choices(PlacementChoice placement, MotionChoice motion, OrderChoice order,
                    std::uint16_t fadeTicks) {
    ShowChoices choices;
    choices.placement = placement;
    choices.motion = motion;
    choices.order = order;
    choices.fadeTicks = fadeTicks;
    return choices;
}

// WriteShowChoices fills the buffer in place, so the vector is sized to the record first.
Bytes Record(const ShowChoices& choices) {
    Bytes bytes(payload::kShowRecordSize);
    payload::WriteShowChoices(choices, bytes.data());
    return bytes;
}

// The checksum again after a change, so only the change is judged.
void Reseal(Bytes& record) {
    // The checksum is the record's last kShowChecksumSize bytes and covers everything before them,
    // so after a record grows or a byte changes it is recomputed over the new length and written
    // over the old sum; it is stored as a signed 32-bit value, hence the cast.
    const std::size_t checked = record.size() - payload::kShowChecksumSize;
    payload::WriteInt32(std::int32_t(payload::Crc32(record.data(), checked)),
                        record.data() + checked);
}

TEST(ShowRecord, EveryChoiceReadsBackWithTheRecordsSize) {
    const Bytes bytes =
        Record(Choices(PlacementChoice::Fill, MotionChoice::PanZoom, OrderChoice::Shuffle, 300));
    // Bytes 0 to 3 are the signature, 4 and 5 version 1, 6 and 7 the choices' length 6, 8 to 10
    // placement, motion and order, 11 the between-frames flag and 12 and 13 the fade, low byte
    // first: 300 is 44 + 1 × 256.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 14),
              (Bytes{'L', 'W', 'S', 'H', 1, 0, 6, 0, 2, 2, 2, 1, 44, 1}));
    // The checksum starts at byte 14 and covers bytes 0 to 13.
    EXPECT_EQ(std::uint32_t(payload::ReadInt32(&bytes[14])), payload::Crc32(bytes.data(), 14));
    const ShowChoices cases[] = {
        Choices(PlacementChoice::Whole, MotionChoice::PanZoom, OrderChoice::Shuffle, 15),
        Choices(PlacementChoice::Fill, MotionChoice::Still, OrderChoice::Forward, 0),
        Choices(PlacementChoice::Viewer, MotionChoice::Viewer, OrderChoice::Viewer, 0),
        Choices(PlacementChoice::Viewer, MotionChoice::Still, OrderChoice::Viewer, 1),
        Choices(PlacementChoice::Whole, MotionChoice::Viewer, OrderChoice::Forward, 32767),
    };
    for (const ShowChoices& written : cases) {
        const Bytes record = Record(written);
        // The reader's target starts from different values, so a field the reader failed to set
        // would show as a mismatch.
        ShowChoices read =
            Choices(PlacementChoice::Whole, MotionChoice::Still, OrderChoice::Shuffle, 99);
        std::size_t size = 0;
        EXPECT_EQ(payload::ReadShowChoices(record.data(), record.size(), read, &size),
                  ShowFault::None);
        EXPECT_EQ(FieldsOf(read), FieldsOf(written));
        // The size covers head, choices and checksum, which is what a caller needs to find the
        // data after the record.
        EXPECT_EQ(size, payload::kShowRecordSize);
    }
}

// A later writer may add choices after the six bytes this reader knows: it takes those it
// knows, checks the whole record and learns its whole size, so it can find what follows.
TEST(ShowRecord, ALongerRecordOfALaterWriterReadsTheKnownChoices) {
    Bytes record =
        Record(Choices(PlacementChoice::Whole, MotionChoice::Still, OrderChoice::Shuffle, 20));
    // Five extra bytes go in just before the checksum, byte 6 then declares 6 + 5 = 11 bytes of
    // choices, and Reseal makes the longer record valid.
    record.insert(record.end() - payload::kShowChecksumSize, {7, 7, 7, 7, 7});
    record[6] = 11;
    Reseal(record);
    record.insert(record.end(), {0xEE, 0xEE});  // bytes after the record
    ShowChoices read;
    std::size_t size = 0;
    ASSERT_EQ(payload::ReadShowChoices(record.data(), record.size(), read, &size), ShowFault::None);
    EXPECT_EQ(FieldsOf(read),
              Fields(PlacementChoice::Whole, MotionChoice::Still, OrderChoice::Shuffle, 20));
    // The size counts the five extra bytes but not the two bytes that follow the checksum.
    EXPECT_EQ(size, payload::kShowRecordSize + 5);
}

// Each case damages a copy of one good record and expects the named fault; the fill-in choices
// must come back unchanged every time, so a failed read never half-writes the caller's settings.
TEST(ShowRecord, ADamagedOrForeignRecordLeavesTheChoicesAlone) {
    const Bytes good =
        Record(Choices(PlacementChoice::Whole, MotionChoice::PanZoom, OrderChoice::Forward, 15));
    const std::size_t all = good.size();
    constexpr std::size_t kNone = 99;
    // Resealed cases get past the checksum so the value check decides: byte 6 = 5 declares fewer
    // choices than version 1 has, byte 7 = 4 declares 6 + 4 × 256 = 1030 bytes, more than the
    // buffer holds, and byte 13 = 0x80 makes the fade 15 + 128 × 256 = 32783, above the 32767 the
    // round trip accepts.
    const struct {
        const char* what;
        std::size_t at;  // a byte changed to `value`, or kNone
        std::uint8_t value;
        bool resealed;     // the checksum made right again after the change
        std::size_t keep;  // how many bytes of the record the file holds
        ShowFault fault;
    } cases[] = {
        {"nothing after the durations", kNone, 0, false, 0, ShowFault::Absent},
        {"another signature", 3, 'X', false, all, ShowFault::NotARecord},
        {"a signature cut short", kNone, 0, false, 3, ShowFault::NotARecord},
        {"cut short in the head", kNone, 0, false, 6, ShowFault::CutShort},
        {"cut short in the choices", kNone, 0, false, 11, ShowFault::CutShort},
        {"cut short in the checksum", kNone, 0, false, all - 1, ShowFault::CutShort},
        {"a length below version 1's choices", 6, 5, true, all, ShowFault::CutShort},
        {"a length past the longest", 7, 4, true, all, ShowFault::CutShort},
        {"version 2", 4, 2, true, all, ShowFault::OtherVersion},
        {"a flipped choice", 9, 1, false, all, ShowFault::Checksum},
        {"a flipped checksum", all - 1, 0, false, all, ShowFault::Checksum},
        {"placement 3", 8, 3, true, all, ShowFault::ValueOutOfRange},
        {"motion 3", 9, 3, true, all, ShowFault::ValueOutOfRange},
        {"order 3", 10, 3, true, all, ShowFault::ValueOutOfRange},
        {"between frames 2", 11, 2, true, all, ShowFault::ValueOutOfRange},
        {"a fade flag with no ticks", 12, 0, true, all, ShowFault::ValueOutOfRange},
        {"a cut with ticks", 11, 0, true, all, ShowFault::ValueOutOfRange},
        {"a fade past the longest", 13, 0x80, true, all, ShowFault::ValueOutOfRange},
    };
    for (const auto& c : cases) {
        Bytes bytes = good;
        if (c.at != kNone) bytes[c.at] = c.value;
        if (c.resealed) Reseal(bytes);
        // Truncation comes after any reseal, yet the cut records expect CutShort rather than
        // Checksum, so the reader judges the length before the sum.
        bytes.resize(c.keep);
        ShowChoices read =
            Choices(PlacementChoice::Fill, MotionChoice::Still, OrderChoice::Shuffle, 7);
        EXPECT_EQ(payload::ReadShowChoices(bytes.data(), bytes.size(), read), c.fault) << c.what;
        EXPECT_EQ(FieldsOf(read),
                  Fields(PlacementChoice::Fill, MotionChoice::Still, OrderChoice::Shuffle, 7))
            << c.what;
    }
}

}  // namespace
