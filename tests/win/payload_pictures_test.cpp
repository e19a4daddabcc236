// The Win32 back end's files and JPEG decoding, as the loader uses them.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/win32/files.h"
#include "platform/win32/win32_picture.h"
#include "tests/win/payload_win_fixture.h"

namespace {

using payload_win::Bytes;

// One fixture and the size it must decode to.
struct Sample {
    const wchar_t* name;
    int width;
    int height;
};

TEST(DecodeJpeg, DecodesBaselineAndProgressiveColourAndGrey) {
    // Covers both JPEG codings in colour and in grey. Every sample but the first has sides that
    // are not multiples of 8.
    const Sample samples[] = {{L"baseline-colour.jpg", 64, 48},
                              {L"progressive-colour.jpg", 65, 47},
                              {L"baseline-grey.jpg", 33, 21},
                              {L"progressive-grey.jpg", 31, 29}};
    for (const Sample& sample : samples) {
        Bytes jpeg = payload_win::ReadAll(payload_win::Fixture(sample.name));
        ASSERT_GT(jpeg.size(), 100u) << "missing fixture; build the win64 preset to make it";
        platform::Picture* picture = platform::DecodeJpeg(jpeg.data(), jpeg.size());
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width, sample.width);
        EXPECT_EQ(picture->height, sample.height);
        BITMAP bits;
        // GetObjectW fills BITMAP only for a live GDI bitmap, so this shows the picture holds a
        // real bitmap of the stated width.
        ASSERT_NE(GetObjectW(picture->bitmap, sizeof bits, &bits), 0);
        EXPECT_EQ(bits.bmWidth, sample.width);
        EXPECT_EQ(platform::PictureWidth(picture), sample.width);
        EXPECT_EQ(platform::PictureHeight(picture), sample.height);
        // The caller owns what DecodeJpeg returns and releases it here.
        platform::ReleasePicture(picture);
    }
}

TEST(DecodeJpeg, RefusesWhatIsNoJpeg) {
    Bytes jpeg = payload_win::ReadAll(payload_win::Fixture(L"baseline-colour.jpg"));
    ASSERT_GT(jpeg.size(), 100u);
    Bytes text{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
    Bytes header(jpeg.begin(), jpeg.begin() + 20);  // a start marker and nothing to decode
    // Neither plain text nor a start marker without image data decodes; each gives null.
    for (const Bytes* bytes : {&text, &header}) {
        EXPECT_EQ(platform::DecodeJpeg(bytes->data(), bytes->size()), nullptr);
    }
    // A valid pointer with a length of 0 is refused as well.
    EXPECT_EQ(platform::DecodeJpeg(jpeg.data(), 0), nullptr);
}

TEST(Files, ReadExactlyWhatIsThereUnderAnyName) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The name has a non-ASCII letter, a CJK character, a blank and a hash, so the file calls must
    // pass the UTF-16 path through unchanged.
    std::wstring path = std::wstring(temp) + L"Sch\u00f6ne \u5149 #1.bin";
    payload_win::WriteAll(path, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});

    // wchar_t is 16-bit UTF-16 on Windows, so the cast to char16_t leaves the text as it is.
    platform::File* file = OpenFileForReading(reinterpret_cast<const char16_t*>(path.c_str()));
    ASSERT_NE(file, nullptr);
    std::uint64_t length = 0;
    ASSERT_TRUE(platform::FileLength(file, length));
    EXPECT_EQ(length, 10u);
    std::uint8_t buffer[4] = {};
    // Offset 6 into the bytes 1 to 10 starts at the value 7, and four bytes end at 10.
    ASSERT_TRUE(platform::ReadFileAt(file, 6, buffer, 4));
    EXPECT_EQ(buffer[0], 7);
    EXPECT_EQ(buffer[3], 10);
    // Offset 7 plus 4 bytes runs one past the end, and a short read counts as a failure, not a
    // partial success.
    EXPECT_FALSE(platform::ReadFileAt(file, 7, buffer, 4));
    // An offset of 8 GiB, beyond 32 bits and far past the end.
    EXPECT_FALSE(platform::ReadFileAt(file, 1ull << 33, buffer, 1));
    platform::CloseFile(file);
    EXPECT_TRUE(DeleteFileW(path.c_str())) << "the file was left open";
    // Once the file is deleted, opening the same path gives null.
    EXPECT_EQ(OpenFileForReading(reinterpret_cast<const char16_t*>(path.c_str())), nullptr);
}

}  // namespace
