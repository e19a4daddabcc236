/*
 * Implements the platform's file and picture calls over an in-memory saver in fake.files and a
 * counting decoder in fake.pictures, plus builders for saver bytes. A test builds a FakeSaver from
 * its header fields and records and installs it. The player then opens, measures and reads it
 * through File handles that refer to the installed bytes. Decoding reads only a JPEG frame
 * header's size, and the queue keeps copies of frame data until FinishDecodes decodes them all.
 * Counters for opens, reads, live pictures and open queues let tests check that everything begun
 * is finished.
 */
#include <algorithm>
#include <cstring>

#include "payload/jpeg_frame_header.h"
#include "tests/fake/fake_platform.h"

struct platform::File {
    // Reads go straight to the installed vector, so a File is good only while that saver stays
    // installed.
    const std::vector<std::uint8_t>& bytes;  // the installed saver, not a copy of it
};

struct platform::Picture {
    FakePicture fake;
};

std::vector<std::uint8_t> JpegFrameHeader(std::uint8_t marker, int width, int height) {
    // Each size is split into a high byte and then a low byte, as JPEG stores it big-endian; for
    // 640 x 480 the size bytes are 01 E0 02 80.
    const auto byte = [](int value) { return static_cast<std::uint8_t>(value); };
    // Length 11: 8-bit samples, the size, one component (id 1, 1 x 1 sampling, table 0).
    return {0xFF,         marker,           0x00,        0x0B, 0x08, byte(height >> 8),
            byte(height), byte(width >> 8), byte(width), 0x01, 0x01, 0x11,
            0x00};
}

std::vector<std::uint8_t> FakeJpeg(int width, int height, std::size_t totalSize) {
    // SOI, then a baseline frame header; the rest stands in for image data.
    std::vector<std::uint8_t> bytes{0xFF, 0xD8};
    const std::vector<std::uint8_t> header = JpegFrameHeader(0xC0, width, height);
    bytes.insert(bytes.end(), header.begin(), header.end());
    // SOI and the header make 15 bytes. A larger totalSize pads the rest with 0x55, and a smaller
    // one leaves the 15 bytes as they are.
    if (totalSize > bytes.size()) bytes.resize(totalSize, 0x55);
    return bytes;
}

const FakePicture* AsFake(const platform::Picture* picture) {
    return picture ? &picture->fake : nullptr;
}

FakeSaver::FakeSaver(std::int32_t frameCount, std::int32_t holdTicks, std::int16_t hideCredit)
    : bytes(45056, 0) {
    // 45,056 zero bytes stand for the player, followed by frameCount and holdTicks as 4-byte
    // fields and hideCredit as 2 bytes, all little-endian, so the first record starts at byte
    // 45,066.
    FrameSize(frameCount).FrameSize(holdTicks);
    bytes.push_back(static_cast<std::uint8_t>(hideCredit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((hideCredit >> 8) & 0xFF));
}

FakeSaver& FakeSaver::FrameSize(std::int32_t value) {
    auto bits = static_cast<std::uint32_t>(value);
    // Little-endian through an unsigned copy: 3 gives 03 00 00 00 and -1 gives FF FF FF FF.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    return *this;
}

FakeSaver& FakeSaver::Record(const std::vector<std::uint8_t>& jpeg) {
    return FrameSize(static_cast<std::int32_t>(jpeg.size())).Raw(jpeg);
}

FakeSaver& FakeSaver::Raw(const std::vector<std::uint8_t>& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
}

void InstallSaver(const FakeSaver& saver) { fake.files.playerFile = saver.bytes; }

namespace platform {

File* OpenPlayerFile() {
    ++fake.files.opens;
    // Failed opens still count in opens but not in openHandles, which only CloseFile lowers.
    if (!fake.files.playerFile) return nullptr;
    ++fake.files.openHandles;
    return new File{*fake.files.playerFile};
}

bool FileLength(File* file, std::uint64_t& length) {
    length = file->bytes.size();
    return true;
}

bool ReadFileAt(File* file, std::uint64_t offset, std::uint8_t* buffer, std::size_t count) {
    ++fake.files.readCalls;
    // The call and the size asked for are counted before the bounds check, so refused reads show
    // up as well.
    if (count > fake.files.largestReadAsked) fake.files.largestReadAsked = count;
    const auto& bytes = file->bytes;
    // Checking the offset first keeps size minus offset from wrapping. With 100 bytes, offset 90
    // allows a count of 10 but not 11. A refused read leaves both the buffer and bytesRead
    // untouched.
    if (offset > bytes.size() || count > bytes.size() - offset) return false;
    std::memcpy(buffer, bytes.data() + offset, count);
    fake.files.bytesRead += count;
    return true;
}

void CloseFile(File* file) {
    --fake.files.openHandles;
    delete file;
}

Picture* DecodeJpeg(const std::uint8_t* data, std::size_t size) {
    // This is counted before any check, so a picture's serial is its call's number and skips the
    // numbers of failed decodes.
    ++fake.pictures.decodeCalls;
    const payload::JpegFrameHeader header = payload::FindFrameHeader(data, size);
    if (fake.pictures.failAll || header.search != payload::FrameHeaderSearch::Found ||
        header.width == 0 || header.height == 0)
        return nullptr;
    auto* picture = new Picture;
    picture->fake.width = header.width;
    picture->fake.height = header.height;
    picture->fake.serial = fake.pictures.decodeCalls;
    ++fake.pictures.live;
    return picture;
}

struct DecodeQueue {
    struct Job {
        Picture** slot;
        std::vector<std::uint8_t> data;
    };
    std::vector<Job> jobs;
};

// The count is ignored; the queue grows with each job.
DecodeQueue* BeginDecodes(std::int32_t) {
    ++fake.pictures.openQueues;
    return new DecodeQueue;
}

bool QueueDecode(DecodeQueue* queue, Picture** slot, std::uint64_t offset,
                 std::unique_ptr<std::uint8_t[]> data, std::size_t size) {
    fake.pictures.queuedOffsets.push_back(offset);
    // The frame data is copied, so the caller's buffer is freed when data goes out of scope at the
    // end of this call.
    queue->jobs.push_back({slot, {data.get(), data.get() + size}});
    return true;
}

bool FinishDecodes(DecodeQueue* queue) {
    // A null queue fails without lowering openQueues.
    if (!queue) return false;
    if (fake.pictures.decodeInReverse) std::reverse(queue->jobs.begin(), queue->jobs.end());
    bool all = true;
    for (auto& job : queue->jobs) {
        Picture* picture = DecodeJpeg(job.data.data(), job.data.size());
        // A failed decode leaves its slot as it was, the remaining jobs still run, and the result
        // turns false; an empty queue returns true.
        if (picture)
            *job.slot = picture;
        else
            all = false;
    }
    --fake.pictures.openQueues;
    delete queue;
    return all;
}

void ReleasePicture(Picture* picture) {
    --fake.pictures.live;
    delete picture;
}

std::uint64_t MemoryLeftForPictures() { return fake.pictures.memoryLeft; }

// The picture must not be null.
int PictureWidth(const Picture* picture) { return picture->fake.width; }
int PictureHeight(const Picture* picture) { return picture->fake.height; }

}  // namespace platform
