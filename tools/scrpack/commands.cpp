/*
 * Carries out the packer's commands. Pack turns every input into checked JPEG frames and writes a
 * player followed by a payload: the frames, then an optional durations record, then an optional
 * show record. Info and DescribeSaver read a saver back through ReadLayout and ReadTail, then
 * print each frame, the timings and a verdict. Extract writes the frames, and any durations or
 * show text, into a folder. Retemplate puts a new player in front of an existing payload.
 * SaverLayout and SaverTail are the shared view of a saver file, and Progress draws a counter on
 * stderr during long loops.
 */
#include "tools/scrpack/commands.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <span>
#include <string>
#include <utility>

#include "payload/payload_format.h"
#include "tools/scrpack/frame_durations.h"
#include "tools/scrpack/jpeg_facts.h"
#include "tools/scrpack/player_memory.h"
#include "tools/scrpack/saver_layout.h"
#include "tools/scrpack/show_record.h"
#include "tools/scrpack/tool_files.h"

#ifdef _WIN32
#include <io.h>
// _isatty and _fileno are the Windows spellings; both branches give nonzero when the stream is a
// terminal.
#define IsTerminal(stream) _isatty(_fileno(stream))
#else
#include <unistd.h>
#define IsTerminal(stream) isatty(fileno(stream))
#endif

