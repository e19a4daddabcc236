// Frame durations as people give them (seconds at the default speed) and as the saver keeps
// them (ticks), and the durations file that extract writes and pack reads back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "payload/payload_format.h"

namespace scrpack {

// Ticks in a second at the default speed, and a tick's length there in milliseconds as the
// player rounds it.
double TicksPerSecond();
std::int32_t DefaultTickMilliseconds();

// Ticks to the nearest whole, exactly half way to the even one (as the page rounds, so that a
// GIF's 100 and 300 ms make 2 and 4 ticks and its length stays whole).
double HalfToEven(double ticks);
// Seconds at the default speed as whole ticks, at least 1; throws ToolError, naming `what`,
// for text that is not a number of seconds or a duration past the longest a frame may stay.
// `longest`, when given, ends the refusal of too many seconds in place of a frame's longest stay.
std::uint16_t TicksFromSeconds(const std::string& text, const std::string& what,
                               const std::string& longest = {});
std::string SecondsText(std::int64_t ticks);  // "2.010 s" at the default speed
// Ticks as seconds at 15 a second, in as few digits as say them ("5", "0.533", "0.067"), which
// TicksFromSeconds turns back into the same ticks.
std::string PlainSeconds(std::int64_t ticks);

// What pack was asked for: a duration for every frame, durations for single frames by their
// 1-based place, and durations by file name from a durations file.
struct DurationChoices {
    std::optional<std::uint16_t> each;
    std::map<std::size_t, std::uint16_t> byPlace;
    std::map<std::string, std::uint16_t> byName;
};

// "N=SECONDS" of --frame.
void AddFrameDuration(DurationChoices& choices, const std::string& text);
// A durations file: one "NAME SECONDS" line for each frame (as extract writes it); blank
// lines and lines starting with # are passed over.
void ReadDurationsFile(DurationChoices& choices, const std::filesystem::path& path);
// Each frame's ticks, or an empty list when every frame stays one tick (no record then).
// `sources` names the file each frame came from; `own` holds a frame's own duration (an
// animation's delay) or 0. --frame wins over --durations, which wins over a frame's own
// duration, which wins over --each.
std::vector<std::uint16_t> ResolveDurations(const DurationChoices& choices,
                                            const std::vector<std::filesystem::path>& sources,
                                            const std::vector<std::uint16_t>& own);

// The record's bytes for these ticks.
std::vector<std::uint8_t> DurationsRecord(const std::vector<std::uint16_t>& ticks);

// What follows the last frame record, read as the player reads it.
struct DurationsTail {
    payload::DurationsFault fault = payload::DurationsFault::Absent;
    std::vector<std::uint16_t> ticks;  // one per frame when fault is None
    std::uint64_t tailBytes = 0;       // bytes after the last frame record
    std::uint64_t recordBytes = 0;     // of them, the record's when fault is None
};
DurationsTail ReadDurationsTail(std::span<const std::uint8_t> tail, std::int32_t frameCount);
std::string DurationsFaultText(payload::DurationsFault fault);

}  // namespace scrpack
