/*
 * Turns the byte count of the decoded frames into text. Amount prints it in MB or GB.
 * MemoryVerdicts judges it for both players at once, and MemoryWarning speaks only for the chosen
 * player, using the header's limits. Each limit is inclusive, so a count exactly at a limit fits.
 */
#include "tools/scrpack/player_memory.h"

#include <cstdio>

namespace scrpack {

std::string Amount(std::uint64_t bytes) {
    char text[32];
    // From 1024 MB up the amount is shown in GB with one decimal: kOn32BitWindows, 1848 MB, reads
    // "1.8 GB".
    if (bytes >= 1024 * kMegabyte)
        std::snprintf(text, sizeof text, "%.1f GB", double(bytes) / (1024 * kMegabyte));
    else
        std::snprintf(text, sizeof text, "%.1f MB", double(bytes) / kMegabyte);
    return text;
}

std::string MemoryVerdicts(std::uint64_t bytes) {
    std::string text = "memory: the frames need " + Amount(bytes) +
                       " when played (4 bytes a pixel); 32-bit player: ";
    // Example: 2.5 GB is above kOn32BitWindows but within kOn64BitWindows, so the 32-bit verdict
    // is "fits on 64-bit Windows only".
    if (bytes <= kOn32BitWindows)
        text += "fits";
    else if (bytes <= kOn64BitWindows)
        text += "fits on 64-bit Windows only (about " + Amount(kOn64BitWindows) + " there, " +
                Amount(kOn32BitWindows) + " on 32-bit Windows)";
    else
        text += "too much (at most about " + Amount(kOn64BitWindows) + ", on 64-bit Windows)";
    text += "; 64-bit player: ";
    text += bytes <= kOftenFree ? "fits where the computer has that much memory free"
                                : "fits only where the computer has " + Amount(bytes) +
                                      " of memory free, more than many computers have";
    return text;
}

std::optional<std::string> MemoryWarning(std::uint64_t bytes, PlayerKind player) {
    const std::string need = "the frames need " + Amount(bytes) + " of memory when played";
    // For the 64-bit player only kOftenFree matters; the 32-bit limits are never consulted.
    if (player == PlayerKind::Win64)
        return bytes <= kOftenFree
                   ? std::nullopt
                   : std::optional(need +
                                   ": the 64-bit player shows them only on a computer "
                                   "with that much memory free, and elsewhere reports "
                                   "the file as corrupt");
    if (bytes > kOn64BitWindows)
        return need + ", more than the 32-bit player can hold anywhere (at most about " +
               Amount(kOn64BitWindows) + "): it would report the file as corrupt";
    if (bytes > kOn32BitWindows)
        return need +
               ": the 32-bit player holds them on 64-bit Windows but not on 32-bit "
               "Windows (about " +
               Amount(kOn32BitWindows) +
               "), where it would report "
               "the file as corrupt";
    // Within what 32-bit Windows gives the 32-bit player: no warning.
    return std::nullopt;
}

}  // namespace scrpack
