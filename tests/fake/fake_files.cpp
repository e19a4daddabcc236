#include <algorithm>
#include <cstring>

#include "payload/jpeg_frame_header.h"
#include "tests/fake/fake_platform.h"

struct platform::File {
    std::u16string path;
};

struct platform::Picture {
    FakePicture fake;
};

std::vector<std::uint8_t> JpegFrameHeader(std::uint8_t marker, int width, int height) {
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
    if (totalSize > bytes.size()) bytes.resize(totalSize, 0x55);
    return bytes;
}

const FakePicture* AsFake(const platform::Picture* picture) {
    return picture ? &picture->fake : nullptr;
}

FakeSaver::FakeSaver(std::int32_t frameCount, std::int32_t holdTicks, std::int16_t hideCredit)
    : bytes(45056, 0) {
    FrameSize(frameCount).FrameSize(holdTicks);
    bytes.push_back(static_cast<std::uint8_t>(hideCredit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((hideCredit >> 8) & 0xFF));
}

FakeSaver& FakeSaver::FrameSize(std::int32_t value) {
    auto bits = static_cast<std::uint32_t>(value);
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

std::u16string FakePlayerPath() { return fake.files.folder + fake.files.baseName + u".scr"; }

void InstallSaver(const FakeSaver& saver) { fake.files.files[FakePlayerPath()] = saver.bytes; }

namespace platform {

bool RunningFileLocation(PathText& folder, PathText& baseName) {
    return folder.Append(fake.files.folder) && baseName.Append(fake.files.baseName);
}

File* OpenFileForReading(const char16_t* path) {
    std::u16string name(path);
    fake.files.opened.push_back(name);
    if (!fake.files.files.count(name)) return nullptr;
    ++fake.files.openHandles;
    return new File{name};
}

bool FileLength(File* file, std::uint64_t& length) {
    length = fake.files.files.at(file->path).size();
    return true;
}

bool ReadFileAt(File* file, std::uint64_t offset, std::uint8_t* buffer, std::size_t count) {
    ++fake.files.readCalls;
    if (count > fake.files.largestReadAsked) fake.files.largestReadAsked = count;
    const auto& bytes = fake.files.files.at(file->path);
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

DecodeQueue* BeginDecodes(std::int32_t) {
    ++fake.pictures.openQueues;
    return new DecodeQueue;
}

bool QueueDecode(DecodeQueue* queue, Picture** slot, std::unique_ptr<std::uint8_t[]> data,
                 std::size_t size) {
    queue->jobs.push_back({slot, {data.get(), data.get() + size}});
    return true;
}

bool FinishDecodes(DecodeQueue* queue) {
    if (!queue) return false;
    if (fake.pictures.decodeInReverse) std::reverse(queue->jobs.begin(), queue->jobs.end());
    bool all = true;
    for (auto& job : queue->jobs) {
        Picture* picture = DecodeJpeg(job.data.data(), job.data.size());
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

// HIMETRIC sizes as a 96-dpi system gives them: 2540 per inch.
std::uint64_t MemoryLeftForPictures() { return fake.pictures.memoryLeft; }

std::int32_t PictureWidthHimetric(const Picture* picture) {
    return static_cast<std::int32_t>(picture->fake.width * 2540.0 / fake.pictures.dpiX + 0.5);
}
std::int32_t PictureHeightHimetric(const Picture* picture) {
    return static_cast<std::int32_t>(picture->fake.height * 2540.0 / fake.pictures.dpiY + 0.5);
}
float HimetricToPixelsX(std::int32_t himetric) {
    return static_cast<float>(himetric * fake.pictures.dpiX / 2540.0);
}
float HimetricToPixelsY(std::int32_t himetric) {
    return static_cast<float>(himetric * fake.pictures.dpiY / 2540.0);
}

}  // namespace platform
