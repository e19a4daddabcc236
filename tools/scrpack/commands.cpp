#include "tools/scrpack/commands.h"

#include <cstdio>
#include <iostream>
#include <span>
#include <string>

#include "payload/payload_format.h"
#include "tools/scrpack/frame_durations.h"
#include "tools/scrpack/jpeg_facts.h"
#include "tools/scrpack/player_memory.h"
#include "tools/scrpack/saver_layout.h"
#include "tools/scrpack/tool_files.h"

#ifdef _WIN32
#include <io.h>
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
    Progress(const char* verb, std::size_t total)
        : verb_(verb), total_(total), shown_(total >= 64 && IsTerminal(stderr)) {}
    ~Progress() {
        if (shown_) std::fprintf(stderr, "\r\033[K");
    }
    void Step(std::size_t done) {
        if (shown_) std::fprintf(stderr, "\r%s frame %zu/%zu", verb_, done, total_);
    }
    // A clip's frames, however few: counting them may take a while.
    void Restart(std::size_t total) {
        total_ = total;
        shown_ = IsTerminal(stderr);
    }

private:
    const char* verb_;
    std::size_t total_;
    bool shown_;
};

std::span<const std::uint8_t> Bytes(std::span<const std::uint8_t> file, const RecordPlace& place) {
    return file.subspan(place.dataOffset, place.size);
}

std::vector<std::uint8_t> ReadSaver(const std::filesystem::path& path, SaverLayout& layout) {
    std::vector<std::uint8_t> file = ReadWholeFile(path);
    layout = ReadLayout(file);
    return file;
}

constexpr char kDurationsFileName[] = "durations.txt";

// Seconds that TicksFromSeconds turns back into the same ticks.
std::string DurationSeconds(std::uint16_t ticks) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", ticks / TicksPerSecond());
    return text;
}

// The memory a frame takes when played: 4 bytes a pixel.
std::uint64_t DecodedBytes(const JpegFacts& facts) {
    return std::uint64_t(facts.width) * facts.height * 4;
}

// Said, not refused: the saver may be meant for a computer with more memory.
void WarnOfMemory(std::uint64_t bytes, PlayerKind player, bool templateGiven) {
    if (templateGiven) return;  // a player of its own, of a kind not known here
    if (auto warning = MemoryWarning(bytes, player))
        std::fprintf(stderr, "scrpack: warning: %s\n", warning->c_str());
}

std::string FrameName(std::size_t index) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%04zu.jpg", index);
    return name;
}

}  // namespace

int Pack(const PackOptions& options) {
    if (options.frames.empty()) throw ToolError("no frames given");
    std::vector<std::uint8_t> player =
        ReadTemplate(options.playerTemplate ? &*options.playerTemplate : nullptr, options.player);

    // Every input is read and made into frames before anything is written.
    std::vector<std::vector<std::uint8_t>> frames;
    std::vector<std::filesystem::path> sources;
    std::vector<std::uint16_t> own;
    std::uint64_t decodedBytes = 0;
    Progress progress("reading", options.frames.size());
    for (const auto& path : options.frames) {
        const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
        Progress clip("making", 0);
        for (MadeFrame& made :
             MakeFrames(path, bytes, options.make, [&](std::size_t done, std::size_t total) {
                 clip.Restart(total);
                 clip.Step(done);
             })) {
            if (made.jpeg.size() > 0x7FFFFFFF)
                throw ToolError(Shown(path) + ": too large for a frame");
            const JpegFacts facts = InspectJpeg(made.jpeg);
            if (!facts.problem.empty())
                throw ToolError(Shown(path) + ": not a JPEG the player can show: " + facts.problem);
            decodedBytes += DecodedBytes(facts);
            frames.push_back(std::move(made.jpeg));
            sources.push_back(path);
            own.push_back(made.ticks);
        }
        if (frames.size() > static_cast<std::size_t>(payload::kMaxFrameCount))
            throw ToolError("a saver holds 1 to " + std::to_string(payload::kMaxFrameCount) +
                            " frames; " + Shown(path) + " takes the count to " +
                            std::to_string(frames.size()));
        progress.Step(sources.size());
    }
    const std::vector<std::uint16_t> ticks = ResolveDurations(options.durations, sources, own);
    WarnOfMemory(decodedBytes, options.player, options.playerTemplate.has_value());

    std::vector<std::uint8_t> payloadBytes =
        PackPayload(frames, options.holdTicks, options.hideCredit, ticks);

    std::vector<std::filesystem::path> inputs = options.frames;
    if (options.playerTemplate) inputs.push_back(*options.playerTemplate);
    WriteWholeFile(options.out, {player, payloadBytes}, inputs);
    return 0;
}

