// The packer's commands. Each returns the process status or throws ToolError.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "tools/scrpack/embedded_players.h"

namespace scrpack {

struct PackOptions {
    std::filesystem::path out;
    std::optional<std::filesystem::path> playerTemplate;
    PlayerKind player = PlayerKind::Win64;  // the carried player, when no template is given
    std::int32_t holdTicks = 0;
    bool hideCredit = false;
    std::vector<std::filesystem::path> frames;
};

int Pack(const PackOptions& options);
// The payload that Pack appends to the player, for frames already read and checked.
std::vector<std::uint8_t> PackPayload(const std::vector<std::vector<std::uint8_t>>& frames,
                                      std::int32_t holdTicks, bool hideCredit);
// Prints the header, every frame and every problem; status 1 when the player would report
// the file as corrupt.
int Info(const std::filesystem::path& saver, std::ostream& out);
// Info's listing of a saver already in memory, named `shownName` in the listing.
int DescribeSaver(const std::string& shownName, std::span<const std::uint8_t> file,
                  std::ostream& out);
int Extract(const std::filesystem::path& saver, const std::filesystem::path& folder);
int Retemplate(const std::filesystem::path& old, const std::filesystem::path& out,
               const std::optional<std::filesystem::path>& playerTemplate,
               PlayerKind player = PlayerKind::Win64);

}  // namespace scrpack
