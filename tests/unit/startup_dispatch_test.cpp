/*
 * Checks how Main turns the command line into one hand-off: the settings dialog, a password
 * change, a preview inside a host window, a full show, or nothing. Outcome reads which of these
 * happened from the fake platform's records. AtLoad reports the run mode, caption and flag values
 * the display window saw as it loaded. Preview hosts come from fake.system.windows, so a number
 * such as 555 that names no listed window fails to attach, and the window is then unloaded with a
 * nonzero status. Further tests pin the number rules behind the host handle and the StartShow and
 * EndShow path.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "common/number_rules.h"
#include "common/run_state.h"
#include "platform/events.h"
#include "startup/screen_saver.h"
#include "tests/fake/fake_platform.h"

namespace {

struct DispatchCase {
    const char* commandLine;
    const char* outcome;  // what Main did: config, password, preview, show, nothing
    const char* atLoad;   // what the display window's Load saw and did, as AtLoad() puts it
};

// The run mode that Load saw, and the caption and saver-running flags that it set from it.
constexpr const char* kNotLoaded = "";
// A show load sees run mode 1 and a single flag value of -1, while a preview load sees run mode 2
// and no flag values.
constexpr const char* kShowLoad = "run mode 1, caption \"Lumenweave ScreenSaver\", flags -1";
constexpr const char* kPreviewLoad = "run mode 2, caption \"Preview\", flags";

// The checks run in order: the dialog and a password change come before the modal window, and the
// run mode tells a preview from a show. A window that loaded but never became modal is a failed
// attach.
std::string Outcome() {
    if (fake.dialog.loaded) return "config";
    if (!fake.system.passwordChanges.empty()) return "password";
    if (fake.window.shownModal && RunMode == RunModeValue::Preview) return "preview";
    if (fake.window.shownModal && RunMode == RunModeValue::Saver) return "show";
    if (fake.window.loadCount > 0) return "failed-attach";
    return "nothing";
}

// An empty text means Load never ran; otherwise the flag values are listed in the order Load set
// them.
std::string AtLoad() {
    if (fake.window.loadCount == 0) return kNotLoaded;
    std::string seen = "run mode " + std::to_string(static_cast<int>(fake.window.runModeAtLoad)) +
                       ", caption \"" + fake.window.captionAtLoad + "\", flags";
    for (std::int32_t flag : fake.window.saverFlagsAtLoad) seen += " " + std::to_string(flag);
    return seen;
}

class DispatchTest : public ::testing::TestWithParam<DispatchCase> {
protected:
    void SetUp() override {
        ResetFake();
        // Two host windows exist, so "/p 1234" and "/p1234" find a host while 0 and 555 do not.
        fake.system.windows = {1234, 234};
    }
};

TEST_P(DispatchTest, ChoosesTheHandOff) {
    fake.system.commandLine = GetParam().commandLine;
    Main();
    EXPECT_EQ(Outcome(), GetParam().outcome) << "command line \"" << GetParam().commandLine << "\"";
    EXPECT_EQ(AtLoad(), GetParam().atLoad) << "command line \"" << GetParam().commandLine << "\"";
}

// Switch letters match in either case and after "/" or "-", with spaces or tabs around them. A
// line of blanks opens the dialog like an empty one, while a bare "s" or an unknown "/x" does
// nothing. A "/p" whose number is missing, 0, too large or unknown still loads the preview window
// but fails to attach.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, DispatchTest,
    ::testing::Values(
        DispatchCase{"", "config", kNotLoaded}, DispatchCase{"    ", "config", kNotLoaded},
        DispatchCase{"/S", "show", kShowLoad}, DispatchCase{"  /s  ", "show", kShowLoad},
        DispatchCase{"\t/s", "show", kShowLoad}, DispatchCase{" \t/s\t ", "show", kShowLoad},
        DispatchCase{"\t", "config", kNotLoaded},
        DispatchCase{"\t/p 1234\t", "preview", kPreviewLoad}, DispatchCase{"-s", "show", kShowLoad},
        DispatchCase{"/s 99", "show", kShowLoad}, DispatchCase{"s", "nothing", kNotLoaded},
        DispatchCase{"/x", "nothing", kNotLoaded}, DispatchCase{"/c:1234", "config", kNotLoaded},
        DispatchCase{"/a 1234", "password", kNotLoaded},
        DispatchCase{"/p 1234", "preview", kPreviewLoad},
        DispatchCase{"/p:1234", "preview", kPreviewLoad},
        DispatchCase{"/p1234", "preview", kPreviewLoad},
        DispatchCase{"/p", "failed-attach", kPreviewLoad},
        DispatchCase{"/p 0", "failed-attach", kPreviewLoad},
        DispatchCase{"/p 99999999999", "failed-attach", kPreviewLoad},
        DispatchCase{"/p 555", "failed-attach", kPreviewLoad}),
    [](const ::testing::TestParamInfo<DispatchCase>& info) {
        // A readable name made of the command line's letters and digits.
        std::string name = "n" + std::to_string(info.index) + "_";
        // The index prefix keeps names unique where two lines differ only in blanks or
        // punctuation.
        for (const char* c = info.param.commandLine; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(Dispatch, PreviewAttachesToTheHostReadFromPositionFour) {
    struct {
        const char* line;
        platform::WindowHandle host;
    } cases[] = {{"/p 1234", 1234}, {"/P:1234", 1234}, {"/p1234", 234}, {"/p 1234.5", 1234}};
    for (auto c : cases) {
        ResetFake();
        fake.system.windows = {1234, 234};
        fake.system.commandLine = c.line;
        EXPECT_EQ(Main(), 0);
        ASSERT_EQ(fake.system.parents.size(), 1u) << c.line;
        // Each entry pairs a child with its host, and the child must be the display window itself.
        EXPECT_EQ(fake.system.parents[0].first, fake.window.handle);
        EXPECT_EQ(fake.system.parents[0].second, c.host) << c.line;
    }
}

TEST(Dispatch, FailedAttachUnloadsTheWindowAndEndsWithAFailureStatus) {
    // A failed attach loads and unloads the window once each, never shows it, sets no parent and
    // shows no message.
    for (const char* line : {"/p", "/p 0", "/p 99999999999", "/p 555"}) {
        ResetFake();
        fake.system.commandLine = line;
        EXPECT_NE(Main(), 0) << line;
        EXPECT_EQ(fake.window.loadCount, 1) << line;
        EXPECT_EQ(fake.window.unloadCount, 1) << line;
        EXPECT_FALSE(fake.window.shownModal) << line;
        EXPECT_TRUE(fake.system.parents.empty()) << line;
        EXPECT_TRUE(fake.window.messages.empty()) << line;
    }
}

TEST(Dispatch, ARefusedChildWindowIsAFailedAttach) {
    ResetFake();
    fake.system.commandLine = "/p 4321";
    fake.system.windows = {4321};
    // Even when the host exists, a refused child window counts as a failed attach.
    fake.system.refuseChild = true;
    EXPECT_NE(Main(), 0);
    EXPECT_TRUE(fake.system.parents.empty());
}

// The show window is maximised and the preview is not; dialog, password and unknown lines leave
// the run mode Idle.
TEST(Dispatch, RunModeAndWindowStateAfterTheHandOff) {
    ResetFake();
    fake.system.commandLine = "/s";
    Main();
    EXPECT_EQ(RunMode, RunModeValue::Saver);
    EXPECT_TRUE(fake.window.maximised);

    ResetFake();
    fake.system.commandLine = "/p 4321";
    Main();
    EXPECT_EQ(RunMode, RunModeValue::Preview);
    EXPECT_FALSE(fake.window.maximised);

    for (const char* line : {"/c", "/a", "/x"}) {
        ResetFake();
        fake.system.commandLine = line;
        Main();
        EXPECT_EQ(RunMode, RunModeValue::Idle) << line;
    }
}

// With a show already running, Main looks it up once by the caption a show window gets and returns
// 0 without loading a window.
TEST(Dispatch, SecondShowReturnsAtOnceWhileOneRuns) {
    ResetFake();
    fake.system.commandLine = "/s";
    fake.system.showRunning = true;
    EXPECT_EQ(Main(), 0);
    ASSERT_EQ(fake.system.findCalls.size(), 1u);
    EXPECT_EQ(fake.system.findCalls[0], "Lumenweave ScreenSaver");
    EXPECT_EQ(fake.window.loadCount, 0);
    EXPECT_EQ(RunMode, RunModeValue::Idle);
}

// The password change is asked for with "SCRSAVE" and the foreground window, not the number on the
// line. When the change is unavailable, Main still returns 0 and shows no message.
TEST(Dispatch, PasswordChangeUsesTheForegroundWindowAndEndsQuietlyWhenMissing) {
    ResetFake();
    fake.system.commandLine = "/a 1234";
    Main();
    ASSERT_EQ(fake.system.passwordChanges.size(), 1u);
    EXPECT_EQ(fake.system.passwordChanges[0].first, "SCRSAVE");
    EXPECT_EQ(fake.system.passwordChanges[0].second, fake.system.foreground);

    ResetFake();
    fake.system.commandLine = "/a";
    fake.system.passwordChangeAvailable = false;
    EXPECT_EQ(Main(), 0);
    EXPECT_TRUE(fake.window.messages.empty());
}

// TextToNumber skips blanks and newlines anywhere and reads a sign, digits, one point and an
// optional exponent, stopping at the first other character. So "80abc" is 80, "1.2.3" is 1.2 and
// "5e" is 5, and text with no digits gives 0.
TEST(NumberRules, TextToNumber) {
    struct {
        const char* text;
        double value;
    } cases[] = {{"", 0},
                 {"abc", 0},
                 {"1234", 1234},
                 {" 12 34", 1234},
                 {"7 5", 75},
                 {"\t-3", -3},
                 {"+8", 8},
                 {"80abc", 80},
                 {"1.5", 1.5},
                 {"1.2.3", 1.2},
                 {".5", 0.5},
                 {"2e3", 2000},
                 {"2E-1", 0.2},
                 {"5e", 5},
                 {"5e+", 5},
                 {"-", 0},
                 {"1\n2", 12},
                 {"99999999999", 99999999999.0},
                 {"3e22", 3e22},
                 {"1.25e-5", 1.25e-5},
                 {"-7.5E+300", -7.5e300}};
    for (auto c : cases) EXPECT_DOUBLE_EQ(TextToNumber(c.text), c.value) << '"' << c.text << '"';
}

// Halves go to the even neighbour, so 62.5 becomes 62 and -2.5 becomes -2, and other values go to
// the nearest whole number. 2^52 + 1 already has no fraction and passes unchanged.
TEST(NumberRules, RoundingIsHalfToEvenAndNarrowingFailsOutOfRange) {
    struct {
        double in;
        double out;
    } cases[] = {{0.5, 0},      {1.5, 2},     {2.5, 2},
                 {62.5, 62},    {312.5, 312}, {-1.5, -2},
                 {-2.5, -2},    {150.5, 150}, {150.6, 151},
                 {418.5, 418},  {3.5, 4},     {-3.7, -4},
                 {-0.4, 0},     {-7.5, -8},   {4503599627370497.0, 4503599627370497.0},
                 {1e300, 1e300}};
    for (auto c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;

    // The narrowing calls round first and then fail when the result leaves the target range:
    // 2147483647.4 fits and 2147483647.6 does not, and CheckedAdd16 refuses 32767 + 1.
    std::int32_t i32 = 7;
    EXPECT_TRUE(RoundToInt32(2147483647.4, i32));
    EXPECT_EQ(i32, 2147483647);
    EXPECT_FALSE(RoundToInt32(2147483647.6, i32));
    EXPECT_FALSE(RoundToInt32(-2147483648.6, i32));
    std::int16_t i16 = 7;
    EXPECT_TRUE(RoundToInt16(-32768.4, i16));
    EXPECT_EQ(i16, -32768);
    EXPECT_FALSE(RoundToInt16(32767.5, i16));
    EXPECT_FALSE(CheckedAdd16(32767, 1, i16));
}

}  // namespace

// A host without a command line enters a show as /s and /p do, and leaves it idle.
TEST(Dispatch, AShowStartedByAHostLoadsInItsRunModeAndEndsIdle) {
    // For each mode, StartShow must reach the same Load state as the matching command line, and
    // EndShow must unload the window once and return the run mode to Idle.
    for (bool preview : {false, true}) {
        ResetFake();
        StartShow(preview);
        EXPECT_EQ(AtLoad(), preview ? kPreviewLoad : kShowLoad);
        EndShow();
        EXPECT_EQ(fake.window.unloadCount, 1);
        EXPECT_FALSE(fake.window.loaded);
        EXPECT_EQ(RunMode, RunModeValue::Idle);
    }
}