std::vector<std::uint8_t> PackPayload(const std::vector<std::vector<std::uint8_t>>& frames,
                                      std::int32_t holdTicks, bool hideCredit,
                                      const std::vector<std::uint16_t>& ticks) {
    payload::PayloadHeader header;
    header.FrameCount = static_cast<std::int32_t>(frames.size());
    header.HoldTicks = holdTicks;
    header.HideCredit = hideCredit ? 1 : 0;
    std::vector<std::uint8_t> bytes = BuildPayload(header, frames);
    if (!ticks.empty()) {
        const std::vector<std::uint8_t> record = DurationsRecord(ticks);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

const char* VerdictName(SaverVerdict verdict) {
    switch (verdict) {
        case SaverVerdict::Plays: return "plays";
        case SaverVerdict::Corrupt: return "corrupt";
        case SaverVerdict::ShowsNothing: return "shows-nothing";
        case SaverVerdict::NotASaver: return "not-a-saver";
    }
    return nullptr;
}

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
    const bool startsWithProgram = file.size() >= 2 && file[0] == 'M' && file[1] == 'Z';
    if (file.size() >= 2 && !startsWithProgram)
        out << "note: the file does not begin with a Windows program\n";
    std::vector<std::string> problems = layout.problems;
    if (layout.header) {
        const payload::PayloadHeader& h = *layout.header;
        out << "FrameCount " << h.FrameCount << ", HoldTicks " << h.HoldTicks << ", HideCredit "
            << h.HideCredit << "\n";
        if (!payload::FrameCountAccepted(h.FrameCount))
            out << "note: FrameCount is outside 1.." << payload::kMaxFrameCount
                << ": the player reads no frames and shows nothing\n";
    }
    // The player reads durations only after every record it takes.
    const bool recordsWhole =
        layout.header && problems.empty() && payload::FrameCountAccepted(layout.header->FrameCount);
    const DurationsTail tail = recordsWhole ? ReadDurationsTail(file.subspan(layout.endOfRecords),
                                                                layout.header->FrameCount)
                                            : DurationsTail{};
    const bool timed = tail.fault == payload::DurationsFault::None;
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
        const std::uint16_t ticks = timed ? tail.ticks[i] : 1;
        showTicks += ticks;
        if (timed)
            out << ", " << ticks << (ticks == 1 ? " tick (" : " ticks (") << SecondsText(ticks)
                << ")";
        out << "\n";
        if (i == 0) first = facts;
        mixedSizes |= facts.width != first.width || facts.height != first.height;
        if (!facts.problem.empty())
            problems.push_back("record " + std::to_string(i + 1) + ": " + facts.problem);
    }
    if (recordsWhole && !layout.records.empty()) {
        const std::int32_t hold = std::max(layout.header->HoldTicks, 0);
        showTicks += layout.records.size() > 1 ? 2 * std::int64_t(hold) : hold;
        out << "show: " << showTicks << " ticks, " << SecondsText(showTicks)
            << " at the default speed, once through" << (timed ? "" : ", one tick a frame") << "\n";
    }
    if (!layout.records.empty()) out << MemoryVerdicts(decodedBytes) << "\n";
    if (mixedSizes)
        out << "note: frames of different sizes: the player draws every frame at frame 1's size ("
            << first.width << " x " << first.height << ")\n";
    if (timed && tail.tailBytes > tail.recordBytes)
        out << "note: " << tail.tailBytes - tail.recordBytes
            << " bytes after the frame durations, never read by the player\n";
    for (const auto& problem : problems) out << "problem: " << problem << "\n";
    const bool tailIgnored = !timed && tail.fault != payload::DurationsFault::Absent;
    if (tailIgnored)
        out << "problem: the " << tail.tailBytes << " bytes after the last record are "
            << DurationsFaultText(tail.fault)
            << ": the player ignores them and shows each frame for one tick\n";

    // Windows cannot start a file without a program, whatever follows; a player with no
    // frames after it, or with a FrameCount it skips, starts and shows nothing.
    if (!startsWithProgram)
        return {SaverVerdict::NotASaver, "not a saver: it does not begin with a Windows program"};
    if (layout.fileSize <= payload::kTemplateSize)
        return {SaverVerdict::ShowsNothing,
                "shows nothing: no frames follow the player, which reports itself as corrupt"};
    if (layout.header && !payload::FrameCountAccepted(layout.header->FrameCount))
        return {SaverVerdict::ShowsNothing,
                "shows nothing: FrameCount " + std::to_string(layout.header->FrameCount) +
                    " is outside 1.." + std::to_string(payload::kMaxFrameCount) +
                    ", so the player reads no frames"};
    if (!problems.empty())
        return {SaverVerdict::Corrupt, "the player would report this file as corrupt"};
    if (tailIgnored) {
        out << "plays, each frame for one tick\n";
        return {SaverVerdict::Plays, "plays, each frame for one tick"};
    }
    out << "no problems\n";
    return {SaverVerdict::Plays, "no problems"};
}

