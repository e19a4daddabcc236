/*
 * Implements the packer's file chores: parsing numbers from arguments, converting paths to and
 * from UTF-8, reading whole files, and writing outputs through a sibling ".partial" file that is
 * then renamed into place. Every failure is raised as a ToolError carrying the path in readable
 * form. ReadTemplate picks the player bytes from a given path, from the player built into the
 * packer, or from lumenweave.scr in the packer's own folder, and then checks size and the "MZ"
 * start.
 */
#include "tools/scrpack/tool_files.h"

#include <cmath>
#include <fstream>
#include <system_error>

#include "payload/payload_format.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace scrpack {

std::string Shown(const fs::path& path) {
    std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::optional<double> NumberIn(const std::string& text) {
    std::size_t used = 0;
    double value = 0;
    try {
        // stod skips leading spaces and throws on text with no number or out of range; both become
        // "nothing".
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // The whole text must be used and the value finite, so "2.5s" (3 of 4 characters used) and
    // "inf" are both rejected.
    if (used != text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

fs::path PathFromUtf8(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

std::vector<std::uint8_t> ReadWholeFile(const fs::path& path) {
    std::error_code error;
    if (fs::is_directory(path, error)) throw ToolError(Shown(path) + ": is a folder, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ToolError(Shown(path) + ": cannot open for reading");
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    // Only bad() counts as failure, because reaching end of file normally sets the fail and end
    // flags.
    if (in.bad()) throw ToolError(Shown(path) + ": read error");
    return bytes;
}

namespace {

bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    // With an error code, a missing output or input reports "not the same" instead of throwing.
    return fs::equivalent(a, b, error);
}

}  // namespace

void WriteWholeFile(const fs::path& out, const std::vector<std::span<const std::uint8_t>>& pieces,
                    const std::vector<fs::path>& inputs) {
    for (const auto& input : inputs) {
        if (SameFile(out, input))
            throw ToolError(Shown(out) + ": is also an input; choose another output file");
    }
    fs::path partial = out;
    partial += ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        if (!file) throw ToolError(Shown(out) + ": cannot create the output file");
        for (auto piece : pieces)
            file.write(reinterpret_cast<const char*>(piece.data()),
                       static_cast<std::streamsize>(piece.size()));
        // Closing flushes, so a write that fails only at flush is still caught below.
        file.close();
        if (!file) {
            std::error_code ignored;
            fs::remove(partial, ignored);
            throw ToolError(Shown(out) + ": write error (disk full?)");
        }
    }
    std::error_code error;
    // Renaming over `out` leaves either the old file or the complete new one.
    fs::rename(partial, out, error);
    if (error) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        throw ToolError(Shown(out) + ": cannot replace: " + error.message());
    }
}

namespace {

fs::path OwnFolder() {
#ifdef _WIN32
    wchar_t path[32768];
    DWORD length = GetModuleFileNameW(nullptr, path, 32768);
    // A length of 32768 means the name was cut short, so it is treated as unknown.
    if (length == 0 || length >= 32768) return {};
    return fs::path(std::wstring(path, length)).parent_path();
#else
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path{} : self.parent_path();
#endif
}

}  // namespace

std::vector<std::uint8_t> ReadTemplate(const fs::path* given, PlayerKind kind) {
    if (!given) {
        std::span<const std::uint8_t> carried = EmbeddedPlayer(kind);
        if (!carried.empty()) return {carried.begin(), carried.end()};
    }
    // If the own folder is unknown, the empty path joined with the name gives plain
    // "lumenweave.scr", relative to the current folder.
    fs::path path = given ? *given : OwnFolder() / "lumenweave.scr";
    std::error_code error;
    if (!given && !fs::exists(path, error))
        throw ToolError("no player template beside scrpack (looked for " + Shown(path) +
                        "); give one with --template PLAYER");
    std::vector<std::uint8_t> bytes = ReadWholeFile(path);
    if (bytes.size() != payload::kTemplateSize)
        throw ToolError(Shown(path) + ": not a player template: it is " +
                        std::to_string(bytes.size()) + " bytes, a template is exactly " +
                        std::to_string(payload::kTemplateSize));
    // The size check above runs first, so these two reads fall within a buffer of the template
    // size.
    if (bytes[0] != 'M' || bytes[1] != 'Z')
        throw ToolError(Shown(path) + ": not a player template: not a Windows program");
    return bytes;
}

}  // namespace scrpack
