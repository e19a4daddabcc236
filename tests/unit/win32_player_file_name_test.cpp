#include <gtest/gtest.h>

#include <string>

#include "platform/win32/player_file_name.h"

namespace {

TEST(PlayerFileName, TheModulesFolderAndNameWithScr) {
    const struct {
        std::u16string module, player;
    } cases[] = {
        {u"C:\\Windows\\System32\\lumenweave.scr", u"C:\\Windows\\System32\\lumenweave.scr"},
        {u"C:\\Savers\\lumen.exe", u"C:\\Savers\\lumen.scr"},        // whatever it was started as
        {u"C:\\Savers\\lumen.v2.SCR", u"C:\\Savers\\lumen.v2.scr"},  // only the last extension
        {u"C:\\Sav.ers\\lumen", u"C:\\Sav.ers\\lumen.scr"},  // a folder's dot is no extension
        {u"D:\\lumen.scr", u"D:\\lumen.scr"},                // a drive's root keeps one "\"
        {u"\\\\server\\share\\Sch\u00f6ne \u5149\\\u00e9t\u00e9 #1.scr",
         u"\\\\server\\share\\Sch\u00f6ne \u5149\\\u00e9t\u00e9 #1.scr"},
    };
    for (const auto& c : cases) {
        PathText path;
        ASSERT_TRUE(PlayerFileName(c.module, path));
        EXPECT_EQ(std::u16string(path.View()), c.player);
    }
}

TEST(PlayerFileName, FailsOnlyWhenTheNameDoesNotFit) {
    for (std::size_t length : {PathText::kCapacity, PathText::kCapacity + 1}) {
        // "C:\", the name and ".exe": the saver's name is as long.
        const std::u16string module = u"C:\\" + std::u16string(length - 7, u'a') + u".exe";
        PathText path;
        EXPECT_EQ(PlayerFileName(module, path), length <= PathText::kCapacity) << length;
    }
}

}  // namespace
