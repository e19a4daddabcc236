#include <gtest/gtest.h>

#include <vector>

#include "startup/exit_guard.h"
#include "common/run_state.h"
#include "tests/fake/fake_platform.h"

namespace {

constexpr platform::WindowHandle kShowWindow = 0x5150;
const char* const kDesktop = "Control Panel\\desktop";
const char* const kUsePassword = "ScreenSaveUsePassword";

// A full-screen show after its layout: RunMode Saver, cursor hidden.
class ExitGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFake();
        RunMode = RunModeValue::Saver;
        fake.system.cursorCount = -1;
    }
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
        if (s.keyExists) fake.system.registry[kDesktop];
        if (s.valueExists) SetPassword(s.bytes);
        fake.system.passwordAnswer = 0;  // refuses, so an asked password shows in the result

        EXPECT_EQ(PasswordEnabled(), s.asked) << s.name;
        std::int16_t consent = VerifyExit(kShowWindow);

        EXPECT_EQ(fake.system.passwordDialogs.size(), s.asked ? 1u : 0u) << s.name;
        EXPECT_EQ(consent, s.asked ? 0 : -1) << s.name;
        EXPECT_EQ(RunMode, RunModeValue::Saver) << s.name;
        EXPECT_EQ(fake.system.cursorCalls, 2) << s.name << ": shown once, hidden once";
        EXPECT_EQ(fake.system.cursorCount, -1) << s.name;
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
        EXPECT_GE(fake.system.cursorCountAtPasswordDialog[0], 0);
        EXPECT_EQ(RunMode, RunModeValue::Saver);
        EXPECT_EQ(fake.system.cursorCount, -1);
    }
}

TEST_F(ExitGuardTest, ACallWhileVerifyingChangesNothing) {
    RunMode = RunModeValue::Verifying;
    fake.system.cursorCount = 0;
    SetPassword({1, 0, 0, 0});
    EXPECT_EQ(VerifyExit(kShowWindow), 0);
    EXPECT_EQ(RunMode, RunModeValue::Verifying);
    EXPECT_EQ(fake.system.cursorCalls, 0);
    EXPECT_TRUE(fake.system.passwordDialogs.empty());
}

TEST_F(ExitGuardTest, InputDuringThePasswordDialogStartsNoSecondVerification) {
    SetPassword({1, 0, 0, 0});
    std::vector<std::int16_t> nested;
    fake.system.duringPasswordDialog = [&] { nested.push_back(VerifyExit(kShowWindow)); };
    EXPECT_EQ(VerifyExit(kShowWindow), 1);
    EXPECT_EQ(nested, std::vector<std::int16_t>{0});
    EXPECT_EQ(fake.system.passwordDialogs.size(), 1u);
    EXPECT_EQ(fake.system.cursorCalls, 2);
    EXPECT_EQ(RunMode, RunModeValue::Saver);
}

// Where the check cannot be loaded, the system itself guards the end of the saver.
TEST_F(ExitGuardTest, ConsentsWhenThePasswordCheckCannotBeLoaded) {
    SetPassword({1, 0, 0, 0});
    fake.system.passwordCheckAvailable = false;
    EXPECT_NE(VerifyExit(kShowWindow), 0);
    EXPECT_EQ(RunMode, RunModeValue::Saver);
    EXPECT_EQ(fake.system.cursorCount, -1);
    EXPECT_EQ(fake.system.cursorCalls, 2);
}

TEST(SetCursorVisible, StepsUntilTheCursorIsOnTheWantedSide) {
    struct {
        std::int32_t from;
        bool visible;
        int calls;
        std::int32_t to;
    } cases[] = {
        {-3, true, 3, 0},   {0, true, 1, 1},   {1, true, 1, 2},
        {-3, false, 1, -4}, {0, false, 1, -1}, {1, false, 2, -1},
    };
    for (auto c : cases) {
        ResetFake();
        fake.system.cursorCount = c.from;
        SetCursorVisible(c.visible);
        EXPECT_EQ(fake.system.cursorCalls, c.calls) << c.from << (c.visible ? " show" : " hide");
        EXPECT_EQ(fake.system.cursorCount, c.to) << c.from << (c.visible ? " show" : " hide");
    }
}

TEST(SetSaverStopped, PassesZeroWhenStoppedAndAllBitsWhenRunning) {
    ResetFake();
    SetSaverStopped(false);
    SetSaverStopped(true);
    EXPECT_EQ(fake.system.saverFlags, (std::vector<std::int32_t>{-1, 0}));
}

}  // namespace