namespace scrpack {

namespace {

// "frame i/N" on one line of stderr, only where someone watches and the run is long.
class Progress {
public:
    // The counter appears only for 64 or more items and only when stderr is a terminal, so short
    // runs and redirected output get no carriage returns.
    Progress(const char* verb, std::size_t total)
        : verb_(verb), total_(total), shown_(total >= 64 && IsTerminal(stderr)) {}
    ~Progress() {
        // Moves back to the line start and erases to its end with an ANSI escape, so later output
        // starts on a clean line.
        if (shown_) std::fprintf(stderr, "\r\033[K");
    }
    void Step(std::size_t done) {
        // Each step rewrites the same line after a carriage return instead of printing a new one.
        if (shown_) std::fprintf(stderr, "\r%s frame %zu/%zu", verb_, done, total_);
    }
    // A clip's frames, however few: counting them may take a while.
    void Restart(std::size_t total) {
        total_ = total;
        // Unlike the constructor, no 64-item threshold applies here; only the terminal test
        // decides.
        shown_ = IsTerminal(stderr);
    }

private:
    const char* verb_;
    std::size_t total_;
    bool shown_;
};

// The frame bytes of one record: `size` bytes starting at `dataOffset` in the whole file.
std::span<const std::uint8_t> Bytes(std::span<const std::uint8_t> file, const RecordPlace& place) {
    return file.subspan(place.dataOffset, place.size);
}

// Fills `layout` from the bytes it returns, so the record offsets in the layout index into the
// returned vector.
std::vector<std::uint8_t> ReadSaver(const std::filesystem::path& path, SaverLayout& layout) {
    std::vector<std::uint8_t> file = ReadWholeFile(path);
    layout = ReadLayout(file);
    return file;
}

constexpr char kDurationsFileName[] = "durations.txt";
constexpr char kShowFileName[] = "show.txt";

// Seconds that TicksFromSeconds turns back into the same ticks.
std::string DurationSeconds(std::uint16_t ticks) {
    char text[32];
    // Three decimals, the form that durations.txt carries back to pack --durations.
    std::snprintf(text, sizeof text, "%.3f", ticks / TicksPerSecond());
    return text;
}

// The memory a frame takes when played: 4 bytes a pixel.
std::uint64_t DecodedBytes(const JpegFacts& facts) {
    // Widened to 64 bits before multiplying so width × height × 4 cannot overflow; for example,
    // 1920 × 1080 gives 8294400 bytes.
    return std::uint64_t(facts.width) * facts.height * 4;
}

// Said, not refused: the saver may be meant for a computer with more memory.
void WarnOfMemory(std::uint64_t bytes, PlayerKind player, bool templateGiven) {
    if (templateGiven) return;  // a player of its own, of a kind not known here
    // MemoryWarning gives nothing when it has nothing to say; otherwise its text goes to stderr
    // and packing carries on.
    if (auto warning = MemoryWarning(bytes, player))
        std::fprintf(stderr, "scrpack: warning: %s\n", warning->c_str());
}

std::string FrameName(std::size_t index) {
    char name[32];
    // Zero-padded to four digits, so index 7 gives frame-0007.jpg; larger numbers simply widen.
    std::snprintf(name, sizeof name, "frame-%04zu.jpg", index);
    return name;
}

// What the player reads after the last frame record: the durations, and the author's show
// after a durations record that carries its signature, whole or damaged.
struct SaverTail {
    bool read = false;  // false when the records are not all there, and the player stops before
    // Filled by ReadDurationsTail; its fault decides whether a show record is looked for at all.
    DurationsTail durations;
    // Read only after a whole or damaged durations record.
    ShowTail show;
    bool strayShow = false;  // a show record where the durations record should be
};

SaverTail ReadTail(std::span<const std::uint8_t> file, const SaverLayout& layout) {
    SaverTail tail;
    // Set here; a default-constructed SaverTail keeps read false, which DescribeSaver uses when
    // the layout is not sound enough to read past the records.
    tail.read = true;
    const std::int32_t count = layout.header->FrameCount;
    const auto afterRecords = file.subspan(layout.endOfRecords);
    // The durations record is read for exactly FrameCount frames, starting right after the last
    // frame record.
    tail.durations = ReadDurationsTail(afterRecords, count);
    const payload::DurationsFault fault = tail.durations.fault;
    // The show is looked for one durations record's size further on. The offset is clamped to the
    // bytes present, so a short damaged record leaves an empty span instead of an out-of-range
    // subspan. A tail that is not a durations record is tried as a show record from its first
    // byte.
    if (fault == payload::DurationsFault::None || payload::DurationsDamaged(fault))
        tail.show = ReadShowTail(afterRecords.subspan(
            std::min<std::size_t>(payload::DurationsRecordSize(count), afterRecords.size())));
    else if (fault == payload::DurationsFault::NotARecord)
        tail.strayShow = ReadShowTail(afterRecords).fault != payload::ShowFault::NotARecord;
    return tail;
}

}  // namespace

// Throws ToolError on the first input that cannot be read, made into frames or accepted; the
// output is written only at the end, after every check has passed.
int Pack(const PackOptions& options) {
    if (options.frames.empty()) throw ToolError("no frames given");
    // A given template file replaces the carried player of the chosen kind.
    std::vector<std::uint8_t> player =
        ReadTemplate(options.playerTemplate ? &*options.playerTemplate : nullptr, options.player);

    // Every input is read and made into frames before anything is written.
    std::vector<std::vector<std::uint8_t>> frames;
    // frames, sources and own stay parallel, one entry per frame, so an animation's path appears
    // once for each of its frames.
    std::vector<std::filesystem::path> sources;
    std::vector<std::uint16_t> own;
    // The sum of every frame's decoded size, used only for the memory warning.
    std::uint64_t decodedBytes = 0;
    Progress progress("reading", options.frames.size());
    for (const auto& path : options.frames) {
        const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
        // Starts hidden with a total of 0; the callback's Restart shows it on a terminal once
        // MakeFrames reports a total.
        Progress clip("making", 0);
        for (MadeFrame& made :
             MakeFrames(path, bytes, options.make, [&](std::size_t done, std::size_t total) {
                 clip.Restart(total);
                 clip.Step(done);
             })) {
            // Checked frame by frame, so one oversized frame of an animation fails the whole
            // input.
            if (made.jpeg.size() > 0x7FFFFFFF)
                throw ToolError(Shown(path) + ": too large for a frame");
            const JpegFacts facts = InspectJpeg(made.jpeg);
            // InspectJpeg leaves problem empty for a JPEG the player accepts; anything else stops
            // packing and names the input and the reason.
            if (!facts.problem.empty())
                throw ToolError(Shown(path) + ": not a JPEG the player can show: " + facts.problem);
            decodedBytes += DecodedBytes(facts);
            frames.push_back(std::move(made.jpeg));
            sources.push_back(path);
            own.push_back(made.ticks);
        }
        // Checked after each whole input, so the message names the input that took the count past
        // kMaxFrameCount and the count it reached.
        if (frames.size() > static_cast<std::size_t>(payload::kMaxFrameCount))
            throw ToolError("a saver holds 1 to " + std::to_string(payload::kMaxFrameCount) +
                            " frames; " + Shown(path) + " takes the count to " +
                            std::to_string(frames.size()));
        progress.Step(sources.size());
    }
    // One duration per frame, built from the --durations choices, each frame's source and the
    // ticks MakeFrames gave it; an empty result leaves the durations record out unless a show is
    // asked for.
    const std::vector<std::uint16_t> ticks = ResolveDurations(options.durations, sources, own);
    WarnOfMemory(decodedBytes, options.player, options.playerTemplate.has_value());

    // A show record is written only when the request names at least one choice.
    std::vector<std::uint8_t> payloadBytes =
        PackPayload(frames, options.holdTicks, options.hideCredit, ticks,
                    options.show.Any() ? std::optional(options.show.Choices()) : std::nullopt);

    std::vector<std::filesystem::path> inputs = options.frames;
    if (options.playerTemplate) inputs.push_back(*options.playerTemplate);
    // Player bytes first, then payload bytes, which puts the payload at kTemplateSize, where
    // Retemplate takes it from.
    WriteWholeFile(options.out, {player, payloadBytes}, inputs);
    return 0;
}

// For example, 3 frames with empty ticks and a show give the header and frames, then a durations
// record of {1, 1, 1}, then the show record. The same frames with no show give the header and
// frames only.
std::vector<std::uint8_t> PackPayload(const std::vector<std::vector<std::uint8_t>>& frames,
                                      std::int32_t holdTicks, bool hideCredit,
                                      const std::vector<std::uint16_t>& ticks,
                                      const std::optional<ShowChoices>& show) {
    payload::PayloadHeader header;
    // Pack has already kept frames.size() within kMaxFrameCount, so this narrowing cast does not
    // wrap for that caller.
    header.FrameCount = static_cast<std::int32_t>(frames.size());
    header.HoldTicks = holdTicks;
    header.HideCredit = hideCredit ? 1 : 0;
    std::vector<std::uint8_t> bytes = BuildPayload(header, frames);
    // The show record's place is after a durations record, so a show needs one even when every
    // frame stays one tick.
    if (!ticks.empty() || show) {
        const std::vector<std::uint8_t> record =
            DurationsRecord(ticks.empty() ? std::vector<std::uint16_t>(frames.size(), 1) : ticks);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    if (show) {
        const std::vector<std::uint8_t> record = ShowRecord(*show);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

// The switch names each of the four values; the trailing null is reached only for a value cast
// from outside the enum.
const char* VerdictName(SaverVerdict verdict) {
    switch (verdict) {
        case SaverVerdict::Plays: return "plays";
        case SaverVerdict::Corrupt: return "corrupt";
        case SaverVerdict::ShowsNothing: return "shows-nothing";
        case SaverVerdict::NotASaver: return "not-a-saver";
    }
    return nullptr;
}

// DescribeSaver prints the listing to `out`. For any verdict but Plays, `out` is flushed first so
// the listing comes before the stderr line when both go to one terminal.
int Info(const std::filesystem::path& saver, std::ostream& out) {
    std::vector<std::uint8_t> file = ReadWholeFile(saver);
    SaverJudgement judgement = DescribeSaver(Shown(saver), file, out);
    if (judgement.verdict == SaverVerdict::Plays) return 0;
    out.flush();
    std::cerr << "scrpack: " << Shown(saver) << ": " << judgement.text << "\n";
    return 1;
}

SaverJudgement DescribeSaver(const std::string& shownName, std::span<const std::uint8_t> file,
                             std::ostream& out) {
    SaverLayout layout = ReadLayout(file);
    out << shownName << ": " << layout.fileSize << " bytes\n";
    // Tests the first two bytes for the 'MZ' signature of a Windows program. A file under two
    // bytes gets no note here but still gets the NotASaver verdict below.
    const bool startsWithProgram = file.size() >= 2 && file[0] == 'M' && file[1] == 'Z';
    if (file.size() >= 2 && !startsWithProgram)
        out << "note: the file does not begin with a Windows program\n";
    // Copied so frame problems can be appended without changing the layout.
    std::vector<std::string> problems = layout.problems;
    if (layout.header) {
        const payload::PayloadHeader& h = *layout.header;
        out << "FrameCount " << h.FrameCount << ", HoldTicks " << h.HoldTicks << ", HideCredit "
            << h.HideCredit << "\n";
        if (!payload::FrameCountAccepted(h.FrameCount))
            out << "note: FrameCount is outside 1.." << payload::kMaxFrameCount
                << ": the player reads no frames and shows nothing\n";
    }
    // The tail is read only when there is a header, the layout has no problems and FrameCount is
    // in range; otherwise a default SaverTail with read false stands in.
    const SaverTail tail =
        layout.header && problems.empty() && payload::FrameCountAccepted(layout.header->FrameCount)
            ? ReadTail(file, layout)
            : SaverTail{};
    // Three cases follow the player. timed is a whole durations record. mended is a damaged one,
    // where each frame gets kSafeStayTicks. With neither, each frame gets one tick.
    const bool timed = tail.durations.fault == payload::DurationsFault::None;
    const bool mended = payload::DurationsDamaged(tail.durations.fault);
    const bool shown = tail.show.fault == payload::ShowFault::None;
    std::int64_t showTicks = 0;
    std::uint64_t decodedBytes = 0;
    bool mixedSizes = false;
    JpegFacts first;
    for (std::size_t i = 0; i < layout.records.size(); ++i) {
        JpegFacts facts = InspectJpeg(Bytes(file, layout.records[i]));
        out << "frame " << i + 1 << ": " << layout.records[i].size << " bytes";
        if (facts.width > 0)
            out << ", " << facts.width << " x " << facts.height << " pixels, " << facts.coding
                << ", " << facts.components
                << (facts.components == 1 ? " component" : " components");
        decodedBytes += DecodedBytes(facts);
        const std::uint16_t ticks = timed    ? tail.durations.ticks[i]
                                    : mended ? payload::kSafeStayTicks
                                             : 1;
        showTicks += ticks;
        if (timed)
            out << ", " << ticks << (ticks == 1 ? " tick (" : " ticks (") << SecondsText(ticks)
                << ")";
        out << "\n";
        // first is set before the comparison, so frame 1 compares with itself and mixedSizes can
        // turn true only from frame 2 on.
        if (i == 0) first = facts;
        mixedSizes |= facts.width != first.width || facts.height != first.height;
        if (!facts.problem.empty())
            problems.push_back("record " + std::to_string(i + 1) + ": " + facts.problem);
    }
    if (tail.read && !layout.records.empty()) {
        // A negative HoldTicks counts as 0, and the hold is added twice for more than one frame
        // and once for a single frame; for example, three frames of 2 ticks with HoldTicks 5 give
        // 6 + 10 = 16 ticks.
        const std::int32_t hold = std::max(layout.header->HoldTicks, 0);
        showTicks += layout.records.size() > 1 ? 2 * std::int64_t(hold) : hold;
        out << "show: " << showTicks << " ticks, " << SecondsText(showTicks)
            << " at the default speed, once through"
            << (timed    ? ""
                : mended ? ", every frame " + PlainSeconds(payload::kSafeStayTicks) + " s"
                         : ", one tick a frame")
            << "\n";
    }
    // Printed only for a whole show record.
    if (shown) out << ShowChoicesText(tail.show.choices);
    // MemoryVerdicts judges the summed decoded size of every frame, and is skipped when no frames
    // were read.
    if (!layout.records.empty()) out << MemoryVerdicts(decodedBytes) << "\n";
    // The author's show may draw each frame at its own shape instead.
    const bool ownShapes = shown && (tail.show.choices.placement != PlacementChoice::Viewer ||
                                     tail.show.choices.motion == MotionChoice::PanZoom);
    if (mixedSizes && !ownShapes)
        out << "note: frames of different sizes: the player draws every frame at frame 1's size ("
            << first.width << " x " << first.height << ")\n";
    // Unused bytes are reported after a whole show record or, when nothing after a whole durations
    // record is a show record, after the durations.
    if (shown && tail.show.tailBytes > tail.show.recordBytes)
        out << "note: " << tail.show.tailBytes - tail.show.recordBytes
            << " bytes after the author's show record, never used by the player\n";
    else if (timed && tail.show.fault == payload::ShowFault::NotARecord)
        out << "note: " << tail.show.tailBytes
            << " bytes after the frame durations, never used by the player\n";
    for (const auto& problem : problems) out << "problem: " << problem << "\n";

    // Bytes after the frames that the player ignores never stop the show: each says how the
    // player plays on without them.
    std::vector<std::string> mends;
    // A durations tail that is present but not whole: either damaged, or not a durations record at
    // all.
    const bool tailIgnored = !timed && tail.durations.fault != payload::DurationsFault::Absent;
    if (tailIgnored) {
        const std::string safeStay =
            "every frame stays " + PlainSeconds(payload::kSafeStayTicks) + " s";
        out << "problem: the " << tail.durations.tailBytes << " bytes after the last record are "
            << DurationsFaultText(tail.durations.fault) << ": the player ignores them and "
            << (mended ? safeStay + " (" + std::to_string(payload::kSafeStayTicks) + " ticks)"
                       : "shows each frame for one tick")
            << "\n";
        mends.push_back(mended ? safeStay : "each frame for one tick");
    }
    constexpr char kViewersShow[] = "the show as the viewer's settings say";
    // Set by ReadTail when the bytes where durations belong parse as a show record instead.
    if (tail.strayShow) {
        out << "problem: the bytes after the last record begin an author's show record with no "
               "frame durations record before it: the player ignores it and plays "
            << kViewersShow << "\n";
        mends.push_back(kViewersShow);
    }
    // Absent and NotARecord mean no show record was there; any other fault is a show record the
    // player ignores.
    if (tail.show.fault != payload::ShowFault::None &&
        tail.show.fault != payload::ShowFault::Absent &&
        tail.show.fault != payload::ShowFault::NotARecord) {
        out << "problem: the " << tail.show.tailBytes << " bytes after the frame durations are "
            << ShowFaultText(tail.show.fault) << ": the player ignores it and plays "
            << kViewersShow << "\n";
        mends.push_back(kViewersShow);
    }

    // Windows cannot start a file without a program, whatever follows; a player with no
    // frames after it, or with a FrameCount it skips, starts and shows nothing.
    if (!startsWithProgram)
        return {SaverVerdict::NotASaver, "not a saver: it does not begin with a Windows program"};
    // A file no longer than the player template has no payload after it.
    if (layout.fileSize <= payload::kTemplateSize)
        return {SaverVerdict::ShowsNothing,
                "shows nothing: no frames follow the player, which reports itself as corrupt"};
    if (layout.header && !payload::FrameCountAccepted(layout.header->FrameCount))
        return {SaverVerdict::ShowsNothing,
                "shows nothing: FrameCount " + std::to_string(layout.header->FrameCount) +
                    " is outside 1.." + std::to_string(payload::kMaxFrameCount) +
                    ", so the player reads no frames"};
    // Checks run from most to least severe, so a file with problems and mends together is Corrupt,
    // and mends only qualify a Plays verdict.
    if (!problems.empty())
        return {SaverVerdict::Corrupt, "the player would report this file as corrupt"};
    // For example, a damaged durations record plus a damaged show record give "plays, every frame
    // stays … s, the show as the viewer's settings say".
    if (!mends.empty()) {
        std::string verdict = "plays";
        for (const auto& mend : mends) verdict += ", " + mend;
        out << verdict << "\n";
        return {SaverVerdict::Plays, verdict};
    }
    out << "no problems\n";
    return {SaverVerdict::Plays, "no problems"};
}

// Refuses before writing anything when the layout has problems, there are no frames, the folder
// cannot be created, or a target file already exists.
int Extract(const std::filesystem::path& saver, const std::filesystem::path& folder) {
    SaverLayout layout;
    std::vector<std::uint8_t> file = ReadSaver(saver, layout);
    // Only the first layout problem is reported.
    if (!layout.problems.empty()) throw ToolError(Shown(saver) + ": " + layout.problems.front());
    if (layout.records.empty())
        throw ToolError(Shown(saver) + ": holds no frames the player reads");

    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw ToolError(Shown(folder) + ": cannot create the folder: " + error.message());
    for (std::size_t i = 1; i <= layout.records.size(); ++i) {
        // exists with an error_code returns false when it cannot tell, so only files known to
        // exist stop the extraction here.
        if (std::filesystem::exists(folder / FrameName(i), error))
            throw ToolError(Shown(folder / FrameName(i)) +
                            ": already exists; extract into an empty folder");
    }
    const SaverTail tail = ReadTail(file, layout);
    const bool timed = tail.durations.fault == payload::DurationsFault::None;
    const bool shown = tail.show.fault == payload::ShowFault::None;
    // durations.txt and show.txt are checked only when they will be written.
    for (const auto& [name, wanted] :
         {std::pair{kDurationsFileName, timed}, std::pair{kShowFileName, shown}})
        if (wanted && std::filesystem::exists(folder / name, error))
            throw ToolError(Shown(folder / name) +
                            ": already exists; extract into an empty folder");
    std::vector<std::filesystem::path> written;
    // Text files are written as raw bytes and recorded in `written` like the frames, so a later
    // failure removes them too.
    auto writeText = [&](const char* name, const std::string& text) {
        const auto bytes =
            std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        WriteWholeFile(folder / name, {bytes}, {saver});
        written.push_back(folder / name);
    };
    // On a ToolError, everything written so far is removed through the non-throwing error_code
    // overload, and the original error is then rethrown.
    try {
        Progress progress("writing", layout.records.size());
        std::string durations =
            "# seconds at the default speed; scrpack pack --durations reads this\n";
        for (std::size_t i = 1; i <= layout.records.size(); ++i) {
            std::filesystem::path name = folder / FrameName(i);
            WriteWholeFile(name, {Bytes(file, layout.records[i - 1])}, {saver});
            written.push_back(name);
            if (timed)
                durations +=
                    FrameName(i) + " " + DurationSeconds(tail.durations.ticks[i - 1]) + "\n";
            progress.Step(i);
        }
        if (timed) writeText(kDurationsFileName, durations);
        if (shown) writeText(kShowFileName, ShowFileText(tail.show.choices));
    } catch (const ToolError&) {
        for (const auto& name : written) std::filesystem::remove(name, error);
        throw;
    }
    return 0;
}

// Only a header is required. A saver with other layout problems is still carried over byte for
// byte, from kTemplateSize on, behind the new player.
int Retemplate(const std::filesystem::path& old, const std::filesystem::path& out,
               const std::optional<std::filesystem::path>& playerTemplate, PlayerKind kind) {
    std::vector<std::uint8_t> player =
        ReadTemplate(playerTemplate ? &*playerTemplate : nullptr, kind);
    SaverLayout layout;
    std::vector<std::uint8_t> file = ReadSaver(old, layout);
    if (!layout.header) throw ToolError(Shown(old) + ": not a saver: " + layout.problems.front());
    auto payloadBytes = std::span<const std::uint8_t>(file).subspan(payload::kTemplateSize);
    std::vector<std::filesystem::path> inputs{old};
    if (playerTemplate) inputs.push_back(*playerTemplate);
    WriteWholeFile(out, {player, payloadBytes}, inputs);
    return 0;
}

}  // namespace scrpack
