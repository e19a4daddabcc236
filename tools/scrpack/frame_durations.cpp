/*
 * Converts frame durations between seconds, as people type them, and whole ticks at the default
 * speed, as the saver stores them. Command-line --frame values and durations-file lines collect
 * into DurationChoices, and ResolveDurations then merges them with each frame's own delay into one
 * tick list. DurationsRecord and ReadDurationsTail write and read that list through the payload
 * format, and DurationsFaultText words whatever the reading reports.
 */
#include "tools/scrpack/frame_durations.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "common/saver_settings.h"
#include "tools/scrpack/tool_files.h"

namespace scrpack {

double HalfToEven(double ticks) {
    // A delay read as 0.30000000000000004 s is still half way: a millionth of a tick decides.
    const double cleaned = std::round(ticks * 1e6) / 1e6;
    // If the rounding mode cannot be set, std::round is used, which takes halves away from zero,
    // so 4.5 would give 5.
    return std::fesetround(FE_TONEAREST) == 0 ? std::nearbyint(cleaned) : std::round(cleaned);
}

double TicksPerSecond() { return 1000.0 * kDefaultSpeed / kSpeedTimesTickMs; }

std::int32_t DefaultTickMilliseconds() { return TickMilliseconds(kDefaultSpeed); }

std::uint16_t TicksFromSeconds(const std::string& text, const std::string& what,
                               const std::string& longest) {
    const std::optional<double> seconds = NumberIn(text);
    if (!seconds || *seconds < 0)
        throw ToolError(what + " needs a number of seconds, not \"" + text + "\"");
    // Zero or tiny durations still become one tick. For example, 0.01 s is 0.15 ticks, which
    // rounds to 0 and is raised to 1.
    const double ticks = std::max(1.0, HalfToEven(*seconds * TicksPerSecond()));
    // The limit is checked on the double, before the cast, so a huge value cannot wrap around in
    // the uint16_t.
    if (ticks > payload::kMaxFrameTicks)
        throw ToolError(what + ": " + text + " s is longer than " +
                        (longest.empty()
                             ? "a frame may stay (" + SecondsText(payload::kMaxFrameTicks) + ", " +
                                   std::to_string(payload::kMaxFrameTicks) + " ticks)"
                             : longest));
    return static_cast<std::uint16_t>(ticks);
}

std::string SecondsText(std::int64_t ticks) {
    char text[48];
    // This uses the player's rounded tick length, while PlainSeconds uses the exact ticks per
    // second, so the two can show slightly different seconds for the same ticks.
    std::snprintf(text, sizeof text, "%.3f s", double(ticks) * DefaultTickMilliseconds() / 1000);
    return text;
}

std::string PlainSeconds(std::int64_t ticks) {
    char text[48];
    std::snprintf(text, sizeof text, "%.3f", double(ticks) / TicksPerSecond());
    std::string seconds = text;
    while (seconds.back() == '0') seconds.pop_back();
    if (seconds.back() == '.') seconds.pop_back();
    return seconds;
}

void AddFrameDuration(DurationChoices& choices, const std::string& text) {
    const std::size_t equals = text.find('=');
    std::size_t used = 0;
    long place = 0;
    try {
        // The whole text before '=' must be consumed as the number. "3x=1" stops early and "=1"
        // throws, and both then fail the check below.
        place = equals == std::string::npos ? 0 : std::stol(text.substr(0, equals), &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (equals == std::string::npos || used != equals || place < 1 ||
        place > payload::kMaxFrameCount)
        throw ToolError("--frame takes N=SECONDS with N from 1 to " +
                        std::to_string(payload::kMaxFrameCount) + ", not \"" + text + "\"");
    // A later --frame for the same place replaces the earlier one.
    choices.byPlace[static_cast<std::size_t>(place)] =
        TicksFromSeconds(text.substr(equals + 1), "--frame " + text.substr(0, equals));
}

void ReadDurationsFile(DurationChoices& choices, const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw ToolError(Shown(path) + ": cannot read the durations file");
    std::string line;
    // Lines are counted even when skipped, so the number given in an error is the line's place in
    // the file.
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // The last space or tab splits the line, so a name may contain spaces. For example, "my
        // photo.jpg 2" gives the name "my photo.jpg" and 2 seconds.
        const std::size_t space = line.find_last_of(" \t");
        const std::string where = Shown(path) + " line " + std::to_string(number);
        if (space == std::string::npos || space == 0)
            throw ToolError(where + ": needs NAME SECONDS, not \"" + line + "\"");
        std::string name = line.substr(0, space);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
        // A name given twice keeps its last duration.
        choices.byName[name] = TicksFromSeconds(line.substr(space + 1), where);
    }
}

std::vector<std::uint16_t> ResolveDurations(const DurationChoices& choices,
                                            const std::vector<std::filesystem::path>& sources,
                                            const std::vector<std::uint16_t>& own) {
    // Places beyond the frame count are refused. Names that match no source are passed over
    // without a word.
    for (const auto& [place, ticks] : choices.byPlace)
        if (place > sources.size())
            throw ToolError("--frame " + std::to_string(place) + ": there are only " +
                            std::to_string(sources.size()) + " frames");
    std::vector<std::uint16_t> ticks(sources.size(), choices.each.value_or(1));
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (i < own.size() && own[i] != 0) ticks[i] = own[i];
        // Matching is by bare file name, so files with the same name in different folders get the
        // same duration.
        const auto named = choices.byName.find(Shown(sources[i].filename()));
        if (named != choices.byName.end()) ticks[i] = named->second;
        const auto placed = choices.byPlace.find(i + 1);
        if (placed != choices.byPlace.end()) ticks[i] = placed->second;
    }
    // If every tick is 1, the list comes back empty and no record is written.
    for (std::uint16_t t : ticks)
        if (t != 1) return ticks;
    return {};
}

std::vector<std::uint8_t> DurationsRecord(const std::vector<std::uint16_t>& ticks) {
    const auto count = static_cast<std::int32_t>(ticks.size());
    std::vector<std::uint8_t> record(payload::DurationsRecordSize(count));
    payload::WriteDurations(ticks.data(), count, record.data());
    return record;
}

DurationsTail ReadDurationsTail(std::span<const std::uint8_t> tail, std::int32_t frameCount) {
    DurationsTail read;
    read.tailBytes = tail.size();
    // The buffer gets frameCount entries only when the payload accepts that count.
    std::vector<std::uint16_t> ticks(payload::FrameCountAccepted(frameCount) ? frameCount : 0);
    read.fault = payload::ReadDurations(tail.data(), tail.size(), frameCount, ticks.data());
    if (read.fault == payload::DurationsFault::None) {
        read.ticks = std::move(ticks);
        read.recordBytes = payload::DurationsRecordSize(frameCount);
    }
    return read;
}

std::string DurationsFaultText(payload::DurationsFault fault) {
    switch (fault) {
        case payload::DurationsFault::None: return "frame durations";
        case payload::DurationsFault::Absent: return "nothing";
        case payload::DurationsFault::NotARecord: return "not a frame durations record";
        case payload::DurationsFault::OtherVersion:
            return "frame durations of a version this player does not read";
        case payload::DurationsFault::CountMismatch:
            return "frame durations for another number of frames";
        case payload::DurationsFault::CutShort: return "frame durations cut short";
        case payload::DurationsFault::Checksum:
            return "frame durations whose checksum does not match (damaged)";
        case payload::DurationsFault::TicksOutOfRange:
            return "frame durations with a duration outside 1.." +
                   std::to_string(payload::kMaxFrameTicks) + " ticks";
    }
    // Reached only for a value outside the named enumerators.
    return "not a frame durations record";
}

}  // namespace scrpack
