// Fuzz target for scrpack's saver listing, which the page runs on any file a person opens:
// scrpack::ReadLayout and scrpack::DescribeSaver. Each input is read twice: as a whole file
// (a saver, the player-sized prefix included, or any other file) and as a payload behind a
// stand-in player of 45,056 bytes that begins with "MZ".
//
// Besides the sanitizers' own findings, every reading must place its records inside the file,
// one after another from the payload header on, and end with one of the four verdicts, the
// one the file's start and header call for; a saver said to play has every record it
// declares, each a frame the player's own check takes to its decoder.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "payload/jpeg_frame_header.h"
#include "payload/payload_format.h"
#include "tools/scrpack/commands.h"
#include "tools/scrpack/saver_layout.h"

namespace {

[[noreturn]] void Finding(const std::string& what, const char* reading) {
    std::fprintf(stderr, "saver_listing_fuzzer: %s (%s)\n", what.c_str(), reading);
    std::abort();
}

void CheckLayout(std::span<const std::uint8_t> file, const scrpack::SaverLayout& layout,
                 const char* reading) {
    if (layout.fileSize != file.size()) Finding("the layout's file size differs", reading);
    if (layout.endOfRecords > file.size()) Finding("the records end past the file", reading);
    if (!layout.header && !layout.records.empty())
        Finding("records without a payload header", reading);
    std::uint64_t next = payload::kTemplateSize + payload::kHeaderSize;
    for (std::size_t i = 0; i < layout.records.size(); ++i) {
        const scrpack::RecordPlace& record = layout.records[i];
        const std::string name = "record " + std::to_string(i + 1);
        if (record.dataOffset != next + payload::kFrameSizeFieldSize)
            Finding(name + " is not where the one before it ends", reading);
        if (record.size < 1 || record.dataOffset + record.size > file.size())
            Finding(name + " lies outside the file", reading);
        next = record.dataOffset + record.size;
    }
    if (layout.header && layout.endOfRecords != next)
        Finding("the player stops reading elsewhere than after the last record", reading);
    if (layout.header &&
        layout.records.size() > static_cast<std::size_t>(std::max(layout.header->FrameCount, 0)))
        Finding("more records than FrameCount", reading);
}

void CheckVerdict(std::span<const std::uint8_t> file, const scrpack::SaverLayout& layout,
                  const scrpack::SaverJudgement& judgement, const std::string& listing,
                  const char* reading) {
    using scrpack::SaverVerdict;
    const char* given = scrpack::VerdictName(judgement.verdict);
    if (!given) Finding("a verdict outside the four", reading);
    // Windows starts only a program; a player with no payload or a FrameCount it skips
    // shows nothing; any other file plays or is corrupt, by its records.
    const bool program = file.size() >= 2 && file[0] == 'M' && file[1] == 'Z';
    const bool noFrames =
        file.size() <= payload::kTemplateSize ||
        (layout.header && !payload::FrameCountAccepted(layout.header->FrameCount));
    const SaverVerdict verdict = judgement.verdict;
    if (!program && verdict != SaverVerdict::NotASaver)
        Finding(std::string("\"") + given + "\" for a file that does not begin with MZ", reading);
    if (program && noFrames && verdict != SaverVerdict::ShowsNothing)
        Finding(std::string("\"") + given + "\" for a player followed by no frames", reading);
    if (program && !noFrames && verdict != SaverVerdict::Plays && verdict != SaverVerdict::Corrupt)
        Finding(std::string("\"") + given + "\" for a player followed by frames", reading);
    if (judgement.text.empty()) Finding("a verdict with no text", reading);

    // A saver that plays closes its listing with "no problems", or says how it plays on past
    // what the player ignores after the frames ("plays, each frame for one tick", ...), the
    // verdict's own text.
    const std::string_view last = [&] {
        std::string_view text(listing);
        if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
        const std::size_t start = text.rfind('\n');
        return start == std::string_view::npos ? text : text.substr(start + 1);
    }();
    const bool listedPlaying = last == "no problems" || last.starts_with("plays, ");
    if (listedPlaying && last != judgement.text)
        Finding("a closing line that is not the verdict's text", reading);
    if (listedPlaying != (verdict == SaverVerdict::Plays))
        Finding(std::string("\"") + given + "\" with a listing that ends otherwise", reading);
    if (verdict != SaverVerdict::Plays) return;
    // A saver said to play has every record it declares, each taken to the decoder by the
    // player's own check.
    if (layout.records.size() != static_cast<std::size_t>(layout.header->FrameCount))
        Finding("\"plays\" with records missing", reading);
    for (const scrpack::RecordPlace& record : layout.records) {
        const auto header = payload::FindFrameHeader(file.data() + record.dataOffset, record.size);
        if (!payload::FramePlayable(header))
            Finding("\"plays\" with a frame the player's check refuses", reading);
    }
}

void Read(std::span<const std::uint8_t> file, const char* reading) {
    const scrpack::SaverLayout layout = scrpack::ReadLayout(file);
    CheckLayout(file, layout, reading);
    std::ostringstream listing;
    const scrpack::SaverJudgement judgement = scrpack::DescribeSaver("fuzzed.scr", file, listing);
    CheckVerdict(file, layout, judgement, listing.str(), reading);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Read(std::span(data, size), "as a whole file");
    std::vector<std::uint8_t> saver(payload::kTemplateSize, 0);
    saver[0] = 'M';
    saver[1] = 'Z';
    saver.insert(saver.end(), data, data + size);
    Read(saver, "as a payload");
    return 0;
}
