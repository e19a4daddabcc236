// Fake files and pictures: an in-memory file system and a decoder that takes any data in
// which a JPEG frame header of a size other than 0 is found, and reads the picture's size
// from that header.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

struct FakeFiles {
    std::optional<std::vector<std::uint8_t>> playerFile;  // the saver the player plays, if any
    int opens = 0;                                        // OpenPlayerFile calls
    std::uint64_t bytesRead = 0;
    std::size_t largestReadAsked = 0;  // the largest count passed to ReadFileAt
    int readCalls = 0;
    int openHandles = 0;
};

struct FakePictures {
    int decodeCalls = 0;
    int live = 0;  // decoded and not yet released
    bool failAll = false;
    // The queue decodes at FinishDecodes, like workers that lag behind the reading; in reverse
    // when set, like workers that finish out of order.
    bool decodeInReverse = false;
    int openQueues = 0;                        // begun and not yet finished
    std::vector<std::uint64_t> queuedOffsets;  // each queued frame's offset in the file
    std::uint64_t memoryLeft = 1ull << 40;     // what MemoryLeftForPictures reports
};

struct FakePicture {
    int width = 0;
    int height = 0;
    int serial = 0;  // the order of decoding, 1-based
};

// A JPEG frame header segment (SOFn marker `marker`) of one component and the given size.
std::vector<std::uint8_t> JpegFrameHeader(std::uint8_t marker, int width, int height);
// The start of a JPEG of a given pixel size: SOI and its frame header (15 bytes), padded to
// totalSize. Enough for the loader's checks and the fake decoder.
std::vector<std::uint8_t> FakeJpeg(int width, int height, std::size_t totalSize = 16);
const FakePicture* AsFake(const platform::Picture* picture);

// A saver's bytes: a zero-filled player template, the header, then the records as given.
struct FakeSaver {
    std::vector<std::uint8_t> bytes;

    FakeSaver(std::int32_t frameCount, std::int32_t holdTicks = 0, std::int16_t hideCredit = 0);
    FakeSaver& Record(const std::vector<std::uint8_t>& jpeg);  // FrameSize, then the data
    FakeSaver& FrameSize(std::int32_t frameSize);              // the field alone
    FakeSaver& Raw(const std::vector<std::uint8_t>& more);
};

// Stores `saver` as the player's own file.
void InstallSaver(const FakeSaver& saver);
