// Fuzz target for the payload reader and the layout: the input is a payload, appended to a
// player template of zero bytes and installed as the running saver of the fake platform.
// The display window then loads, lays out, ticks, is resized, ticks again and unloads, in
// three shows (full screen moving, full screen stretched, preview), the author's show as the
// saver's show record asks, its fades and pans drawn between the ticks.
//
// Besides the sanitizers' own findings, every input must end the way an independent reading
// of the payload says (frames loaded, no frames, or the corrupt-file exit), must never read
// or allocate more than the file holds plus the decoded pictures, and must leave no picture
// and no open file behind.
#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display/display_state.h"
#include "platform/events.h"
#include "common/run_state.h"
#include "tests/fake/fake_platform.h"

namespace {

constexpr std::size_t kTemplateSize = 45056;

// ---- Allocation accounting: bytes asked of the heap while the counter is on.
std::atomic<bool> counting{false};
std::atomic<std::uint64_t> allocatedBytes{0};

void OnMalloc(const volatile void*, std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocatedBytes += size;
}
void OnFree(const volatile void*) {}

struct HooksInstaller {
    HooksInstaller() {
        if (!__sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree)) {
            std::fprintf(stderr, "payload_fuzzer: cannot install the allocation hooks\n");
            std::abort();
        }
    }
} hooksInstaller;

[[noreturn]] void Finding(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "payload_fuzzer: %s %s\n", what, detail.c_str());
    std::abort();
}
#define EXPECT(condition, detail)                                             \
    do {                                                                      \
        if (!(condition)) Finding("expectation failed: " #condition, detail); \
    } while (0)

// ---- An independent reading of the payload: what the loader must conclude.
enum class Outcome { Frames, NoFrames, Corrupt };
// The author's show as placement, motion, order and fade ticks.
using ShowFields = std::array<int, 4>;

struct Expected {
    Outcome outcome = Outcome::Corrupt;
    std::int32_t frameCount = 0;
    std::vector<std::int32_t> ticks;  // of frames 1..frameCount, with Outcome::Frames
    ShowFields show{};                // the author's show, with Outcome::Frames
};

std::int32_t Int32At(const std::vector<std::uint8_t>& file, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | file[at + i];
    return static_cast<std::int32_t>(v);
}

// CRC-32 as zlib computes it, from its table.
std::uint32_t TableCrc32(const std::uint8_t* data, std::size_t size) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return ~c;
}

std::uint16_t Uint16At(const std::vector<std::uint8_t>& file, std::size_t at) {
    return static_cast<std::uint16_t>(file[at] | file[at + 1] << 8);
}

// The durations record at `at`: "LWFD", version 1, the frame count, a duration of 1..32767
// for each frame and the CRC-32 of all that. No record, or other bytes, leave every frame at
// one tick; a record that begins with the signature but is wrong in any other way holds every
// frame 75 ticks. `signed` tells whether the signature is there, and so whether the loader
// looks for the show record after it.
std::vector<std::int32_t> TicksAfter(const std::vector<std::uint8_t>& file, std::size_t at,
                                     std::int32_t count, bool& signedRecord) {
    const std::size_t left = file.size() - at;
    signedRecord = left >= 4 && std::memcmp(&file[at], "LWFD", 4) == 0;
    std::vector<std::int32_t> fallback(static_cast<std::size_t>(count), signedRecord ? 75 : 1);
    const std::size_t size = 10 + 2 * static_cast<std::size_t>(count) + 4;
    if (!signedRecord || left < size || file[at + 4] != 1 || file[at + 5] != 0 ||
        Int32At(file, at + 6) != count ||
        static_cast<std::uint32_t>(Int32At(file, at + size - 4)) != TableCrc32(&file[at], size - 4))
        return fallback;
    std::vector<std::int32_t> ticks;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t t = file[at + 10 + 2 * i] | file[at + 11 + 2 * i] << 8;
        if (t < 1 || t > 32767) return fallback;
        ticks.push_back(t);
    }
    return ticks;
}