int Extract(const std::filesystem::path& saver, const std::filesystem::path& folder) {
    SaverLayout layout;
    std::vector<std::uint8_t> file = ReadSaver(saver, layout);
    if (!layout.problems.empty()) throw ToolError(Shown(saver) + ": " + layout.problems.front());
    if (layout.records.empty())
        throw ToolError(Shown(saver) + ": holds no frames the player reads");

    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw ToolError(Shown(folder) + ": cannot create the folder: " + error.message());
    for (std::size_t i = 1; i <= layout.records.size(); ++i) {
        if (std::filesystem::exists(folder / FrameName(i), error))
            throw ToolError(Shown(folder / FrameName(i)) +
                            ": already exists; extract into an empty folder");
    }
    const DurationsTail tail =
        ReadDurationsTail(std::span<const std::uint8_t>(file).subspan(layout.endOfRecords),
                          layout.header->FrameCount);
    const bool timed = tail.fault == payload::DurationsFault::None;
    if (timed && std::filesystem::exists(folder / kDurationsFileName, error))
        throw ToolError(Shown(folder / kDurationsFileName) +
                        ": already exists; extract into an empty folder");
    std::vector<std::filesystem::path> written;
    try {
        Progress progress("writing", layout.records.size());
        std::string durations =
            "# seconds at the default speed; scrpack pack --durations reads this\n";
        for (std::size_t i = 1; i <= layout.records.size(); ++i) {
            std::filesystem::path name = folder / FrameName(i);
            WriteWholeFile(name, {Bytes(file, layout.records[i - 1])}, {saver});
            written.push_back(name);
            if (timed) durations += FrameName(i) + " " + DurationSeconds(tail.ticks[i - 1]) + "\n";
            progress.Step(i);
        }
        if (timed) {
            const auto text = std::span(reinterpret_cast<const std::uint8_t*>(durations.data()),
                                        durations.size());
            WriteWholeFile(folder / kDurationsFileName, {text}, {saver});
            written.push_back(folder / kDurationsFileName);
        }
    } catch (const ToolError&) {
        for (const auto& name : written) std::filesystem::remove(name, error);
        throw;
    }
    return 0;
}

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
