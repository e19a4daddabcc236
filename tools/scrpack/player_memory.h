// The memory a saver's frames take when played (the player decodes every frame to 4 bytes a
// pixel before the show, and stops with its corrupt-file message when they do not fit), and
// whether each player has it. The page gives the same verdicts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/scrpack/embedded_players.h"

namespace scrpack {

// What the 32-bit player (large-address-aware) has for frames on 32-bit and on 64-bit Windows,
// and what a computer often has free for the 64-bit one.
inline constexpr std::uint64_t kMegabyte = 1024 * 1024;
inline constexpr std::uint64_t kProcessUse = 200 * kMegabyte;
inline constexpr std::uint64_t kOn32BitWindows = 2048 * kMegabyte - kProcessUse;
inline constexpr std::uint64_t kOn64BitWindows = 4096 * kMegabyte - kProcessUse;
inline constexpr std::uint64_t kOftenFree = 4096 * kMegabyte;

std::string Amount(std::uint64_t bytes);  // "1.2 GB", "350.5 MB"
// "the frames need ... 32-bit player: ...; 64-bit player: ..."
std::string MemoryVerdicts(std::uint64_t bytes);
// Why a saver for that player should be thought over, or nothing.
std::optional<std::string> MemoryWarning(std::uint64_t bytes, PlayerKind player);

}  // namespace scrpack
