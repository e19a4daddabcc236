// The two player templates that a scrpack built after the players carries inside itself, so
// it makes savers from any folder without --template. The page is built with the same data.
#pragma once

#include <cstdint>
#include <span>

namespace scrpack {

enum class PlayerKind { Win32, Win64 };  // i686 and x86_64

// The template of that kind, or an empty span when this build carries no players.
std::span<const std::uint8_t> EmbeddedPlayer(PlayerKind kind);

}  // namespace scrpack
