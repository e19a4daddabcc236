// The settings store over the real registry. SettingsRegistryWrite and
// SettingsRegistryPlanted are driven by tests/e2e/settings_registry.sh, which checks the
// written texts with `reg query` and plants values with `reg add`.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "settings/settings_store.h"

namespace {

// The key WriteSettings writes under HKEY_CURRENT_USER. It is queried directly to see the stored
// types and bytes.
const char* const kOptionsKey = "Software\\Lumenweave ScreenSaver\\Options";
// A separate application whose Raw section is the key SetRaw writes, so the raw tests leave the
// real options alone.
const char* const kScratchApplication = "Lumenweave ScreenSaver Scratch";
const char* const kScratchKey = "Software\\Lumenweave ScreenSaver Scratch\\Raw";

// Holds what RegQueryValueExA gave. status stays ERROR_FILE_NOT_FOUND when the key cannot be
// opened, and bytes holds exactly size bytes, a text's zero terminator included.
struct RawValue {
    LONG status = ERROR_FILE_NOT_FOUND;
    DWORD type = REG_NONE;
    std::string bytes;
};

RawValue QueryRaw(const char* subKey, const char* name) {
    RawValue raw;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, subKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return raw;
    // 512 bytes is enough for the short texts queried here; a larger value leaves status at
    // ERROR_MORE_DATA and bytes empty.
    char buffer[512];
    DWORD size = sizeof buffer;
    raw.status =
        RegQueryValueExA(key, name, nullptr, &raw.type, reinterpret_cast<BYTE*>(buffer), &size);
    if (raw.status == ERROR_SUCCESS) raw.bytes.assign(buffer, size);
    RegCloseKey(key);
    return raw;
}

// Creates the scratch key if needed and stores the bytes as given, so a value can lack its
// terminator or have a type that does not match its length.
void SetRaw(const char* name, DWORD type, const std::string& bytes) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kScratchKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                             static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// Reads key from the application's Raw section, expecting the read to succeed, and returns the
// text.
std::string Get(const char* application, const char* key, const char* defaultText) {
    platform::SmallText text;
    EXPECT_TRUE(platform::GetSetting(application, "Raw", key, defaultText, text)) << key;
    return std::string(text.View());
}

TEST(SettingsRegistryWrite, StoresFourTextsAsRegSz) {
    const char* failedKey = nullptr;
    // The fields go Moving, Stretch, Reverse, Speed, as the reads below show.
    ASSERT_TRUE(WriteSettings({kTrue, kFalse, kTrue, 75}, failedKey));
    // std::string("1", 2) is the text plus its zero byte. REG_SZ values are stored terminated, so
    // "75" takes three bytes.
    const std::pair<const char*, std::string> expected[] = {{"Moving", std::string("1", 2)},
                                                            {"Stretch", std::string("0", 2)},
                                                            {"Reverse", std::string("1", 2)},
                                                            {"Speed", std::string("75", 3)}};
    for (const auto& [name, bytes] : expected) {
        RawValue raw = QueryRaw(kOptionsKey, name);
        ASSERT_EQ(raw.status, ERROR_SUCCESS) << name;
        EXPECT_EQ(raw.type, static_cast<DWORD>(REG_SZ)) << name;
        EXPECT_EQ(raw.bytes, bytes) << name;
    }
    // Reading back what was written must give the same four settings.
    SaverSettings read;
    ReadSettings(read);
    EXPECT_EQ(read.Moving, kTrue);
    EXPECT_EQ(read.Stretch, kFalse);
    EXPECT_EQ(read.Reverse, kTrue);
    EXPECT_EQ(read.Speed, 75);
}

// Planted by the script: Moving as REG_DWORD 1, Stretch as an empty text, Reverse "TRUE",
// Speed "150.5".
TEST(SettingsRegistryPlanted, ReadsWhatRegAddPlanted) {
    if (!std::getenv("LUMENWEAVE_PLANTED_SETTINGS"))
        GTEST_SKIP() << "needs the values that tests/e2e/settings_registry.sh plants";
    // 5 is neither flag value, so a failed read that leaves flag alone shows up as 5.
    std::int16_t flag = 5;
    EXPECT_TRUE(ReadFlag("Moving", "0", flag)) << "a DWORD 1 is the text \"1\"";
    EXPECT_EQ(flag, kTrue);
    flag = 5;
    EXPECT_FALSE(ReadFlag("Stretch", "0", flag)) << "an empty text is no Boolean";
    EXPECT_EQ(flag, 5);
    EXPECT_TRUE(ReadFlag("Reverse", "0", flag));
    EXPECT_EQ(flag, kTrue);
    std::int16_t speed = 0;
    EXPECT_TRUE(ReadSpeed(speed));
    // The fraction of "150.5" is dropped rather than the whole value being refused.
    EXPECT_EQ(speed, 150);

    // Each field starts opposite to what the registry holds, so every field must be overwritten.
    // Stretch, whose empty text ReadFlag refused, still ends as kFalse rather than the kTrue it
    // started with.
    SaverSettings read{kFalse, kTrue, kFalse, 1};
    ReadSettings(read);
    EXPECT_EQ(read.Moving, kTrue);
    EXPECT_EQ(read.Stretch, kFalse);
    EXPECT_EQ(read.Reverse, kTrue);
    EXPECT_EQ(read.Speed, 150);
}

// Planted by the script after the values above: Moving as REG_DWORD 0, Stretch as
// REG_DWORD_BIG_ENDIAN 1, Speed as REG_DWORD 100.
TEST(SettingsRegistryPlanted, ReadsNumbersThatRegAddPlanted) {
    if (!std::getenv("LUMENWEAVE_PLANTED_NUMBERS"))
        GTEST_SKIP() << "needs the numbers that tests/e2e/settings_registry.sh plants";
    // Reverse is not planted again, so it keeps the "TRUE" from the run before and reads as true
    // over the kFalse it starts with.
    SaverSettings read{kTrue, kFalse, kFalse, 1};
    ReadSettings(read);
    EXPECT_EQ(read.Moving, kFalse);
    EXPECT_EQ(read.Stretch, kTrue);
    EXPECT_EQ(read.Reverse, kTrue);
    EXPECT_EQ(read.Speed, 100);
}

class SettingsRegistryRaw : public ::testing::Test {
protected:
    // RegDeleteKeyA removes only a key that has no subkeys, so the Raw key goes first and its
    // parent after it.
    void TearDown() override {
        RegDeleteKeyA(HKEY_CURRENT_USER, kScratchKey);
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Lumenweave ScreenSaver Scratch");
    }
};

TEST_F(SettingsRegistryRaw, AbsentKeyOrValueGivesTheDefault) {
    // Before any SetRaw, the scratch key does not exist.
    EXPECT_EQ(Get(kScratchApplication, "Speed", "75"), "75");
    // Now the key exists but holds no Speed value.
    SetRaw("Other", REG_SZ, std::string("1", 2));
    EXPECT_EQ(Get(kScratchApplication, "Speed", "75"), "75");
}

TEST_F(SettingsRegistryRaw, ToleratesOtherTypesAndMissingTerminators) {
    // This "80" is two bytes with no terminator.
    SetRaw("NoTerminator", REG_SZ, "80");
    // The binary value reads up to its first zero byte, so xyz is dropped.
    SetRaw("Binary", REG_BINARY, std::string("7 5\0xyz", 7));
    // A lone zero byte reads as the empty text, not as the default.
    SetRaw("Empty", REG_SZ, std::string("", 1));
    EXPECT_EQ(Get(kScratchApplication, "NoTerminator", "x"), "80");
    EXPECT_EQ(Get(kScratchApplication, "Binary", "x"), "7 5");
    EXPECT_EQ(Get(kScratchApplication, "Empty", "x"), "");
}

// A text longer than a SmallText holds is unreadable: its beginning alone could read as
// another valid value than the whole ("1", then blanks, then letters, would read as true).
// What ends at a zero byte within the capacity reads, however long the value.
TEST_F(SettingsRegistryRaw, TextsLongerThanASmallTextAreUnreadable) {
    const std::size_t capacity = platform::SmallText::kCapacity;
    // The zero byte right after "1" ends the list's first text within capacity, even though the
    // value runs past 100000 bytes.
    const std::string firstStringThenLong = std::string("1\0", 2) + std::string(100000, '0');
    // Exactly capacity characters plus the terminator fit and read whole.
    SetRaw("Longest", REG_SZ, std::string(capacity, '9') + std::string("", 1));
    SetRaw("FirstStringOfALongList", REG_MULTI_SZ, firstStringThenLong + std::string("\0\0", 2));
    SetRaw("OneLonger", REG_SZ, std::string(capacity + 1, '9') + std::string("", 1));
    SetRaw("OneLongerBinary", REG_BINARY, std::string(capacity + 1, '1'));
    SetRaw("Megabyte", REG_SZ, "1" + std::string(capacity - 1, ' ') + std::string(1 << 20, 'x'));
    EXPECT_EQ(Get(kScratchApplication, "Longest", "x"), std::string(capacity, '9'));
    EXPECT_EQ(Get(kScratchApplication, "FirstStringOfALongList", "x"), "1");
    // None of these has a zero byte within capacity: one character too many, a binary with no
    // terminator at all, and a value of over a megabyte.
    for (const char* name : {"OneLonger", "OneLongerBinary", "Megabyte"}) {
        platform::SmallText text;
        EXPECT_FALSE(platform::GetSetting(kScratchApplication, "Raw", name, "x", text)) << name;
    }
}

// A number reads as its decimal text, whatever its width or byte order; a number type of the
// wrong size is taken as text, like any other type.
TEST_F(SettingsRegistryRaw, NumbersReadAsTheirDecimalTexts) {
    const struct {
        const char* name;
        DWORD type;
        std::string bytes;
        const char* text;
    } cases[] = {
        {"DwordOne", REG_DWORD, std::string("\x01\0\0\0", 4), "1"},
        {"DwordZero", REG_DWORD, std::string(4, '\0'), "0"},
        {"DwordHundred", REG_DWORD, std::string("d\0\0\0", 4), "100"},
        {"DwordAllOnes", REG_DWORD, std::string(4, '\xff'), "4294967295"},
        {"BigEndian", REG_DWORD_BIG_ENDIAN, std::string("\0\0\0d", 4), "100"},
        {"Qword", REG_QWORD, std::string("\x05\0\0\0\0\x01\0\0", 8), "1099511627781"},
        {"QwordAllOnes", REG_QWORD, std::string(8, '\xff'), "18446744073709551615"},
        {"ShortDword", REG_DWORD, std::string("75", 2), "75"},
    };
    // 'd' is byte 100, so "d\0\0\0" is DWORD 100 low byte first and "\0\0\0d" is 100 big-endian.
    // The QWORD has 05 at byte 0 and 01 at byte 5, giving 2^40 + 5 = 1099511627781. ShortDword has
    // only 2 bytes, so it is read as the text "75".
    for (const auto& c : cases) SetRaw(c.name, c.type, c.bytes);
    for (const auto& c : cases) EXPECT_EQ(Get(kScratchApplication, c.name, "x"), c.text) << c.name;
}

}  // namespace