// The author's show: placement, motion, order and the fade's ticks; all 0 (the viewer's
// settings, a cut) unless a whole show record lies at `at`: "LWSH", version 1, a length L of
// 6..1024, L bytes of choices (placement, motion and order each 0..2, a fade flag 0 or 1, the
// fade's ticks: 1..32767 with the flag, 0 without; then what later writers add) and the CRC-32
// of all that.
ShowFields ShowAfter(const std::vector<std::uint8_t>& file, std::size_t at) {
    if (at >= file.size()) return {};
    const std::size_t left = file.size() - at;
    if (left < 8 || std::memcmp(&file[at], "LWSH", 4) != 0 || Uint16At(file, at + 4) != 1)
        return {};
    const std::size_t length = Uint16At(file, at + 6);
    if (length < 6 || length > 1024 || left < 8 + length + 4 ||
        static_cast<std::uint32_t>(Int32At(file, at + 8 + length)) !=
            TableCrc32(&file[at], 8 + length))
        return {};
    const std::uint8_t* choice = &file[at + 8];
    const int fade = Uint16At(file, at + 12);
    if (choice[0] > 2 || choice[1] > 2 || choice[2] > 2 || choice[3] > 1 ||
        (choice[3] == 1) != (fade >= 1) || fade > 32767)
        return {};
    return {choice[0], choice[1], choice[2], fade};
}

// What the loader asks of a frame before decoding it, read as a JPEG decoder reads markers:
// the data starts with SOI; bytes that are not FF before a marker are skipped, FF runs are
// fill, FF 00 is no marker; RSTn and TEM stand alone; any other marker but a frame header
// (SOF0..SOF15 less DHT, JPG, DAC) carries a length of at least 2 that is skipped; SOI,
// EOI or SOS before the frame header, or the data's end, refuses the frame. The frame
// header's sides may be at most 16384, and its pixels (4 bytes each) must fit what is left.
// `pixels` receives the frame's pixel bytes.
bool Playable(const std::uint8_t* data, std::size_t size, std::uint64_t& pixels) {
    if (size < 2 || data[0] != 0xFF || data[1] != 0xD8) return false;
    std::size_t i = 2;
    for (;;) {
        while (i < size && data[i] != 0xFF) ++i;
        while (i < size && data[i] == 0xFF) ++i;
        if (i >= size) return false;
        const int marker = data[i++];
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA || size - i < 2) return false;
        const std::size_t length = data[i] * 256u + data[i + 1];
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
            marker != 0xCC) {
            if (length < 8 || size - i < length) return false;
            const std::uint64_t height = data[i + 3] * 256u + data[i + 4];
            const std::uint64_t width = data[i + 5] * 256u + data[i + 6];
            pixels = width * height * 4;
            return width <= 16384 && height <= 16384;
        }
        const std::size_t skip = std::max<std::size_t>(length, 2);
        if (size - i < skip) return false;
        i += skip;
    }
}

Expected Read(const std::vector<std::uint8_t>& file) {
    Expected e;
    if (file.size() < kTemplateSize + 10) return e;  // no payload, or a header cut short
    e.frameCount = Int32At(file, kTemplateSize);
    if (e.frameCount < 1 || e.frameCount > 1024) {
        e.outcome = Outcome::NoFrames;
        return e;
    }
    std::size_t at = kTemplateSize + 10;
    std::uint64_t room = FakePictures{}.memoryLeft - (64ull << 20);
    for (std::int32_t i = 0; i < e.frameCount; ++i) {
        if (file.size() - at < 4) return e;
        std::int32_t size = Int32At(file, at);
        at += 4;
        if (size < 1 || static_cast<std::size_t>(size) > file.size() - at) return e;
        std::uint64_t pixels = 0;
        // The fake decoder, like real ones, refuses a frame header that gives no size.
        if (!Playable(file.data() + at, static_cast<std::size_t>(size), pixels) || pixels == 0 ||
            pixels > room)
            return e;
        room -= pixels;
        at += static_cast<std::size_t>(size);
    }
    e.outcome = Outcome::Frames;
    bool signedRecord = false;
    e.ticks = TicksAfter(file, at, e.frameCount, signedRecord);
    // Whole or damaged, durations that carry their signature take their whole size.
    if (signedRecord) e.show = ShowAfter(file, at + 10 + 2 * std::size_t(e.frameCount) + 4);
    return e;
}

// ---- One show of the display window over the installed saver.
struct Show {
    const char* name;
    RunModeValue mode;
    const char* moving;
    const char* stretch;
    const char* reverse;
    const char* speed;
    float clientW, clientH;  // the first size; the resize takes the other axis order
};

constexpr Show kShows[] = {
    {"moving", RunModeValue::Saver, "1", "0", "1", "150", 1024, 768},
    {"stretched", RunModeValue::Saver, "0", "1", "0", "20", 1024, 768},
    {"preview", RunModeValue::Preview, "1", "1", "1", "75", 152, 112},
};

// Each tick, and between ticks the smooth timer while the author's show runs it for a fade or
// a pan, with the clock going on.
void Ticks(int count) {
    for (int i = 0; i < count && fake.window.loaded; ++i) {
        tmrDisplay_Timer();
        for (int step = 0; step < 3 && fake.window.loaded; ++step) {
            fake.window.nowMs += fake.window.runningTimerMs / 3 + 1;
            if (fake.window.smoothTimerMs != 0) tmrSmooth_Timer();
        }
    }
}

