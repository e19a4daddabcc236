/*
 * Tests how VerifyExit guards the end of a full-screen show. It reads the ScreenSaveUsePassword
 * value under the desktop key in the fake registry, asks the password dialog only where that value
 * counts as set, and returns the dialog's answer as consent. Around each verification the pointer
 * is shown and then hidden again. RunMode is Verifying while the dialog is open and back to Saver
 * afterwards, so a nested or repeated call returns 0 without a second dialog. The last two tests
 * cover SetPointerShown and SetSaverStopped on their own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "startup/exit_guard.h"
#include "common/display_pointer.h"
#include "common/run_state.h"
#include "tests/fake/fake_platform.h"

namespace {

// Any handle value serves; the tests only check that the dialog is given the same handle that
// VerifyExit received.
constexpr platform::WindowHandle kShowWindow = 0x5150;
const char* const kDesktop = "Control Panel\\desktop";
const char* const kUsePassword = "ScreenSaveUsePassword";
// Every verification that begins shows the pointer and hides it again, in that order, even where
// no dialog is asked.
const std::vector<bool> kShownThenHidden{true, false};

// A full-screen show after its layout: RunMode Saver, pointer hidden.
class ExitGuardTest : public ::testing::Test {
protected:
    // Resets the fake and puts the globals back to a running show; the loop tests call it again
    // for each case, since one TEST_F gets only one automatic SetUp.
    void SetUp() override {
        ResetFake();
        RunMode = RunModeValue::Saver;
        DisplayPointer.shown = false;
    }
    // Writes the raw value bytes, which also makes the desktop key exist.
    void SetPassword(std::vector<std::uint8_t> bytes) {
        fake.system.registry[kDesktop][kUsePassword] = std::move(bytes);
    }
};

struct PasswordSetting {
    const char* name;
    bool keyExists;
    bool valueExists;
    std::vector<std::uint8_t> bytes;
    bool asked;
};

TEST_F(ExitGuardTest, AsksOnlyWhereThePasswordSettingIsNotZero) {
    // In these cases a value of up to four bytes counts when any byte is non-zero, even the text
    // "0", whose first byte is the character. An all-zero value, a missing key or value, and a
    // five-byte value are not asked.
    const PasswordSetting settings[] = {
        {"no key", false, false, {}, false},
        {"no value", true, false, {}, false},
        {"value 0", true, true, {0, 0, 0, 0}, false},
        {"value 1", true, true, {1, 0, 0, 0}, true},
        {"value 1 in the high byte", true, true, {0, 0, 0, 1}, true},
        {"text \"0\"", true, true, {'0', 0}, true},
        {"empty text", true, true, {0}, false},
        {"longer than four bytes", true, true, {'1', '2', '3', '4', 0}, false},
    };
    for (const PasswordSetting& s : settings) {
        SetUp();
        // operator[] alone makes the key exist with no value in it.
        if (s.keyExists) fake.system.registry[kDesktop];
        if (s.valueExists) SetPassword(s.bytes);
        // With answer 0, a case that asks gives consent 0, which tells it apart from the -1 given
        // where nothing was asked.
        fake.system.passwordAnswer = 0;  // refuses, so an asked password shows in the result

        EXPECT_EQ(PasswordEnabled(), s.asked) << s.name;
        std::int16_t consent = VerifyExit(kShowWindow);

        EXPECT_EQ(fake.system.passwordDialogs.size(), s.asked ? 1u : 0u) << s.name;
        // -1 is consent without a dialog; 0 is the refused dialog.
        EXPECT_EQ(consent, s.asked ? 0 : -1) << s.name;
        EXPECT_EQ(RunMode, RunModeValue::Saver) << s.name;
        EXPECT_EQ(fake.system.pointerShowings, kShownThenHidden) << s.name;
        EXPECT_FALSE(DisplayPointer.shown) << s.name;
    }
}

TEST_F(ExitGuardTest, ThePasswordDialogDecides) {
    struct {
        std::int32_t answer;
        std::int16_t consent;
    } answers[] = {{1, 1}, {0, 0}, {-1, -1}, {0x10000, 0}, {0x10001, 1}};
    for (auto a : answers) {
        SetUp();
        SetPassword({1, 0, 0, 0});
        fake.system.passwordAnswer = a.answer;
        EXPECT_EQ(VerifyExit(kShowWindow), a.consent) << "answer " << a.answer;
        ASSERT_EQ(fake.system.passwordDialogs.size(), 1u);
        EXPECT_EQ(fake.system.passwordDialogs[0], kShowWindow);
        // While the dialog is open the cursor is shown and the guard is busy.
        EXPECT_EQ(fake.system.runModeAtPasswordDialog[0], RunModeValue::Verifying);
        EXPECT_TRUE(fake.system.pointerShownAtPasswordDialog[0]);
        EXPECT_EQ(RunMode, RunModeValue::Saver);
        EXPECT_FALSE(DisplayPointer.shown);
    }
}

TEST_F(ExitGuardTest, ACallWhileVerifyingChangesNothing) {
    // A verification is already running: the call must return 0 and touch neither the pointer nor
    // the dialog.
    RunMode = RunModeValue::Verifying;
    DisplayPointer.shown = true;
    SetPassword({1, 0, 0, 0});
    EXPECT_EQ(VerifyExit(kShowWindow), 0);
    EXPECT_EQ(RunMode, RunModeValue::Verifying);
    EXPECT_TRUE(fake.system.pointerShowings.empty());
    EXPECT_TRUE(fake.system.passwordDialogs.empty());
}

TEST_F(ExitGuardTest, InputDuringThePasswordDialogStartsNoSecondVerification) {
    SetPassword({1, 0, 0, 0});
    std::vector<std::int16_t> nested;
    // The hook runs while the dialog is open, like input arriving then; RunMode is Verifying at
    // that point, so the nested call returns 0.
    fake.system.duringPasswordDialog = [&] { nested.push_back(VerifyExit(kShowWindow)); };
    EXPECT_EQ(VerifyExit(kShowWindow), 1);
    EXPECT_EQ(nested, std::vector<std::int16_t>{0});
    // Only the outer call opens a dialog, and it shows and hides the pointer once.
    EXPECT_EQ(fake.system.passwordDialogs.size(), 1u);
    EXPECT_EQ(fake.system.pointerShowings, kShownThenHidden);
    EXPECT_EQ(RunMode, RunModeValue::Saver);
}

// Where the check cannot be loaded, the system itself guards the end of the saver.
TEST_F(ExitGuardTest, ConsentsWhenThePasswordCheckCannotBeLoaded) {
    SetPassword({1, 0, 0, 0});
    fake.system.passwordCheckAvailable = false;
    // Any non-zero consent passes here; the pointer is still shown and hidden once.
    EXPECT_NE(VerifyExit(kShowWindow), 0);
    EXPECT_EQ(RunMode, RunModeValue::Saver);
    EXPECT_FALSE(DisplayPointer.shown);
    EXPECT_EQ(fake.system.pointerShowings, kShownThenHidden);
}

// Windows counts the requests (platform/win32 steps its count for each one), so every call is
// passed on, also when the pointer already is as asked.
TEST(SetPointerShown, HoldsTheAnswerAndAsksTheBackEndEveryTime) {
    // All four before-and-after pairs are tried, so a call that matches the current state is
    // checked too.
    for (bool from : {true, false}) {
        for (bool shown : {true, false}) {
            ResetFake();
            DisplayPointer.shown = from;
            DisplayPointer.shape = platform::Pointer::Hourglass;
            SetPointerShown(shown);
            EXPECT_EQ(DisplayPointer.shown, shown) << from << " to " << shown;
            // Only shown changes; the pointer's shape is kept.
            EXPECT_EQ(DisplayPointer.shape, platform::Pointer::Hourglass);
            EXPECT_EQ(fake.system.pointerShowings, std::vector<bool>{shown}) << from;
        }
    }
}

TEST(SetSaverStopped, PassesZeroWhenStoppedAndAllBitsWhenRunning) {
    ResetFake();
    SetSaverStopped(false);
    SetSaverStopped(true);
    // Running passes -1, with all bits set, and stopped passes 0, recorded in call order.
    EXPECT_EQ(fake.system.saverFlags, (std::vector<std::int32_t>{-1, 0}));
}

}  // namespace
