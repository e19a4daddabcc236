// LoadFrames over real files and the system's decoder. The loader reads the saver named
// after the running program, so each test puts its saver beside win_tests.exe as
// win_tests.scr and removes it afterwards.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "display/display_state.h"
#include "payload/load_frames.h"
#include "platform/win32/win32_picture.h"
#include "tests/win/payload_win_fixture.h"

namespace {

using payload_win::Bytes;

// Watches for the corrupt-file message box on a thread of its own, records what it shows and
// answers it with OK, so an error exit can run without a person.
class MessageBoxWatcher {
public:
    // The thread starts polling at once, so it is already watching when the code under test opens
    // its box.
    MessageBoxWatcher() { thread_ = CreateThread(nullptr, 0, Watch, this, 0, nullptr); }
    // Setting stop_ ends the polling within one 10 ms pause, and the wait keeps the thread from
    // writing a field after the watcher is gone. A box that was already answered has ended the
    // thread earlier.
    ~MessageBoxWatcher() {
        stop_ = true;
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
    }
    bool seen = false;
    std::wstring text;
    bool okButton = false;
    bool otherButton = false;
    bool warningIcon = false;

private:
    static DWORD WINAPI Watch(void* self) {
        auto* watcher = static_cast<MessageBoxWatcher*>(self);
        // At most 1000 passes with a 10 ms pause each, about ten seconds, before giving up with
        // seen still false.
        for (int tries = 0; tries < 1000 && !watcher->stop_; ++tries) {
            // #32770 is the dialog class a message box uses, and the title must be exactly Error.
            HWND box = FindWindowW(L"#32770", L"Error");
            if (box) {
                wchar_t text[256] = {};
                GetDlgItemTextW(box, 0xFFFF, text, 256);
                watcher->text = text;
                watcher->okButton = GetDlgItem(box, IDOK) != nullptr;
                // Any Cancel, Yes or No button means the box was not a plain OK box.
                watcher->otherButton =
                    GetDlgItem(box, IDCANCEL) || GetDlgItem(box, IDYES) || GetDlgItem(box, IDNO);
                // The icon's control is 0x14 on Windows and 0x440 under Wine.
                HICON warning = LoadIconW(nullptr, IDI_WARNING);
                for (int id : {0x14, 0x440}) {
                    auto icon =
                        reinterpret_cast<HICON>(SendDlgItemMessageW(box, id, STM_GETICON, 0, 0));
                    // Handles are compared, so this holds only when the box shows the same shared
                    // warning icon that LoadIconW hands out.
                    if (icon && icon == warning) watcher->warningIcon = true;
                }
                // Every field is set before the box is answered, so the test can read the fields
                // as soon as the loader's message box call returns.
                watcher->seen = true;
                // Posting IDOK closes the box as a click on OK would, which lets LoadFrames go on
                // to its error return.
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                return 0;
            }
            Sleep(10);
        }
        return 0;
    }
    HANDLE thread_ = nullptr;
    // volatile makes the polling thread reread the flag that the destructor sets on the test's
    // thread.
    volatile bool stop_ = false;
};

class LoadFramesWin : public ::testing::Test {
protected:
    void TearDown() override {
        // Frees the pictures of any frames that were loaded, then resets the table so the next
        // test starts with no frames, because frmDisplay is shared by every test.
        frmDisplay.Table.ReleaseAll();
        frmDisplay.Table = FrameTable{};
        // The result is ignored, since some tests have already deleted the saver themselves.
        DeleteFileW(saverPath.c_str());
    }
    void InstallSaver(const Bytes& bytes) { payload_win::WriteAll(saverPath, bytes); }
    // Returns the names of everything in the executable's folder, in the order the search returns
    // them, or an empty list if the search fails.
    std::vector<std::wstring> FolderListing() {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((payload_win::ExeFolder() + L"*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return names;
        do names.push_back(found.cFileName);
        while (FindNextFileW(search, &found));
        FindClose(search);
        return names;
    }
    void ExpectCorruptMessage(const MessageBoxWatcher& box) {
        EXPECT_TRUE(box.seen);
        EXPECT_EQ(box.text, L"This scr file is corrupt!");
        EXPECT_TRUE(box.okButton);
        EXPECT_FALSE(box.otherButton);
        EXPECT_TRUE(box.warningIcon);
    }

    std::wstring saverPath = payload_win::ExeFolder() + L"win_tests.scr";
};

TEST_F(LoadFramesWin, LoadsTheReferenceLikeSaver) {
    Bytes saver = payload_win::ReadAll(payload_win::Fixture(L"reference-like.scr"));
    // A working saver must be larger than the 45056 bytes of the bare file used in the last test.
    ASSERT_GT(saver.size(), 45056u) << "missing fixture; build the win64 preset to make it";
    InstallSaver(saver);
    // Taken after the saver is in place, so any change to the folder comes from the load itself.
    const auto before = FolderListing();

    ASSERT_TRUE(LoadFrames(frmDisplay.Table));
    EXPECT_EQ(frmDisplay.Table.FrameCount, 15);
    EXPECT_EQ(frmDisplay.Table.HoldTicks, 0);
    EXPECT_EQ(frmDisplay.Table.HideCredit, 0);
    for (int i = 1; i <= 15; ++i) {
        const platform::Picture* picture = frmDisplay.Table.At(i);
        ASSERT_NE(picture, nullptr) << "frame " << i;
        EXPECT_EQ(picture->width, 187);
        EXPECT_EQ(picture->height, 199);
        EXPECT_NE(picture->bitmap, nullptr);
    }
    EXPECT_EQ(FolderListing(), before) << "the load wrote or removed something beside the player";
    EXPECT_TRUE(DeleteFileW(saverPath.c_str())) << "the load left the saver open";
}

TEST_F(LoadFramesWin, ARecordThatDoesNotDecodeTakesTheErrorExit) {
    Bytes good = payload_win::ReadAll(payload_win::Fixture(L"baseline-colour.jpg"));
    ASSERT_GT(good.size(), 100u);
    // The saver is built by hand: 45056 zero bytes, then two little-endian 32-bit words 2 and 0,
    // then two zero bytes, then two records. Each record is a little-endian 32-bit length followed
    // by that many bytes.
    Bytes saver(45056, 0);
    // Appends v low byte first, so 0x01020304 becomes 04 03 02 01.
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) saver.push_back(std::uint8_t(v >> (8 * i)));
    };
    put32(2);
    put32(0);
    saver.insert(saver.end(), {0, 0});
    put32(static_cast<std::uint32_t>(good.size()));
    saver.insert(saver.end(), good.begin(), good.end());
    // It starts with JPEG's start-of-image marker FF D8 so that it looks like a JPEG, but the
    // filler after it does not decode.
    Bytes bad(good.size(), 0x5A);
    bad[0] = 0xFF;
    bad[1] = 0xD8;
    put32(static_cast<std::uint32_t>(bad.size()));
    saver.insert(saver.end(), bad.begin(), bad.end());
    InstallSaver(saver);

    // Created before the call, because LoadFrames blocks until the box is answered.
    MessageBoxWatcher box;
    EXPECT_FALSE(LoadFrames(frmDisplay.Table));
    ExpectCorruptMessage(box);
    ASSERT_NE(frmDisplay.Table.At(1), nullptr) << "record 1 was decoded before the failure";
    // 64 is the width of baseline-colour.jpg.
    EXPECT_EQ(frmDisplay.Table.At(1)->width, 64);
    // The record that fails to decode leaves no picture behind.
    EXPECT_EQ(frmDisplay.Table.At(2), nullptr);
}

TEST_F(LoadFramesWin, ABareTemplateTakesTheErrorExit) {
    // The file holds only the 45056 bytes, each 0x4D, with no records after them.
    InstallSaver(Bytes(45056, 0x4D));
    MessageBoxWatcher box;
    EXPECT_FALSE(LoadFrames(frmDisplay.Table));
    ExpectCorruptMessage(box);
    EXPECT_EQ(frmDisplay.Table.FrameCount, 0) << "nothing was read";
    EXPECT_TRUE(DeleteFileW(saverPath.c_str())) << "the error exit left the saver open";
}

}  // namespace
