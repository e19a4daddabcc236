// The back end's JPEG decoding against libjpeg-turbo's djpeg, and the decode queue's order,
// failure and shutdown. The fixtures and djpeg's decodes of them (NAME.pnm) are made by
// scripts/make-jpeg-samples.sh.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/win32/win32_picture.h"
#include "tests/win/payload_win_fixture.h"

namespace {

using payload_win::Bytes;

// Decoders of the same baseline or progressive JPEG may round their transforms and colour
// conversion differently; beyond this a channel, a row or a pixel is out of place.
constexpr int kMaxChannelDifference = 6;
constexpr double kMaxMeanDifference = 1.0;

struct Pnm {
    int width = 0, height = 0, channels = 0;
    Bytes pixels;
};

// A binary PPM (P6) or PGM (P5) of 8 bits, as djpeg writes it.
Pnm ReadPnm(const Bytes& file) {
    Pnm pnm;
    std::string text(file.begin(), file.end());
    if (text.size() < 2 || text[0] != 'P' || (text[1] != '5' && text[1] != '6')) return pnm;
    pnm.channels = text[1] == '6' ? 3 : 1;
    std::size_t at = 2;
    int fields[3] = {};
    for (int& field : fields) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        field = std::atoi(text.c_str() + at);
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
    }
    ++at;  // the single whitespace before the pixels
    if (fields[2] != 255) return pnm;
    pnm.width = fields[0];
    pnm.height = fields[1];
    pnm.pixels.assign(file.begin() + static_cast<std::ptrdiff_t>(at), file.end());
    return pnm;
}

// The picture's pixels as blue, green, red, unused, top row first.
Bytes PicturePixels(const platform::Picture* picture) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture->width;
    info.bmiHeader.biHeight = -picture->height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    Bytes pixels(4u * picture->width * picture->height);
    HDC screen = GetDC(nullptr);
    int rows = GetDIBits(screen, picture->bitmap, 0, picture->height, pixels.data(), &info,
                         DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return rows == picture->height ? pixels : Bytes{};
}

platform::Picture* DecodeFixture(const wchar_t* name) {
    Bytes jpeg = payload_win::ReadAll(payload_win::Fixture(name));
    return jpeg.empty() ? nullptr : platform::DecodeJpeg(jpeg.data(), jpeg.size());
}

TEST(DecodeJpeg, PixelsMatchDjpegForEveryKindOfJpeg) {
    for (const wchar_t* name :
         {L"baseline-colour", L"progressive-colour", L"baseline-grey", L"progressive-grey",
          L"density-72", L"density-96", L"density-300"}) {
        SCOPED_TRACE(testing::Message() << "sample " << std::wstring(name).c_str());
        Pnm expected = ReadPnm(
            payload_win::ReadAll(payload_win::Fixture((std::wstring(name) + L".pnm").c_str())));
        ASSERT_GT(expected.width, 0) << "missing fixture; build the win64 preset to make it";
        platform::Picture* picture = DecodeFixture((std::wstring(name) + L".jpg").c_str());
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(picture->width, expected.width);
        ASSERT_EQ(picture->height, expected.height);
        Bytes actual = PicturePixels(picture);
        ASSERT_EQ(actual.size(), 4u * expected.width * expected.height);
        int largest = 0;
        double total = 0;
        for (int p = 0; p < expected.width * expected.height; ++p) {
            for (int c = 0; c < 3; ++c) {
                // djpeg writes red, green, blue (or one grey value); the bitmap blue first.
                int want = expected.pixels[static_cast<std::size_t>(
                    p * expected.channels + (expected.channels == 3 ? c : 0))];
                int got = actual[static_cast<std::size_t>(4 * p + 2 - c)];
                int difference = std::abs(want - got);
                largest = difference > largest ? difference : largest;
                total += difference;
            }
        }
        double mean = total / (3.0 * expected.width * expected.height);
        std::printf("  %ls: largest channel difference %d, mean %.3f\n", name, largest, mean);
        EXPECT_LE(largest, kMaxChannelDifference);
        EXPECT_LE(mean, kMaxMeanDifference);
        platform::ReleasePicture(picture);
    }
}

