/*
 * Checks a JPEG's structure without decoding it. InspectJpeg finds the frame header and lets
 * ReadFrameHeader record its facts and the first problem. It then walks the marker segments after
 * the header to the start of scan and checks that the file ends with FF D9. Each step stops at the
 * first problem, so `problem` holds one reason only; width, height and components stay zero when
 * no frame header was found.
 */
#include "tools/scrpack/jpeg_facts.h"

#include "payload/jpeg_frame_header.h"

namespace scrpack {

namespace {

std::string CodingOf(int marker) {
    switch (marker) {
        case 0xC0: return "baseline";
        case 0xC1: return "extended";
        case 0xC2: return "progressive";
        case 0xC3: return "lossless";
        // Markers from 0xC9 up are called arithmetic-coded; any other marker not listed is called
        // hierarchical.
        default: return marker >= 0xC9 ? "arithmetic-coded" : "hierarchical";
    }
}

// The frame header's facts, and the first of them that the player's decoder cannot take.
void ReadFrameHeader(const payload::JpegFrameHeader& header, JpegFacts& facts) {
    facts.coding = CodingOf(header.marker);
    facts.height = header.height;
    facts.width = header.width;
    facts.components = header.components;
    // Only the three lowest markers pass. The checks run in this order, so a lossless frame with
    // 16-bit samples is reported for its coding, not its precision.
    if (header.marker > 0xC2) {
        facts.problem = "it uses " + facts.coding + " coding, which the player cannot decode";
    } else if (header.precision != 8) {
        facts.problem =
            "it has " + std::to_string(header.precision) + "-bit samples; only 8-bit JPEGs play";
    } else if (facts.width == 0 || facts.height == 0) {
        facts.problem = "its frame header gives no size";
    } else if (!payload::FramePlayable(header)) {
        facts.problem = "it claims " + std::to_string(facts.width) + " x " +
                        std::to_string(facts.height) + " pixels; the player takes at most " +
                        std::to_string(payload::kMaxFrameSide) + " on a side";
    } else if (facts.components != 1 && facts.components != 3) {
        facts.problem = "it has " + std::to_string(facts.components) +
                        " colour components; only greyscale (1) and colour (3) play";
    }
}

// The walk halts at start of scan, end of image or another start marker; only start of scan counts
// as success below.
bool EndsImageSearch(std::uint8_t marker) {
    return marker == 0xDA || marker == 0xD9 || marker == 0xD8;
}

}  // namespace

JpegFacts InspectJpeg(std::span<const std::uint8_t> bytes) {
    JpegFacts facts;
    const payload::JpegFrameHeader header = payload::FindFrameHeader(bytes.data(), bytes.size());
    switch (header.search) {
        case payload::FrameHeaderSearch::NotJpeg:
            facts.problem = "it does not begin with the JPEG start marker FF D8";
            return facts;
        case payload::FrameHeaderSearch::CutShort:
            facts.problem = "it is cut short before the end of its frame header";
            return facts;
        case payload::FrameHeaderSearch::NoFrameHeader:
            facts.problem = "it has no frame header (no SOF marker) before its image data";
            return facts;
        case payload::FrameHeaderSearch::Found: break;
    }
    ReadFrameHeader(header, facts);
    // The size and components stay filled in even when a problem was set.
    if (!facts.problem.empty()) return facts;

    const payload::MarkerStop scan =
        payload::WalkMarkers(bytes.data(), bytes.size(), header.next, EndsImageSearch);
    if (scan.walk == payload::MarkerWalk::CutShort) {
        facts.problem = "it is cut short inside a marker segment";
    } else if (scan.marker != 0xDA) {
        facts.problem = "it has no image data (no start-of-scan marker)";
    } else {
        // The entropy-coded data follows; a complete file ends with FF D9.
        std::size_t end = bytes.size();
        while (end > scan.at && bytes[end - 1] == 0) --end;  // some writers pad with zeros
        if (end < scan.at + 2 || bytes[end - 2] != 0xFF || bytes[end - 1] != 0xD9)
            facts.problem = "it is cut short: no end-of-image marker after its image data";
    }
    return facts;
}

}  // namespace scrpack