// A resize with the checks of one load: reads and allocations bounded by the file.
void CheckedResize(const std::vector<std::uint8_t>& file, const Expected& expected,
                   const char* show) {
    const std::uint64_t readBefore = fake.files.bytesRead;
    const int decodesBefore = fake.pictures.decodeCalls;
    allocatedBytes = 0;
    counting = true;
    frmDisplay_Resize();
    counting = false;

    const std::string where =
        std::string(show) + " show, file of " + std::to_string(file.size()) + " bytes";
    const std::uint64_t read = fake.files.bytesRead - readBefore;
    const int decodes = fake.pictures.decodeCalls - decodesBefore;
    EXPECT(read <= file.size(), where + ": read " + std::to_string(read));
    EXPECT(fake.files.largestReadAsked <= file.size(),
           where + ": asked for " + std::to_string(fake.files.largestReadAsked));
    EXPECT(fake.files.openHandles == 0, where);
    // The file's bytes, one small picture per decode, and the fake's own bookkeeping.
    const std::uint64_t bound = file.size() + 64u * decodes + 16384;
    EXPECT(allocatedBytes <= bound, where + ": allocated " + std::to_string(allocatedBytes.load()));

    const bool corrupt = expected.outcome == Outcome::Corrupt;
    EXPECT(fake.window.loaded == !corrupt, where);
    EXPECT(fake.window.beeps == (corrupt ? 1 : 0), where);
    EXPECT(fake.window.messages.size() == (corrupt ? 1u : 0u), where);
    if (corrupt) EXPECT(fake.window.messages[0] == "Error|This scr file is corrupt!", where);
    EXPECT(fake.window.displayPointer == platform::Pointer::Default, where);
    if (expected.outcome == Outcome::Frames) {
        EXPECT(frmDisplay.Table.FrameCount == expected.frameCount, where);
        EXPECT(decodes == expected.frameCount, where);
        for (std::int32_t i = 1; i <= expected.frameCount; ++i) {
            EXPECT(frmDisplay.Table.At(i) != nullptr, where + ": frame " + std::to_string(i));
            EXPECT(frmDisplay.Table.TicksAt(i) == expected.ticks[i - 1],
                   where + ": the duration of frame " + std::to_string(i));
        }
        const ShowChoices& show = frmDisplay.Table.Show;
        EXPECT((ShowFields{int(show.placement), int(show.motion), int(show.order),
                           int(show.fadeTicks)} == expected.show),
               where + ": the author's show");
        EXPECT(frmDisplay.Surface.TimerEnabled, where);
    }
    if (expected.outcome == Outcome::NoFrames) {
        EXPECT(decodes == 0, where);
        EXPECT(frmDisplay.Table.FrameCount == expected.frameCount, where);
    }
    EXPECT(fake.pictures.live >= 0 && fake.pictures.live <= 1024, where);
}

void RunShow(const std::vector<std::uint8_t>& file, const Expected& expected, const Show& show) {
    ResetFake();
    RunMode = show.mode;
    auto& settings = fake.system.settings;
    settings["Options\\Moving"] = show.moving;
    settings["Options\\Stretch"] = show.stretch;
    settings["Options\\Reverse"] = show.reverse;
    settings["Options\\Speed"] = show.speed;
    fake.window.randoms = {0.75f, 0.25f, 0.5f, 0.5f};
    fake.window.clientWidth = show.clientW;
    fake.window.clientHeight = show.clientH;
    fake.files.playerFile = file;

    fake.window.loaded = true;
    frmDisplay_Load();
    CheckedResize(file, expected, show.name);
    Ticks(12);
    if (fake.window.loaded) {
        // A change of size during the show: everything is loaded and laid out again.
        fake.window.clientWidth = show.clientH;
        fake.window.clientHeight = show.clientW;
        fake.files.largestReadAsked = 0;
        CheckedResize(file, expected, show.name);
        Ticks(12);
    }
    if (fake.window.loaded) platform::UnloadDisplayWindow();

    EXPECT(fake.pictures.live == 0,
           std::string(show.name) + ": pictures left " + std::to_string(fake.pictures.live));
    EXPECT(!frmDisplay.Surface.TimerEnabled, show.name);
    EXPECT(fake.window.unloadCount == 1, show.name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> file(kTemplateSize, 0);
    file.insert(file.end(), data, data + size);
    const Expected expected = Read(file);
    for (const Show& show : kShows) RunShow(file, expected, show);
    ResetFake();
    return 0;
}
