// The exit guard over the real system services.
#include <windows.h>

#include <gtest/gtest.h>

#include "startup/exit_guard.h"
#include "common/display_pointer.h"
#include "common/run_state.h"

namespace {

const char* const kDesktop = "Control Panel\\desktop";
const char* const kUsePassword = "ScreenSaveUsePassword";

// Sets (or with `type` REG_NONE removes) the password setting, and restores it afterwards.
class PasswordSettingTest : public ::testing::Test {
protected:
    // Opens the desktop key, creating it if absent, and keeps the current value's type and bytes
    // so that TearDown can put them back.
    void SetUp() override {
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kDesktop, 0, nullptr, 0,
                                  KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_, nullptr),
                  ERROR_SUCCESS);
        // The query needs the buffer's size on entry and overwrites it with the value's length.
        savedSize_ = sizeof saved_;
        hadValue_ = RegQueryValueExA(key_, kUsePassword, nullptr, &savedType_, saved_,
                                     &savedSize_) == ERROR_SUCCESS;
    }
    void TearDown() override {
        // The value is restored when one was there before, and deleted otherwise.
        if (hadValue_)
            RegSetValueExA(key_, kUsePassword, 0, savedType_, saved_, savedSize_);
        else
            RegDeleteValueA(key_, kUsePassword);
        RegCloseKey(key_);
    }
    void Set(DWORD type, const void* data, DWORD size) {
        if (type == REG_NONE) {
            RegDeleteValueA(key_, kUsePassword);
            return;
        }
        ASSERT_EQ(RegSetValueExA(key_, kUsePassword, 0, type, static_cast<const BYTE*>(data), size),
                  ERROR_SUCCESS);
    }

    HKEY key_ = nullptr;
    bool hadValue_ = false;
    DWORD savedType_ = 0;
    BYTE saved_[64] = {};
    DWORD savedSize_ = 0;
};

TEST_F(PasswordSettingTest, ReadsTheFirstFourBytesWhateverTheType) {
    const DWORD one = 1, zero = 0;
    Set(REG_NONE, nullptr, 0);
    EXPECT_FALSE(PasswordEnabled()) << "no value";
    Set(REG_DWORD, &zero, 4);
    EXPECT_FALSE(PasswordEnabled()) << "DWORD 0";
    Set(REG_DWORD, &one, 4);
    EXPECT_TRUE(PasswordEnabled()) << "DWORD 1";
    // The size counts the terminating null, so "0" is two bytes and "1234" is five.
    Set(REG_SZ, "0", 2);
    EXPECT_TRUE(PasswordEnabled()) << "the text \"0\" is not four zero bytes";
    Set(REG_SZ, "1234", 5);
    EXPECT_FALSE(PasswordEnabled()) << "longer than four bytes";
}

// This system has no loadable password check; the show may end, and the guard still hides
// the cursor again and leaves RunMode Saver.
TEST_F(PasswordSettingTest, ConsentsWhereThePasswordCheckCannotBeLoaded) {
    // A system that can load the check would really ask for a password, so the test does not apply
    // there.
    if (HMODULE check = LoadLibraryA("password.cpl")) {
        FreeLibrary(check);
        GTEST_SKIP() << "this system has a password check";
    }
    const DWORD one = 1;
    Set(REG_DWORD, &one, 4);
    RunMode = RunModeValue::Saver;
    // ShowCursor(TRUE) returns the new count, so one less is the count before, and the
    // ShowCursor(FALSE) after it restores that count.
    int before = ShowCursor(TRUE) - 1;
    ShowCursor(FALSE);
    // A nonzero result is the guard's consent to end the show.
    EXPECT_NE(VerifyExit(0), 0);
    EXPECT_EQ(RunMode, RunModeValue::Saver);
    int after = ShowCursor(TRUE) - 1;
    ShowCursor(FALSE);
    EXPECT_LT(after, 0) << "cursor hidden again (count before: " << before << ")";
}

TEST(CursorService, StepsTheSystemCount) {
    // Bring the count to -3 first, whatever it was.
    int count = ShowCursor(FALSE);
    while (count > -3) count = ShowCursor(FALSE);
    while (count < -3) count = ShowCursor(TRUE);
    // From -3, showing brings the count to 0, so the decrement below returns -1.
    SetPointerShown(true);
    EXPECT_EQ(ShowCursor(FALSE), -1) << "shown at 0, then one step down here";
    SetPointerShown(false);  // from -1: one step
    // Hiding took -1 to -2, so this increment returns -1.
    EXPECT_EQ(ShowCursor(TRUE), -1);
    // Raises the count back to 0, so the cursor is visible for later tests.
    while (ShowCursor(TRUE) < 0) {}
}

TEST(SaverFlagService, TheSystemSeesTheFlag) {
    // Clearing the stopped state must make the system report a running screen saver.
    SetSaverStopped(false);
    BOOL running = FALSE;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &running, 0));
    EXPECT_TRUE(running);
    SetSaverStopped(true);
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &running, 0));
    EXPECT_FALSE(running);
}

}  // namespace
