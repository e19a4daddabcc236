/*
 * Checks how the saver's three flags and its speed are read from and written to the store, under
 * keys prefixed with "Options\\". Two read paths are compared throughout. DialogRead repeats the
 * dialog's key-by-key reads with their defaults, and DisplayRead calls ReadSettings on a copy
 * holding other values. Both must reach the same result for every store, whether empty, damaged or
 * unreadable. Speed text is converted, rounded half to even and narrowed to 16 bits, then
 * CheckSpeed keeps 1 to 150 and turns anything else into 75. Flags follow TextToBoolean, and
 * writes go out in a fixed order that stops at the first failing key.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "settings/settings_store.h"
#include "common/text_to_boolean.h"
#include "tests/fake/fake_platform.h"

namespace {

// The dialog's read: the same operations on a fresh copy, one key at a time, each going on
// whatever the one before it did.
SaverSettings DialogRead() {
    // The second argument of ReadFlag is the text used when the key is missing, so an empty store
    // gives Moving and Reverse true and Stretch false.
    SaverSettings edited;
    ReadFlag("Moving", "1", edited.Moving);
    ReadFlag("Stretch", "0", edited.Stretch);
    ReadFlag("Reverse", "1", edited.Reverse);
    // ReadSpeed's result is not checked here: CheckSpeed alone decides the final speed, and the
    // speed table expects 75 for text that fails to convert.
    ReadSpeed(edited.Speed);
    edited.Speed = CheckSpeed(edited.Speed);
    return edited;
}

// The display window's read into a copy that does not start zeroed, to show that nothing
// left in it survives.
SaverSettings DisplayRead() {
    // Speed 99 lies inside 1 to 150, so a read that skipped the speed would keep it and be caught.
    SaverSettings copy{kTrue, kTrue, kTrue, 99};
    ReadSettings(copy);
    return copy;
}

void Store(const std::map<std::string, std::string>& texts) {
    // A key left out of the map stays missing in the store, so its default applies.
    for (const auto& [key, text] : texts) fake.system.settings["Options\\" + key] = text;
}

// Returns an AssertionResult so a mismatch prints all four fields of both sides.
testing::AssertionResult Same(const SaverSettings& actual, const SaverSettings& expected) {
    if (actual.Moving == expected.Moving && actual.Stretch == expected.Stretch &&
        actual.Reverse == expected.Reverse && actual.Speed == expected.Speed)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "got {" << actual.Moving << ", " << actual.Stretch << ", " << actual.Reverse << ", "
           << actual.Speed << "}, expected {" << expected.Moving << ", " << expected.Stretch << ", "
           << expected.Reverse << ", " << expected.Speed << "}";
}

struct SpeedCase {
    const char* text;
    bool converts;       // ReadSpeed succeeds
    std::int16_t raw;    // its value when it does
    std::int16_t shown;  // after the range check, in both windows
};

// Traced cases: "2.5" rounds half to even to 2, "150.5" to 150 and "150.6" to 151, which the range
// check turns into 75. "80abc" and "7 5" convert from their digits with spaces skipped, "abc" and
// "" convert to 0, and "40000" and "-32769" do not fit 16 bits, so ReadSpeed fails.
TEST(SettingsSpeed, ConvertsRoundsAndChecksTheRange) {
    const SpeedCase cases[] = {
        {"0", true, 0, 75},         {"-3", true, -3, 75},    {"151", true, 151, 75},
        {"1", true, 1, 1},          {"150", true, 150, 150}, {"0.5", true, 0, 75},
        {"1.5", true, 2, 2},        {"2.5", true, 2, 2},     {"150.5", true, 150, 150},
        {"150.6", true, 151, 75},   {"80abc", true, 80, 80}, {"abc", true, 0, 75},
        {"7 5", true, 75, 75},      {"40000", false, 0, 75}, {"-32769", false, 0, 75},
        {"32767", true, 32767, 75}, {"", true, 0, 75},
    };
    for (const SpeedCase& c : cases) {
        ResetFake();
        Store({{"Speed", c.text}});
        // 1234 marks the value as untouched, so a failed conversion is seen to write nothing.
        std::int16_t speed = 1234;
        EXPECT_EQ(ReadSpeed(speed), c.converts) << '"' << c.text << '"';
        EXPECT_EQ(speed, c.converts ? c.raw : 1234) << '"' << c.text << '"';
        EXPECT_EQ(DisplayRead().Speed, c.shown) << '"' << c.text << '"';
        EXPECT_EQ(DialogRead().Speed, c.shown) << '"' << c.text << '"';
    }
}

TEST(SettingsSpeed, RangeCheckKeepsOnlyOneTo150) {
    // Both ends, 1 and 150, are kept, and everything outside them, negative or above, becomes 75.
    const std::int16_t checked[][2] = {{-32768, 75}, {-1, 75},   {0, 75},   {1, 1},
                                       {75, 75},     {150, 150}, {151, 75}, {32767, 75}};
    for (const auto& c : checked) EXPECT_EQ(CheckSpeed(c[0]), c[1]) << c[0];
}

struct FlagCase {
    const char* text;
    bool converts;
    std::int16_t value;  // when it converts
};

// Unlike the speed, a flag refuses trailing text such as "80abc" or "7 5". Any nonzero number,
// "true" or "false" in any case, and surrounding spaces all convert, and numbers may carry a
// fraction or exponent, so "0.5" is true and "0e5" false.
TEST(SettingsFlag, TextToBooleanRule) {
    const FlagCase cases[] = {
        {"", false, 0},          {"yes", false, 0},     {"2", true, kTrue},
        {"-1", true, kTrue},     {"TRUE", true, kTrue}, {"false", true, kFalse},
        {"FaLsE", true, kFalse}, {"0", true, kFalse},   {"1", true, kTrue},
        {" 1 ", true, kTrue},    {"0.0", true, kFalse}, {"0.5", true, kTrue},
        {"-0", true, kFalse},    {"1e3", true, kTrue},  {"0e5", true, kFalse},
        {"80abc", false, 0},     {"7 5", false, 0},     {".", false, 0},
        {"-", false, 0},         {"1e", false, 0},      {"truex", false, 0},
        {" true ", true, kTrue},
    };
    for (const FlagCase& c : cases) {
        // 77 shows that a refused text leaves the value alone.
        std::int16_t value = 77;
        EXPECT_EQ(TextToBoolean(c.text, value), c.converts) << '"' << c.text << '"';
        EXPECT_EQ(value, c.converts ? c.value : 77) << '"' << c.text << '"';
    }
}

TEST(SettingsFlag, ReadsTheKeyOrItsDefault) {
    ResetFake();
    // A stored text wins over the default, so Reverse "2" is true though the default is "0".
    // Stretch is absent, so each call takes its own default. Moving's "yes" fails and leaves 5
    // rather than falling back to the default "1".
    Store({{"Reverse", "2"}, {"Moving", "yes"}});
    std::int16_t value = 5;
    EXPECT_TRUE(ReadFlag("Reverse", "0", value));
    EXPECT_EQ(value, kTrue);
    EXPECT_TRUE(ReadFlag("Stretch", "0", value));
    EXPECT_EQ(value, kFalse);
    EXPECT_TRUE(ReadFlag("Stretch", "1", value));
    EXPECT_EQ(value, kTrue);
    value = 5;
    EXPECT_FALSE(ReadFlag("Moving", "1", value));
    EXPECT_EQ(value, 5);
}

struct StoreCase {
    const char* name;
    std::map<std::string, std::string> texts;
    SaverSettings expected;
};

// The show and the dialog must agree on every store, however damaged.
TEST(SettingsRead, DisplayAndDialogAgreeOnEveryStore) {
    // A present key that will not convert reads as false in both windows, not as its default:
    // "Moving a word" gives false though Moving defaults to true, and "everything damaged" does so
    // for all three flags while speed "1e9" ends as 75.
    const StoreCase cases[] = {
        {"empty store", {}, {kTrue, kFalse, kTrue, 75}},
        {"saved values",
         {{"Moving", "0"}, {"Stretch", "1"}, {"Reverse", "0"}, {"Speed", "150"}},
         {kFalse, kTrue, kFalse, 150}},
        {"Moving empty",
         {{"Moving", ""}, {"Stretch", "1"}, {"Reverse", "1"}, {"Speed", "20"}},
         {kFalse, kTrue, kTrue, 20}},
        {"Moving a word", {{"Moving", "yes"}}, {kFalse, kFalse, kTrue, 75}},
        {"Stretch a word", {{"Stretch", "on"}, {"Speed", "3"}}, {kTrue, kFalse, kTrue, 3}},
        {"Reverse 80abc", {{"Reverse", "80abc"}, {"Speed", "9"}}, {kTrue, kFalse, kFalse, 9}},
        {"Reverse 2", {{"Reverse", "2"}}, {kTrue, kFalse, kTrue, 75}},
        {"Reverse -1", {{"Reverse", "-1"}}, {kTrue, kFalse, kTrue, 75}},
        {"Reverse TRUE", {{"Reverse", "TRUE"}}, {kTrue, kFalse, kTrue, 75}},
        {"Speed beyond 16 bits",
         {{"Moving", "0"}, {"Speed", "40000"}},
         {kFalse, kFalse, kTrue, 75}},
        {"everything damaged",
         {{"Moving", "x"}, {"Stretch", "x"}, {"Reverse", "x"}, {"Speed", "1e9"}},
         {kFalse, kFalse, kFalse, 75}},
    };
    for (const StoreCase& c : cases) {
        ResetFake();
        Store(c.texts);
        EXPECT_TRUE(Same(DisplayRead(), c.expected)) << c.name << ": display window";
        EXPECT_TRUE(Same(DialogRead(), c.expected)) << c.name << ": dialog";
    }
}

TEST(SettingsRead, UnreadableStoreGivesFalseFlagsAndTheDefaultSpeed) {
    ResetFake();
    // An unreadable store gives false flags, unlike the true defaults an empty store gives, and
    // speed 75.
    fake.system.settingsUnreadable = true;
    EXPECT_TRUE(Same(DisplayRead(), {kFalse, kFalse, kFalse, 75}));
    EXPECT_TRUE(Same(DialogRead(), {kFalse, kFalse, kFalse, 75}));
}

// Flags are written as "1" or "0" and the speed as decimal text, in the order Moving, Stretch,
// Reverse, Speed, and the display read must then give back the same settings.
TEST(SettingsWrite, StoresOneAndZeroAndTheDecimalSpeedInOrder) {
    struct {
        SaverSettings copy;
        std::vector<std::string> writes;
    } cases[] = {
        {{kTrue, kFalse, kTrue, 75}, {"Moving=1", "Stretch=0", "Reverse=1", "Speed=75"}},
        {{kFalse, kTrue, kFalse, 150}, {"Moving=0", "Stretch=1", "Reverse=0", "Speed=150"}},
        {{kFalse, kFalse, kFalse, 1}, {"Moving=0", "Stretch=0", "Reverse=0", "Speed=1"}},
        {{kTrue, kTrue, kTrue, 100}, {"Moving=1", "Stretch=1", "Reverse=1", "Speed=100"}},
    };
    for (const auto& c : cases) {
        ResetFake();
        const char* failedKey = nullptr;
        EXPECT_TRUE(WriteSettings(c.copy, failedKey));
        EXPECT_EQ(failedKey, nullptr);
        EXPECT_EQ(fake.system.writes, c.writes);
        EXPECT_TRUE(Same(DisplayRead(), c.copy)) << "read back after the save";
    }
}

TEST(SettingsWrite, StopsAtTheFirstFailedKey) {
    ResetFake();
    // The failing key's name comes back in failedKey, and the keys after it are not attempted, so
    // only the two before Reverse were written.
    fake.system.failWriteOfKey = "Reverse";
    const char* failedKey = nullptr;
    EXPECT_FALSE(WriteSettings({kTrue, kTrue, kTrue, 42}, failedKey));
    ASSERT_NE(failedKey, nullptr);
    EXPECT_STREQ(failedKey, "Reverse");
    EXPECT_EQ(fake.system.writes, (std::vector<std::string>{"Moving=1", "Stretch=1"}));
}

TEST(SettingsWrite, ADamagedStoreIsMendedByTheNextSave) {
    ResetFake();
    // The next save normalises damaged text: empty Moving reads false and is stored as "0", "TRUE"
    // becomes "1", and a speed of 40000, which cannot convert, is saved as 75.
    Store({{"Moving", ""}, {"Reverse", "TRUE"}, {"Speed", "40000"}});
    const char* failedKey = nullptr;
    ASSERT_TRUE(WriteSettings(DialogRead(), failedKey));
    EXPECT_EQ(fake.system.settings["Options\\Moving"], "0");
    EXPECT_EQ(fake.system.settings["Options\\Reverse"], "1");
    EXPECT_EQ(fake.system.settings["Options\\Speed"], "75");
}

}  // namespace
