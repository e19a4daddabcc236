#include "payload/load_frames.h"

#include <memory>
#include <new>
#include <utility>

#include "payload/jpeg_frame_header.h"
#include "payload/payload_format.h"
#include "platform/platform.h"
#include "common/display_pointer.h"

namespace {

bool ErrorExit() {
    platform::Beep();
    SetPointerShape(platform::Pointer::Default);
    platform::ShowWarningMessage("This scr file is corrupt!", "Error");
    platform::UnloadDisplayWindow();
    return false;
}

// Kept free for the decoder's own work and everything else the process still allocates.
constexpr std::uint64_t kMemoryMargin = 64ull << 20;

// Hands records 1..FrameCount to the decode queue in order. Each record is checked against
// the bytes the file holds before anything is allocated for it, and each frame's pixels, as
// its header declares them, against the memory the process has left before it is queued.
// `position` ends where the last record ends.
bool QueueRecords(platform::File* file, std::uint64_t length, FrameTable& table,
                  platform::DecodeQueue* queue, std::uint64_t& position) {
    const std::uint64_t memory = platform::MemoryLeftForPictures();
    std::uint64_t room = memory > kMemoryMargin ? memory - kMemoryMargin : 0;
    position = payload::kTemplateSize + payload::kHeaderSize;
    for (std::int32_t i = 1; i <= table.FrameCount; ++i) {
        std::uint8_t field[payload::kFrameSizeFieldSize];
        if (!platform::ReadFileAt(file, position, field, sizeof field)) return false;
        position += sizeof field;
        std::int32_t frameSize = payload::ReadInt32(field);
        if (payload::CheckFrameSize(frameSize, position, length) != payload::RecordFault::None)
            return false;
        auto size = static_cast<std::size_t>(frameSize);
        std::unique_ptr<std::uint8_t[]> data(new (std::nothrow_t{}) std::uint8_t[size]);
        const std::uint64_t offset = position;
        if (!data || !platform::ReadFileAt(file, offset, data.get(), size)) return false;
        position += size;
        const payload::JpegFrameHeader header = payload::FindFrameHeader(data.get(), size);
        if (!payload::FramePlayable(header) || payload::DecodedBytes(header) > room) return false;
        room -= payload::DecodedBytes(header);
        if (!platform::QueueDecode(queue, &table.Frames[i], offset, std::move(data), size))
            return false;
    }
    return true;
}

// The durations after the last record, when they are there and whole, and the author's show
// after them. No durations leave every frame at one tick; durations that are there but damaged
// hold every frame for a safe stay instead, since one tick each would flash a slideshow's
// photos. Neither is a reason to stop the show, nor is a damaged show record, which leaves the
// show to the viewer's settings.
void ReadTimingAndShow(platform::File* file, std::uint64_t position, std::uint64_t length,
                       FrameTable& table) {
    static std::uint8_t record[payload::kMaxDurationsRecordSize > payload::kMaxShowRecordSize
                                   ? payload::kMaxDurationsRecordSize
                                   : payload::kMaxShowRecordSize];
    // Up to `want` bytes at `at`, as many as the file holds; the count read.
    auto readAt = [&](std::uint64_t at, std::uint64_t want) -> std::size_t {
        if (at >= length) return 0;
        const auto size = static_cast<std::size_t>(length - at < want ? length - at : want);
        return platform::ReadFileAt(file, at, record, size) ? size : 0;
    };
    const std::uint64_t durationsSize = payload::DurationsRecordSize(table.FrameCount);
    const payload::DurationsFault fault = payload::ReadDurations(
        record, readAt(position, durationsSize), table.FrameCount, table.Ticks + 1);
    if (payload::DurationsDamaged(fault))
        for (std::int32_t i = 1; i <= table.FrameCount; ++i)
            table.Ticks[i] = payload::kSafeStayTicks;
    if (fault == payload::DurationsFault::Absent || fault == payload::DurationsFault::NotARecord)
        return;
    // The head first: it says how long the record is, and bytes that are no record cost no more.
    const std::uint64_t showAt = position + durationsSize;
    std::size_t size = readAt(showAt, payload::kShowHeadSize), whole = 0;
    if (payload::ReadShowChoices(record, size, table.Show, &whole) ==
            payload::ShowFault::CutShort &&
        whole > size)
        (void)payload::ReadShowChoices(record, readAt(showAt, whole), table.Show);
}

// Whatever ends the reading, the queue is finished before the load returns, so nothing
// decodes on after it; frames decoded before a failure stay until the unload releases them.
bool LoadRecords(platform::File* file, std::uint64_t length, FrameTable& table) {
    platform::DecodeQueue* queue = platform::BeginDecodes(table.FrameCount);
    if (!queue) return false;
    std::uint64_t end = 0;
    const bool queued = QueueRecords(file, length, table, queue, end);
    if (queued) ReadTimingAndShow(file, end, length, table);
    const bool decoded = platform::FinishDecodes(queue);
    return queued && decoded;
}

bool ReadPayload(platform::File* file, FrameTable& table) {
    std::uint64_t length = 0;
    if (!platform::FileLength(file, length) || length <= payload::kTemplateSize) return false;
    std::uint8_t bytes[payload::kHeaderSize];
    if (!platform::ReadFileAt(file, payload::kTemplateSize, bytes, sizeof bytes)) return false;
    payload::PayloadHeader header = payload::ParseHeader(bytes);
    table.FrameCount = header.FrameCount;
    table.HoldTicks = header.HoldTicks;
    table.HideCredit = header.HideCredit;
    for (auto& ticks : table.Ticks) ticks = 0;
    table.Show = ShowChoices{};
    if (!payload::FrameCountAccepted(table.FrameCount)) return true;
    table.ReleaseAll();
    return LoadRecords(file, length, table);
}

}  // namespace

bool LoadFrames(FrameTable& table) {
    SetPointerShape(platform::Pointer::Hourglass);
    platform::File* file = platform::OpenPlayerFile();
    if (!file) return ErrorExit();
    bool loaded = ReadPayload(file, table);
    platform::CloseFile(file);
    if (!loaded) return ErrorExit();
    SetPointerShape(platform::Pointer::Default);
    return true;
}
