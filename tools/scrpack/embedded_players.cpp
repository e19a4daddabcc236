#include "tools/scrpack/embedded_players.h"

// The build that carries the players names a header generated from them (see
// cmake/EmbedPlayers.cmake); the packer built before the players exist has none.
#ifdef LUMENWEAVE_PLAYERS_HEADER
#include LUMENWEAVE_PLAYERS_HEADER
#endif

namespace scrpack {

std::span<const std::uint8_t> EmbeddedPlayer(PlayerKind kind) {
#ifdef LUMENWEAVE_PLAYERS_HEADER
    if (kind == PlayerKind::Win32) return {kWin32Player, kWin32PlayerSize};
    return {kWin64Player, kWin64PlayerSize};
#else
    (void)kind;
    return {};
#endif
}

}  // namespace scrpack
