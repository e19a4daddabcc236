// The show's window over its real window procedure. A click ends the show on its release, so
// no release (and no context menu it would raise) reaches the window below once the show's
// window is gone.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "common/credit_line.h"
#include "common/run_state.h"
#include "display/unit_conversions.h"

namespace {

// The password setting is left as the prefix has it (not set), so the exit guard consents.
class DisplayClickTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunMode = RunModeValue::Saver;
        platform::LoadDisplayWindow();
        window_ = reinterpret_cast<HWND>(platform::DisplayWindowHandle());
        ASSERT_TRUE(IsWindow(window_));
    }
    void TearDown() override {
        platform::UnloadDisplayWindow();
        RunMode = RunModeValue::Idle;
        // An unloaded window posts a quit message to wake its modal loop; none runs here.
        MSG message;
        while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
    }
    void Send(UINT message) { SendMessageW(window_, message, 0, MAKELPARAM(400, 300)); }

    HWND window_ = nullptr;
};

TEST_F(DisplayClickTest, EachButtonEndsTheShowOnItsReleaseNotItsPress) {
    const struct {
        const char* button;
        UINT down, up;
    } buttons[] = {
        {"left", WM_LBUTTONDOWN, WM_LBUTTONUP},
        {"right", WM_RBUTTONDOWN, WM_RBUTTONUP},
        {"middle", WM_MBUTTONDOWN, WM_MBUTTONUP},
        {"extra", WM_XBUTTONDOWN, WM_XBUTTONUP},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        if (!IsWindow(window_)) SetUp();
        Send(b.down);
        EXPECT_TRUE(IsWindow(window_)) << "still showing after the press";
        EXPECT_EQ(GetCapture(), window_) << "the press holds the mouse for its release";
        Send(b.up);
        EXPECT_FALSE(IsWindow(window_)) << "ended by the release";
    }
}

TEST_F(DisplayClickTest, AReleaseWithoutAPressOnTheShowEndsNothing) {
    // The press went elsewhere before the show began (the button that started it, say).
    Send(WM_LBUTTONUP);
    EXPECT_TRUE(IsWindow(window_));
}

// A double click is press, release, double-click press, release. When the first click does
// not end the show (the password check refused), the second press must not ask the exit guard
// at once and then again on its release: it asks once, on the release.
TEST_F(DisplayClickTest, TheSecondPressOfADoubleClickEndsTheShowOnItsRelease) {
    Send(WM_RBUTTONDBLCLK);
    EXPECT_TRUE(IsWindow(window_));
    Send(WM_RBUTTONUP);
    EXPECT_FALSE(IsWindow(window_));
}

// The credit line keeps its size in inches when the primary monitor is scaled anew during the
// show: a per-monitor aware window is told so with WM_DPICHANGED and nothing scales it for it.
TEST_F(DisplayClickTest, TheCreditLineFollowsTheMonitorsScale) {
    const struct {
        int dpi;
        int width, height;
    } scales[] = {{192, 428, 56}, {144, 321, 42}, {96, 214, 28}};
    for (const auto& scale : scales) {
        SCOPED_TRACE(scale.dpi);
        RECT suggested = {0, 0, 1024, 768};
        SendMessageW(window_, WM_DPICHANGED, MAKEWPARAM(scale.dpi, scale.dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        EXPECT_EQ(platform::DisplayDotsPerInch(), scale.dpi);
        EXPECT_EQ(ScaledFrom96(kCreditWidth96, platform::DisplayDotsPerInch()), scale.width);
        EXPECT_EQ(ScaledFrom96(kCreditHeight96, platform::DisplayDotsPerInch()), scale.height);
        EXPECT_TRUE(IsWindow(window_));
    }
}

}  // namespace
