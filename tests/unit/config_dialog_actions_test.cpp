/*
 * Tests the configuration dialog's OK, Cancel and banner handlers against the fake platform. Each
 * test opens the dialog modally so Load fills the controls and EditedSettings from the fake store,
 * simulates the user's edits, clicks a button, then checks what the fake recorded: writes as
 * "Key=value" in the order made, fatal errors with their owner windows, shell opens, pointers and
 * whether the dialog unloaded. OK writes Moving, Stretch, Reverse and Speed in that order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/events.h"
#include "settings/frm_config.h"
#include "common/product_info.h"
#include "tests/fake/fake_platform.h"

namespace {

using platform::CheckBox;
using Writes = std::vector<std::string>;

class ConfigActionsTest : public ::testing::Test {
protected:
    // Every test starts from an empty store, no writes and no errors.
    void SetUp() override { ResetFake(); }
    void Open() { platform::ShowConfigDialogModal(); }
};

TEST_F(ConfigActionsTest, OkOnAnEmptyStoreWritesTheDefaultsInOrderAndCloses) {
    Open();
    cmdOK_Click();
    // An empty store loads the defaults Moving 1, Stretch 0, Reverse 1 and Speed 75, and OK writes
    // exactly those.
    EXPECT_EQ(fake.system.writes, (Writes{"Moving=1", "Stretch=0", "Reverse=1", "Speed=75"}));
    EXPECT_TRUE(fake.dialog.unloaded);
}

TEST_F(ConfigActionsTest, OkNormalisesWhatLoadCouldNotShowAsStored) {
    fake.system.settings = {
        {"Options\\Moving", "maybe"}, {"Options\\Reverse", "-1"}, {"Options\\Speed", "200"}};
    Open();
    cmdOK_Click();
    // Load shows "maybe" as 0, "-1" as 1 and the out-of-range 200 as 75, so OK writes 0, 1 and 75.
    EXPECT_EQ(fake.system.writes, (Writes{"Moving=0", "Stretch=0", "Reverse=1", "Speed=75"}));
}

TEST_F(ConfigActionsTest, EditsReachTheWorkingCopyAndOkWritesThem) {
    Open();
    UserTogglesCheckBox(CheckBox::Moving);
    UserTogglesCheckBox(CheckBox::Stretch);
    // Moving starts checked by default, so one toggle clears it; Stretch starts clear, so one
    // toggle sets it; Reverse was not touched.
    EXPECT_EQ(EditedSettings.Moving, kFalse);
    EXPECT_EQ(EditedSettings.Stretch, kTrue);
    EXPECT_EQ(EditedSettings.Reverse, kTrue);
    UserMovesScrollBar(150);
    EXPECT_EQ(EditedSettings.Speed, 150);
    // 1 is the lowest speed Load keeps, so it also survives here.
    UserMovesScrollBar(1);
    EXPECT_EQ(EditedSettings.Speed, 1);

    cmdOK_Click();
    EXPECT_EQ(fake.system.writes, (Writes{"Moving=0", "Stretch=1", "Reverse=1", "Speed=1"}));
}

TEST_F(ConfigActionsTest, CancelWritesNothingAndTheNextOpeningShowsTheStoreAgain) {
    fake.system.settings["Options\\Speed"] = "40";
    Open();
    UserTogglesCheckBox(CheckBox::Reverse);
    UserMovesScrollBar(90);
    cmdCancel_Click();
    EXPECT_TRUE(fake.dialog.unloaded);
    EXPECT_TRUE(fake.system.writes.empty());

    // Reopening reloads from the store, so the cancelled toggle and the scroll to 90 are gone and
    // the stored 40 shows again.
    Open();
    EXPECT_EQ(fake.dialog.checkReverse, 1);
    EXPECT_EQ(EditedSettings.Reverse, kTrue);
    EXPECT_EQ(fake.dialog.scrollValue, 40);
    EXPECT_EQ(EditedSettings.Speed, 40);
}

// A failed write ends the program with a message naming the option, before the dialog
// closes; the keys written before it stay written and none after it is tried.
TEST_F(ConfigActionsTest, FailedWriteNamesTheOptionAndEndsTheProgram) {
    for (const char* key : {"Moving", "Reverse", "Speed"}) {
        // The reset clears the store, writes and errors, so each failing key is tested on its own.
        ResetFake();
        fake.system.failWriteOfKey = key;
        Open();
        try {
            cmdOK_Click();
            ADD_FAILURE() << "cmdOK_Click returned after the write of " << key << " failed";
        } catch (const FakeExit& exit) {
            EXPECT_NE(exit.status, 0);
        }
        ASSERT_EQ(fake.system.fatalErrors.size(), 1u);
        EXPECT_NE(fake.system.fatalErrors[0].find(std::string("\"") + key + "\""),
                  std::string::npos)
            << fake.system.fatalErrors[0];
        EXPECT_EQ(fake.system.fatalErrorOwners[0], fake.dialog.handle) << "modal to the dialog";
        EXPECT_FALSE(fake.dialog.unloaded);
        Writes expected;
        for (const char* written : {"Moving=1", "Stretch=0", "Reverse=1", "Speed=75"}) {
            // Keep each write that comes before the failing key; for "Reverse" the expected writes
            // are Moving=1 and Stretch=0.
            if (std::string(written).rfind(key, 0) == 0) break;
            expected.push_back(written);
        }
        EXPECT_EQ(fake.system.writes, expected) << "failing key " << key;
    }
}

TEST_F(ConfigActionsTest, BannerOpensTheProductPageUnderTheHourglassAndStaysOpen) {
    Open();
    imgTitle_Click();
    ASSERT_EQ(fake.dialog.shellOpens.size(), 1u);
    // The page opened is kProductPage with "?scr" appended.
    EXPECT_EQ(fake.dialog.shellOpens[0], std::string(kProductPage) + "?scr");
    EXPECT_EQ(fake.dialog.shellOwners[0], fake.dialog.handle);
    // The hourglass is shown while the shell opens the page; afterwards the screen pointer is back
    // to Default.
    EXPECT_EQ(fake.dialog.pointerDuringShell[0], platform::Pointer::Hourglass);
    EXPECT_EQ(fake.window.screenPointer, platform::Pointer::Default);
    EXPECT_FALSE(fake.dialog.unloaded);
    EXPECT_TRUE(fake.system.writes.empty());
}

}  // namespace
