#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/platform.h"
#include "platform/events.h"
#include "settings/frm_config.h"
#include "tests/fake/fake_platform.h"

namespace {

// What the dialog shows and holds after Load, for one store.
struct LoadCase {
    const char* name;
    std::map<std::string, std::string> store;  // key -> stored text; absent keys are absent
    int moving, stretch, reverse, speed;       // the controls: boxes 0/1, the scroll bar
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class ConfigLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(ConfigLoadTest, ControlsAndWorkingCopyShowTheStore) {
    ResetFake();
    for (const auto& [key, text] : GetParam().store) fake.system.settings["Options\\" + key] = text;

    platform::ShowConfigDialogModal();

    const LoadCase& c = GetParam();
    EXPECT_EQ(fake.dialog.checkMoving, c.moving);
    EXPECT_EQ(fake.dialog.checkStretch, c.stretch);
    EXPECT_EQ(fake.dialog.checkReverse, c.reverse);
    EXPECT_EQ(fake.dialog.scrollValue, c.speed);
    // The working copy is what the controls show, Booleans as -1/0.
    EXPECT_EQ(EditedSettings.Moving, -c.moving);
    EXPECT_EQ(EditedSettings.Stretch, -c.stretch);
    EXPECT_EQ(EditedSettings.Reverse, -c.reverse);
    EXPECT_EQ(EditedSettings.Speed, c.speed);
    EXPECT_TRUE(fake.dialog.handCursorLoaded);
    EXPECT_EQ(fake.dialog.bannerPointer, platform::Pointer::Custom);
    EXPECT_TRUE(fake.system.writes.empty()) << "Load never writes";
}

INSTANTIATE_TEST_SUITE_P(
    Stores, ConfigLoadTest,
    ::testing::Values(
        LoadCase{"Empty", {}, 1, 0, 1, 75},
        LoadCase{"AllStored",
                 {{"Moving", "0"}, {"Stretch", "1"}, {"Reverse", "0"}, {"Speed", "150"}},
                 0,
                 1,
                 0,
                 150},
        LoadCase{"SpeedAboveRange", {{"Speed", "200"}}, 1, 0, 1, 75},
        LoadCase{"SpeedZero", {{"Speed", "0"}}, 1, 0, 1, 75},
        LoadCase{"SpeedLetters", {{"Speed", "fast"}}, 1, 0, 1, 75},
        LoadCase{"SpeedBeyond16Bits", {{"Speed", "40000"}}, 1, 0, 1, 75},
        LoadCase{"SpeedLowestKept", {{"Speed", "1"}}, 1, 0, 1, 1},
        // An unreadable Moving costs only Moving: the later steps still run.
        LoadCase{"MovingUnreadable",
                 {{"Moving", "maybe"}, {"Stretch", "1"}, {"Reverse", "0"}, {"Speed", "12"}},
                 0,
                 1,
                 0,
                 12},
        LoadCase{"MovingEmpty", {{"Moving", ""}}, 0, 0, 1, 75},
        LoadCase{"ReverseAsWordAndNumber", {{"Reverse", "TRUE"}, {"Stretch", "2"}}, 1, 1, 1, 75}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConfigLoad, WithoutTheHandCursorTheBannerStillGetsTheCustomPointer) {
    ResetFake();
    fake.dialog.handCursorAvailable = false;
    platform::ShowConfigDialogModal();
    EXPECT_FALSE(fake.dialog.handCursorLoaded);
    EXPECT_EQ(fake.dialog.bannerPointer, platform::Pointer::Custom);
}

// An unreadable store fails every read: the working copy keeps its zeroes, the boxes stay
// clear and the range check still brings the speed to 75.
TEST(ConfigLoad, UnreadableStoreShowsClearBoxesAndDefaultSpeed) {
    ResetFake();
    fake.system.settingsUnreadable = true;
    platform::ShowConfigDialogModal();
    EXPECT_EQ(fake.dialog.checkMoving + fake.dialog.checkStretch + fake.dialog.checkReverse, 0);
    EXPECT_EQ(EditedSettings.Moving, 0);
    EXPECT_EQ(EditedSettings.Stretch, 0);
    EXPECT_EQ(EditedSettings.Reverse, 0);
    EXPECT_EQ(fake.dialog.scrollValue, 75);
    EXPECT_EQ(EditedSettings.Speed, 75);
}

}  // namespace
