/*
 * Handles the author's show choices as text and as bytes. Three tables pair each choice value with
 * the word that options and show files use and with the phrase that info prints. Parse turns
 * option and show-file words into values, and Find turns values back into words. ReadShowFile
 * fills a request only where the command line left it empty. The record and tail functions hand
 * the bytes to the payload format's writer and reader, and ShowFaultText words each fault for
 * info.
 */
#include "tools/scrpack/show_record.h"

#include <algorithm>
#include <fstream>

#include "tools/scrpack/frame_durations.h"
#include "tools/scrpack/tool_files.h"

namespace scrpack {

namespace {

// Each choice's words: as options and the show file spell it, and as info says it.
struct Spelling {
    std::uint8_t value;
    const char* word;
    const char* said;
};
// The order of each table sets the order in which a refusal lists the words. Its first entry is
// what Find falls back to.
constexpr Spelling kPlacements[] = {
    {std::uint8_t(PlacementChoice::Whole), "whole", "whole at its own shape"},
    {std::uint8_t(PlacementChoice::Fill), "fill", "filling the screen, what overhangs cut"},
    {std::uint8_t(PlacementChoice::Viewer), "viewer",
     "at frame 1's size, as the viewer's Stretch says"},
};
constexpr Spelling kMotions[] = {
    {std::uint8_t(MotionChoice::Still), "still", "still"},
    {std::uint8_t(MotionChoice::PanZoom), "pan-zoom", "pan and zoom"},
    {std::uint8_t(MotionChoice::Viewer), "viewer", "as the viewer's Moving says"},
};
constexpr Spelling kOrders[] = {
    {std::uint8_t(OrderChoice::Forward), "forward", "forward"},
    {std::uint8_t(OrderChoice::Shuffle), "shuffle", "shuffled"},
    {std::uint8_t(OrderChoice::Viewer), "viewer", "as the viewer's Reverse says"},
};

// Matching is exact and case-sensitive, so "Shuffle" is refused. The list of words is built while
// searching: nothing goes before the first word, ", " before each middle one and " or " before the
// last, giving "whole, fill or viewer".
template <std::size_t N>
std::uint8_t Parse(const Spelling (&spellings)[N], const std::string& text,
                   const std::string& what) {
    std::string words;
    for (std::size_t i = 0; i < N; ++i) {
        if (text == spellings[i].word) return spellings[i].value;
        words += std::string(i == 0 ? "" : i + 1 == N ? " or " : ", ") + spellings[i].word;
    }
    throw ToolError(what + " takes " + words + ", not \"" + text + "\"");
}

// A value found in no entry comes back as the table's first spelling rather than failing.
template <std::size_t N>
const Spelling& Find(const Spelling (&spellings)[N], std::uint8_t value) {
    for (const Spelling& spelling : spellings)
        if (spelling.value == value) return spelling;
    return spellings[0];
}

}  // namespace

// Choices not given become Viewer, and an absent fade becomes 0, a cut.
ShowChoices ShowRequest::Choices() const {
    ShowChoices choices;
    choices.placement = placement.value_or(PlacementChoice::Viewer);
    choices.motion = motion.value_or(MotionChoice::Viewer);
    choices.order = order.value_or(OrderChoice::Viewer);
    choices.fadeTicks = fadeTicks.value_or(0);
    return choices;
}

PlacementChoice ParsePlacement(const std::string& text, const std::string& what) {
    return PlacementChoice(Parse(kPlacements, text, what));
}
MotionChoice ParseMotion(const std::string& text, const std::string& what) {
    return MotionChoice(Parse(kMotions, text, what));
}
OrderChoice ParseOrder(const std::string& text, const std::string& what) {
    return OrderChoice(Parse(kOrders, text, what));
}

std::uint16_t FadeTicksFromSeconds(const std::string& text, const std::string& what) {
    // Text reading as zero seconds is a cut and is handled before TicksFromSeconds. That function
    // gives every other fade at least one tick, so 0.01 s becomes 1.
    if (NumberIn(text) == 0.0) return 0;  // a cut
    // At 15 ticks a second, 1 s is 15 ticks. 0.5 s is 7.5 ticks, rounded to 8, and 0.3 s is 4.5
    // ticks, rounded to 4.
    return TicksFromSeconds(text, what,
                            "a fade may last (" + PlainSeconds(payload::kMaxFrameTicks) + " s, " +
                                std::to_string(payload::kMaxFrameTicks) + " ticks)");
}

// The file is read into a local request and merged only at the end, so a file refused on any line
// leaves `request` unchanged.
void ReadShowFile(ShowRequest& request, const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw ToolError(Shown(path) + ": cannot read the show file");
    ShowRequest file;
    std::string line;
    // `number` counts every line, blank and comment lines included, so a message names the line as
    // an editor numbers it.
    for (int number = 1; std::getline(in, line); ++number) {
        // Drops a trailing carriage return, so a file with CRLF line endings reads the same.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::string where = Shown(path) + " line " + std::to_string(number);
        // The key runs to the first space or tab. The value runs from the next non-blank character
        // to the last one, so trailing blanks are trimmed and inner blanks are kept. A line
        // starting with a blank has an empty key and is refused as no choice.
        const std::size_t space = line.find_first_of(" \t");
        const std::size_t start = line.find_first_not_of(" \t", space);
        std::size_t end = line.find_last_not_of(" \t");
        // A bare key, or a key followed only by blanks, has no value.
        if (space == std::string::npos || start == std::string::npos)
            throw ToolError(where + ": needs CHOICE VALUE, not \"" + line + "\"");
        const std::string key = line.substr(0, space), value = line.substr(start, end + 1 - start);
        // A key given twice in the file keeps its last value.
        if (key == "placement")
            file.placement = ParsePlacement(value, where + ": placement");
        else if (key == "motion")
            file.motion = ParseMotion(value, where + ": motion");
        else if (key == "order")
            file.order = ParseOrder(value, where + ": order");
        else if (key == "fade")
            file.fadeTicks = FadeTicksFromSeconds(value, where + ": fade");
        else
            throw ToolError(where + ": \"" + key +
                            "\" is no choice of the show; it takes placement, motion, order and "
                            "fade");
    }
    // Only choices the request lacks are taken, so command-line options win. A choice the file
    // leaves out assigns an empty optional, which changes nothing.
    if (!request.placement) request.placement = file.placement;
    if (!request.motion) request.motion = file.motion;
    if (!request.order) request.order = file.order;
    if (!request.fadeTicks) request.fadeTicks = file.fadeTicks;
}

// The fade is written as seconds from its ticks with three decimals, such as 8 ticks as 0.533,
// which pack reads back as 8 ticks.
std::string ShowFileText(const ShowChoices& choices) {
    return std::string("# the author's show; scrpack pack --show reads this\n") + "placement " +
           Find(kPlacements, std::uint8_t(choices.placement)).word + "\nmotion " +
           Find(kMotions, std::uint8_t(choices.motion)).word + "\norder " +
           Find(kOrders, std::uint8_t(choices.order)).word + "\nfade " +
           PlainSeconds(choices.fadeTicks) + "\n";
}

// Zero ticks reads as "cut", and one tick takes the singular, as in "fade of 0.067 s (1 tick)".
std::string ShowChoicesText(const ShowChoices& choices) {
    const std::uint16_t fade = choices.fadeTicks;
    return std::string("Each frame: ") + Find(kPlacements, std::uint8_t(choices.placement)).said +
           "\nMotion: " + Find(kMotions, std::uint8_t(choices.motion)).said +
           "\nOrder: " + Find(kOrders, std::uint8_t(choices.order)).said + "\nBetween frames: " +
           (fade == 0 ? std::string("cut")
                      : "fade of " + PlainSeconds(fade) + " s (" + std::to_string(fade) +
                            (fade == 1 ? " tick)" : " ticks)")) +
           "\n";
}

std::vector<std::uint8_t> ShowRecord(const ShowChoices& choices) {
    std::vector<std::uint8_t> record(payload::kShowRecordSize);
    payload::WriteShowChoices(choices, record.data());
    return record;
}

// recordBytes stays 0 unless the record reads without fault. tailBytes counts every byte after the
// durations record, whatever those bytes hold.
ShowTail ReadShowTail(std::span<const std::uint8_t> tail) {
    ShowTail read;
    read.tailBytes = tail.size();
    std::size_t recordSize = 0;
    read.fault = payload::ReadShowChoices(tail.data(), tail.size(), read.choices, &recordSize);
    if (read.fault == payload::ShowFault::None) read.recordBytes = recordSize;
    return read;
}

// Each phrase completes info's sentence about the bytes after the durations, as in "the 15 bytes
// after the frame durations are an author's show record cut short".
std::string ShowFaultText(payload::ShowFault fault) {
    switch (fault) {
        case payload::ShowFault::None: return "the author's show";
        case payload::ShowFault::Absent: return "nothing";
        case payload::ShowFault::NotARecord: return "not an author's show record";
        case payload::ShowFault::OtherVersion:
            return "an author's show record of a version this player does not read";
        case payload::ShowFault::CutShort: return "an author's show record cut short";
        case payload::ShowFault::Checksum:
            return "an author's show record whose checksum does not match (damaged)";
        case payload::ShowFault::ValueOutOfRange:
            return "an author's show record with a choice this player does not know";
    }
    // Reached only for a value outside the listed enumerators.
    return "not an author's show record";
}

}  // namespace scrpack
