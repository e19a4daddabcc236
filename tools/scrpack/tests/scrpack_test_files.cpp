/*
 * Helpers for the scrpack tests: a temporary folder that deletes itself, whole-file byte reads and
 * writes, sorted folder listings, and builders for a synthetic JPEG and a player template.
 * RunScrpack runs the tool through the shell, with its stdout and stderr sent to files in a
 * temporary folder. It then reads the exit status and both files back into a RunResult.
 */
#include "scrpack_test_files.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sys/wait.h>

// A random number in the name keeps concurrent folders apart. create_directories throws if the
// folder cannot be made.
TempFolder::TempFolder() {
    std::random_device random;
    path_ = fs::temp_directory_path() / ("scrpack-test-" + std::to_string(random()));
    fs::create_directories(path_);
}

// The error_code overload keeps the destructor from throwing when removal fails.
TempFolder::~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

// A file that cannot be opened reads as empty.
Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The names are sorted because directory_iterator gives no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

// The frame header length is 8 bytes plus 3 per component, so 3 components give 17. The scan bytes
// follow the fixed pattern i times 7 mod 255, so the same shape gives the same file on every run.
Bytes MakeJpeg(const JpegShape& shape) {
    Bytes bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F',
                0,    1,    1,    1,    0,    96,   0,   96,  0,   0};
    const int sofLength = 8 + 3 * shape.components;
    bytes.insert(
        bytes.end(),
        {0xFF, shape.sof, static_cast<std::uint8_t>(sofLength >> 8),
         static_cast<std::uint8_t>(sofLength), static_cast<std::uint8_t>(shape.precision),
         static_cast<std::uint8_t>(shape.height >> 8), static_cast<std::uint8_t>(shape.height),
         static_cast<std::uint8_t>(shape.width >> 8), static_cast<std::uint8_t>(shape.width),
         static_cast<std::uint8_t>(shape.components)});
    for (int c = 1; c <= shape.components; ++c)
        bytes.insert(bytes.end(), {std::uint8_t(c), 0x11, 0});
    bytes.insert(bytes.end(), {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00});
    for (std::size_t i = 0; i < shape.scanBytes; ++i)
        bytes.push_back(static_cast<std::uint8_t>(i * 7 % 0xFF));
    if (shape.endMarker) bytes.insert(bytes.end(), {0xFF, 0xD9});
    return bytes;
}

// Only the first two bytes differ from fill. The 45056-byte length is the player size that the
// layout test quotes in its messages.
Bytes StandInTemplate(std::uint8_t fill) {
    Bytes bytes(45056, fill);
    bytes[0] = 'M';
    bytes[1] = 'Z';
    return bytes;
}

namespace {

// Wraps text in single quotes for the shell and turns each quote inside it into '\'', so it's
// becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

RunResult RunScrpack(const std::vector<std::string>& args, const fs::path& program) {
    TempFolder output;
    std::string command = Quoted(program.string());
    for (const auto& arg : args) command += " " + Quoted(arg);
    command += " >" + Quoted((output / "out").string()) + " 2>" + Quoted((output / "err").string());
    RunResult result;
    // std::system waits for the shell to finish. Any status that is not a normal exit, including a
    // failed launch, becomes -1.
    int status = std::system(command.c_str());
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Both files are read before output goes out of scope and deletes the folder.
    result.out = ReadText(output / "out");
    result.err = ReadText(output / "err");
    return result;
}
