// The author's show as the packer handles it: the choices pack takes (from the command line
// and from a show file), the words info lists them in, the show file extract writes, and the
// show record read from a saver's tail as the player reads it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/show_choices.h"
#include "payload/payload_format.h"

namespace scrpack {

// What pack was asked for; a choice not given is left to the viewer's settings. Any choice
// given, even "viewer", puts a show record in the saver.
struct ShowRequest {
    std::optional<PlacementChoice> placement;
    std::optional<MotionChoice> motion;
    std::optional<OrderChoice> order;
    std::optional<std::uint16_t> fadeTicks;

    bool Any() const { return placement || motion || order || fadeTicks; }
    ShowChoices Choices() const;
};

// The option values, spelt as --placement, --motion and --order take them ("whole", "fill",
// "viewer"; "still", "pan-zoom", "viewer"; "forward", "shuffle", "viewer"). Each throws
// ToolError naming `what` for any other text.
PlacementChoice ParsePlacement(const std::string& text, const std::string& what);
MotionChoice ParseMotion(const std::string& text, const std::string& what);
OrderChoice ParseOrder(const std::string& text, const std::string& what);
// Seconds at the default speed as whole ticks, rounded as --each rounds; 0 is a cut, and any
// other fade lasts at least one tick.
std::uint16_t FadeTicksFromSeconds(const std::string& text, const std::string& what);

// A show file: "placement VALUE", "motion VALUE", "order VALUE" and "fade SECONDS" lines, any
// of them, in any order; blank lines and lines starting with # are passed over. The choices it
// gives are set in `request` where the request has none yet, so the command line wins.
void ReadShowFile(ShowRequest& request, const std::filesystem::path& path);
// The show file for these choices, all four lines, which ReadShowFile reads back to them.
std::string ShowFileText(const ShowChoices& choices);

// Info's lines for the choices, in words, one a choice, each ending in a newline.
std::string ShowChoicesText(const ShowChoices& choices);

// The record's bytes for these choices.
std::vector<std::uint8_t> ShowRecord(const ShowChoices& choices);

// What follows the durations record, read as the player reads it.
struct ShowTail {
    payload::ShowFault fault = payload::ShowFault::Absent;
    ShowChoices choices;            // the author's show when fault is None
    std::uint64_t tailBytes = 0;    // bytes after the durations record
    std::uint64_t recordBytes = 0;  // of them, the record's when fault is None
};
ShowTail ReadShowTail(std::span<const std::uint8_t> tail);
std::string ShowFaultText(payload::ShowFault fault);

}  // namespace scrpack
