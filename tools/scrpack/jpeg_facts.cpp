#include "tools/scrpack/jpeg_facts.h"

#include "payload/payload_format.h"

namespace scrpack {

namespace {

int Read16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] << 8 | bytes[at + 1];
}

bool IsFrameHeader(int marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::string CodingOf(int marker) {
    switch (marker) {
        case 0xC0: return "baseline";
        case 0xC1: return "extended";
        case 0xC2: return "progressive";
        case 0xC3: return "lossless";
        default: return marker >= 0xC9 ? "arithmetic-coded" : "hierarchical";
    }
}

// Reads the frame header (SOFn) into `facts`; the check of what was read comes after.
void ReadFrameHeader(std::span<const std::uint8_t> segment, int marker, JpegFacts& facts) {
    facts.coding = CodingOf(marker);
    if (segment.size() < 6) {
        facts.problem = "its frame header is too short";
        return;
    }
    int precision = segment[0];
    facts.height = Read16(segment, 1);
    facts.width = Read16(segment, 3);
    facts.components = segment[5];
    if (marker > 0xC2) {
        facts.problem = "it uses " + facts.coding + " coding, which the player cannot decode";
    } else if (precision != 8) {
        facts.problem = "it has " + std::to_string(precision) + "-bit samples; only 8-bit JPEGs play";
    } else if (facts.width == 0 || facts.height == 0) {
        facts.problem = "its frame header gives no size";
    } else if (facts.width > payload::kMaxFrameSide || facts.height > payload::kMaxFrameSide) {
        facts.problem = "it claims " + std::to_string(facts.width) + " x " +
                        std::to_string(facts.height) + " pixels; the player takes at most " +
                        std::to_string(payload::kMaxFrameSide) + " on a side";
    } else if (facts.components != 1 && facts.components != 3) {
        facts.problem = "it has " + std::to_string(facts.components) +
                        " colour components; only greyscale (1) and colour (3) play";
    }
}

}  // namespace

JpegFacts InspectJpeg(std::span<const std::uint8_t> bytes) {
    JpegFacts facts;
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
        facts.problem = "it does not begin with the JPEG start marker FF D8";
        return facts;
    }
    bool frameSeen = false;
    std::size_t at = 2;
    for (;;) {
        if (at >= bytes.size() || bytes[at] != 0xFF) {
            facts.problem = "its marker structure is broken at byte " + std::to_string(at);
            return facts;
        }
        while (at < bytes.size() && bytes[at] == 0xFF) ++at;  // fill bytes
        if (at >= bytes.size()) break;
        int marker = bytes[at++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD8 || marker == 0xD9) break;
        if (at + 2 > bytes.size() || Read16(bytes, at) < 2 ||
            at + static_cast<std::size_t>(Read16(bytes, at)) > bytes.size()) {
            facts.problem = "it is cut short inside a marker segment";
            return facts;
        }
        auto segment = bytes.subspan(at + 2, static_cast<std::size_t>(Read16(bytes, at)) - 2);
        at += 2 + segment.size();
        if (IsFrameHeader(marker) && !frameSeen) {
            frameSeen = true;
            ReadFrameHeader(segment, marker, facts);
            if (!facts.problem.empty()) return facts;
        } else if (marker == 0xDA) {
            if (!frameSeen) break;
            // The entropy-coded data follows; a complete file ends with FF D9.
            std::size_t end = bytes.size();
            while (end > at && bytes[end - 1] == 0) --end;  // some writers pad with zeros
            if (end < at + 2 || bytes[end - 2] != 0xFF || bytes[end - 1] != 0xD9)
                facts.problem = "it is cut short: no end-of-image marker after its image data";
            return facts;
        }
    }
    facts.problem = frameSeen ? "it has no image data (no start-of-scan marker)"
                              : "it has no frame header (no SOF marker)";
    return facts;
}

}  // namespace scrpack
