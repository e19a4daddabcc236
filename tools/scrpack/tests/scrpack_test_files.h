// Helpers for the packer's tests: temporary folders, hand-made JPEG structures, a stand-in
// player template and a way to run the built program.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A fresh folder, removed with everything in it at the end of the test.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

Bytes ReadBytes(const fs::path& path);
void WriteBytes(const fs::path& path, const Bytes& bytes);
std::vector<std::string> FileNames(const fs::path& folder);  // sorted

// A JPEG's marker structure with the given frame header; the entropy-coded data is filler.
// The structure is all the packer reads; no decoder is involved in these tests.
struct JpegShape {
    int width = 187;
    int height = 199;
    int components = 3;
    std::uint8_t sof = 0xC0;
    int precision = 8;
    std::size_t scanBytes = 100;
    bool endMarker = true;
};
Bytes MakeJpeg(const JpegShape& shape = {});

// 45056 bytes beginning with "MZ": enough of a player for the packer.
Bytes StandInTemplate(std::uint8_t fill = 0);

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};
// Runs the built scrpack (or `program`) with the given arguments.
RunResult RunScrpack(const std::vector<std::string>& args,
                     const fs::path& program = SCRPACK_PROGRAM);
