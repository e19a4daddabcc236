// The packer's commands. Each returns the process status or throws ToolError.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

namespace scrpack {

struct PackOptions {
    std::filesystem::path out;
    std::optional<std::filesystem::path> playerTemplate;
    std::int32_t holdTicks = 0;
    bool hideCredit = false;
    std::vector<std::filesystem::path> frames;
};

int Pack(const PackOptions& options);
// Prints the header, every frame and every problem; status 1 when the player would report
// the file as corrupt.
int Info(const std::filesystem::path& saver, std::ostream& out);
int Extract(const std::filesystem::path& saver, const std::filesystem::path& folder);
int Retemplate(const std::filesystem::path& old, const std::filesystem::path& out,
               const std::optional<std::filesystem::path>& playerTemplate);

}  // namespace scrpack
