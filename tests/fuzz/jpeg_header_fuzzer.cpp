// Fuzz target for the frame-header check against a real decoder: every input is read by
// payload::FindFrameHeader (what the player's loader asks of a frame before its decoder sees
// it), by scrpack's InspectJpeg (what the packer and the page say of a frame) and by
// libjpeg-turbo's header reader, which reads every marker up to the image data as decoders do.
//
// The check reads only as far as the first frame header, so a frame it passes may still be
// one the decoder refuses for what follows (tables, sampling, a second frame header, a
// coding it lacks); the player then reports the file as corrupt, which is safe. What must
// never happen is the check and the decoder seeing different frames, as the loader counts
// the decoder's memory by the check's size:
// - where both read a frame header, they read the same width and height;
// - where the decoder reads a frame, the check refuses it only for a side over 16384;
// - where the decoder reads a frame that InspectJpeg refuses, the reason is one the packer
//   gives for frames the player cannot decode (a coding, precision, component count or side
//   it refuses), or the end-of-image marker missing after the data, which the decoder's
//   header reader does not look for.
#include <turbojpeg.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "payload/jpeg_frame_header.h"
#include "tools/scrpack/jpeg_facts.h"

namespace {

[[noreturn]] void Finding(const std::string& what) {
    std::fprintf(stderr, "jpeg_header_fuzzer: %s\n", what.c_str());
    std::abort();
}

const char* SearchName(payload::FrameHeaderSearch search) {
    switch (search) {
        case payload::FrameHeaderSearch::Found: return "found";
        case payload::FrameHeaderSearch::NotJpeg: return "not a JPEG";
        case payload::FrameHeaderSearch::NoFrameHeader: return "no frame header";
        case payload::FrameHeaderSearch::CutShort: return "cut short";
    }
    return "?";
}

std::string Size(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// The frame libjpeg-turbo reads: its header reader went through every marker to the image
// data (the start of scan). A file it gives up on, or one holding only tables, reads none.
struct DecoderFrame {
    bool read = false;
    int width = 0;
    int height = 0;
    std::string error;
};

DecoderFrame ReadWithDecoder(const std::uint8_t* data, std::size_t size) {
    DecoderFrame frame;
    // A fresh reader for each input: a reader keeps the tables of a tables-only input for
    // the next one.
    tjhandle reader = tjInitDecompress();
    if (!reader) Finding("libjpeg-turbo cannot make a reader");
    int width = -1, height = -1, subsampling = 0, colourSpace = 0;
    const int status =
        tjDecompressHeader3(reader, data, size, &width, &height, &subsampling, &colourSpace);
    // The sizes are written once the reader reached the image data, even when TurboJPEG then
    // declines a subsampling or colour space of its own; a warning (stray bytes) is no refusal.
    frame.read = width != -1;
    frame.width = width;
    frame.height = height;
    if (status != 0) frame.error = tjGetErrorStr2(reader);
    tjDestroy(reader);
    return frame;
}

// libjpeg-turbo is built without coverage feedback, so what it concluded is handed to
// libFuzzer as coverage of its own: an input that draws a new message from the decoder, or
// a new pairing of its verdict with the check's, is kept and mutated further. The message's
// digits are left out (counts of stray bytes would make every input new).
__attribute__((used, section("__libfuzzer_extra_counters"))) std::uint8_t decoderOutcomes[4096];

void CountOutcome(const DecoderFrame& decoder, const payload::JpegFrameHeader& header) {
    std::uint32_t hash = 2166136261u;
    for (const char c : decoder.error)
        if (c < '0' || c > '9') hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    const std::uint32_t verdicts = (decoder.read ? 1u : 0u) |
                                   static_cast<std::uint32_t>(header.search) << 1 |
                                   (payload::FramePlayable(header) ? 8u : 0u);
    decoderOutcomes[(hash % 256) * 16 + verdicts] = 1;
}

// The packer's reasons for a frame the player cannot decode, judged from the frame header
// alone, and the end-of-image marker the packer wants after the data (zero padding allowed).
bool PackerMayRefuse(const payload::JpegFrameHeader& header, const std::uint8_t* data,
                     std::size_t size) {
    const bool undecodable = header.marker > 0xC2 || header.precision != 8 ||
                             header.width > payload::kMaxFrameSide ||
                             header.height > payload::kMaxFrameSide ||
                             (header.components != 1 && header.components != 3);
    std::size_t end = size;
    while (end > 0 && data[end - 1] == 0) --end;
    const bool endsWithEoi = end >= 2 && data[end - 2] == 0xFF && data[end - 1] == 0xD9;
    return undecodable || !endsWithEoi;
}

// How often each side read a frame, printed at the end of a run: a run in which the decoder
// never reads one tests nothing.
struct Tally {
    unsigned long long inputs = 0, decoderReads = 0, checkPassesDecoderRefuses = 0,
                       overSideLimit = 0;
    ~Tally() {
        std::fprintf(stderr,
                     "jpeg_header_fuzzer: %llu inputs: the decoder read a frame in %llu (%llu "
                     "of them over the side limit); the check passed %llu that it refused\n",
                     inputs, decoderReads, overSideLimit, checkPassesDecoderRefuses);
    }
} tally;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const payload::JpegFrameHeader header = payload::FindFrameHeader(data, size);
    const bool playable = payload::FramePlayable(header);
    const DecoderFrame decoder = ReadWithDecoder(data, size);
    CountOutcome(decoder, header);
    ++tally.inputs;
    if (!decoder.read) {
        if (playable) ++tally.checkPassesDecoderRefuses;
        return 0;
    }
    ++tally.decoderReads;
    if (!playable) ++tally.overSideLimit;

    const std::string decoderSays = "the decoder reads " + Size(decoder.width, decoder.height);
    if (header.search != payload::FrameHeaderSearch::Found)
        Finding("the check finds no frame header (" + std::string(SearchName(header.search)) +
                ") where " + decoderSays);
    if (header.width != decoder.width || header.height != decoder.height)
        Finding("the check reads " + Size(header.width, header.height) + " where " + decoderSays);
    if (!playable && header.width <= payload::kMaxFrameSide &&
        header.height <= payload::kMaxFrameSide)
        Finding("the check refuses a frame within the side limit that " + decoderSays);

    const scrpack::JpegFacts facts = scrpack::InspectJpeg(std::span(data, size));
    if (!facts.problem.empty() && !PackerMayRefuse(header, data, size))
        Finding("the packer refuses a frame the decoder reads (" +
                Size(decoder.width, decoder.height) + "): " + facts.problem);
    return 0;
}