// Four components are none of the decoder's own formats and go through a converter.
TEST(DecodeJpeg, CmykFramesAreConvertedToColour) {
    platform::Picture* picture = DecodeFixture(L"cmyk.jpg");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 20);
    EXPECT_EQ(picture->height, 10);
    Bytes pixels = PicturePixels(picture);
    ASSERT_EQ(pixels.size(), 4u * 20 * 10);
    const std::uint8_t* top = &pixels[0];
    const std::uint8_t* bottom = &pixels[4 * 20 * 9];
    EXPECT_GT(top[2], 200);  // red
    EXPECT_LT(top[0], 60);
    EXPECT_GT(bottom[0], 200);  // blue
    EXPECT_LT(bottom[2], 60);
    platform::ReleasePicture(picture);
}

// The core measures a picture by its pixels at the screen's dots per inch, so the picture's size
// is its pixel size whatever density the file states.
TEST(DecodeJpeg, SizeIsThePixelSizeWhateverTheFileStates) {
    const struct {
        const wchar_t* name;
        int width, height;
    } samples[] = {{L"baseline-colour.jpg", 64, 48},
                   {L"density-72.jpg", 40, 30},
                   {L"density-96.jpg", 41, 30},
                   {L"density-300.jpg", 42, 30}};
    for (const auto& sample : samples) {
        platform::Picture* picture = DecodeFixture(sample.name);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(platform::PictureWidth(picture), sample.width);
        EXPECT_EQ(platform::PictureHeight(picture), sample.height);
        platform::ReleasePicture(picture);
    }
}

int ThreadsOfThisProcess() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
    CloseHandle(snapshot);
    return count;
}

std::unique_ptr<std::uint8_t[]> Copy(const Bytes& bytes) {
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[bytes.size()]);
    std::memcpy(copy.get(), bytes.data(), bytes.size());
    return copy;
}

const int kSampleWidths[] = {64, 65, 33, 31};

// Forty frames of four sizes through one queue; with `bad` > 0, frame `bad` is no JPEG.
struct QueueRun {
    platform::Picture* slots[40] = {};
    bool finished = false;
    int queued = 0;

    explicit QueueRun(int bad) {
        const wchar_t* names[] = {L"baseline-colour.jpg", L"progressive-colour.jpg",
                                  L"baseline-grey.jpg", L"progressive-grey.jpg"};
        Bytes samples[4];
        for (int k = 0; k < 4; ++k)
            samples[k] = payload_win::ReadAll(payload_win::Fixture(names[k]));
        Bytes garbage(300, 0x5A);
        platform::DecodeQueue* queue = platform::BeginDecodes(40);
        if (!queue) return;
        for (int i = 0; i < 40; ++i) {
            const Bytes& bytes = i + 1 == bad ? garbage : samples[i % 4];
            if (!platform::QueueDecode(queue, &slots[i], 0, Copy(bytes), bytes.size())) break;
            ++queued;
        }
        finished = platform::FinishDecodes(queue);
    }
    ~QueueRun() {
        for (platform::Picture* picture : slots) platform::ReleasePicture(picture);
    }
};

TEST(DecodeQueue, FramesKeepTheirOrderAndNoWorkerOutlivesTheQueue) {
    const int threadsBefore = ThreadsOfThisProcess();
    QueueRun run(0);
    EXPECT_TRUE(run.finished);
    for (int i = 0; i < 40; ++i) {
        ASSERT_NE(run.slots[i], nullptr) << "frame " << i + 1;
        EXPECT_EQ(run.slots[i]->width, kSampleWidths[i % 4]) << "frame " << i + 1;
    }
    EXPECT_EQ(ThreadsOfThisProcess(), threadsBefore);
}

TEST(DecodeQueue, AFrameThatDoesNotDecodeFailsTheQueueAndLeavesItsSlotEmpty) {
    const int threadsBefore = ThreadsOfThisProcess();
    for (int bad : {1, 7, 40}) {
        QueueRun run(bad);
        EXPECT_FALSE(run.finished) << "bad frame " << bad;
        EXPECT_EQ(run.slots[bad - 1], nullptr) << "bad frame " << bad;
        // Frames before the bad one that a worker took first are decoded and keep their place.
        for (int i = 0; i < bad - 1; ++i) {
            if (run.slots[i]) {
                EXPECT_EQ(run.slots[i]->width, kSampleWidths[i % 4]);
            }
        }
    }
    EXPECT_EQ(ThreadsOfThisProcess(), threadsBefore);
}

}  // namespace
