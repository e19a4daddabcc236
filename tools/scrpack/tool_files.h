// File handling for the packer: whole-file reads, outputs that appear whole or not at all,
// and the player template found beside the packer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/scrpack/embedded_players.h"

namespace scrpack {

namespace fs = std::filesystem;

// One clear line for the user; main prints it and exits non-zero.
struct ToolError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string Shown(const fs::path& path);  // a path as UTF-8 text for messages
// The whole text as a finite decimal number, or nothing.
std::optional<double> NumberIn(const std::string& text);
fs::path PathFromUtf8(const std::string& text);

std::vector<std::uint8_t> ReadWholeFile(const fs::path& path);

// Writes the pieces one after another to `out`: first to a file beside it, then renamed
// over it, so `out` is either the old file or the whole new one. Refuses to replace any
// of `inputs`.
void WriteWholeFile(const fs::path& out, const std::vector<std::span<const std::uint8_t>>& pieces,
                    const std::vector<fs::path>& inputs);

// The player template: `given` when there is one, else the player of `kind` that the packer
// carries, else lumenweave.scr beside the packer. Its bytes are checked to be a player of
// exactly the template size.
std::vector<std::uint8_t> ReadTemplate(const fs::path* given, PlayerKind kind = PlayerKind::Win64);

}  // namespace scrpack
