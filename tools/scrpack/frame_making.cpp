/*
 * Turns one input file into frames. A JPEG that InspectJpeg finds no problem with, and that the
 * options leave as it is, passes byte for byte. Other JPEGs, still pictures, animations and clips
 * go to the converters, PictureFrames or ClipFrames, and a build without converters keeps only
 * JPEGs that pass unchanged. Also parses WIDTHxHEIGHT options and turns animation delays into
 * ticks.
 */
#include "tools/scrpack/frame_making.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "payload/jpeg_frame_header.h"
#include "payload/payload_format.h"
#include "tools/scrpack/exif_orientation.h"
#include "tools/scrpack/frame_durations.h"
#include "tools/scrpack/input_kinds.h"
#include "tools/scrpack/jpeg_facts.h"
#include "tools/scrpack/tool_files.h"

namespace scrpack {

Box ParseBox(const std::string& text, const std::string& option) {
    Box box;
    char x = 0, rest = 0;
    // Exactly three fields must match. "640x480" passes, while "640x480px" reads a fourth field
    // and "640" only one, so both are refused.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &box.width, &x, &box.height, &rest) != 3 ||
        (x != 'x' && x != 'X') || box.width < 1 || box.height < 1 ||
        box.width > payload::kMaxFrameSide || box.height > payload::kMaxFrameSide)
        throw ToolError(option + " takes WIDTHxHEIGHT, each from 1 to " +
                        std::to_string(payload::kMaxFrameSide) + ", not \"" + text + "\"");
    return box;
}

std::uint16_t TicksFromDelay(double milliseconds) {
    // A delay of 10 ms or less becomes 100 ms. At 15 ticks a second that is 1.5 ticks, which goes
    // to the even 2.
    if (milliseconds <= 10) milliseconds = 100;
    const double ticks = HalfToEven(milliseconds / 1000 * TicksPerSecond());
    return static_cast<std::uint16_t>(std::clamp(ticks, 1.0, double(payload::kMaxFrameTicks)));
}

namespace {

// A JPEG the player takes is kept as it is unless the options ask for another size or (where
// this scrpack can turn pictures) its orientation tag turns it.
bool JpegNeedsReshape(std::span<const std::uint8_t> jpeg, int width, int height,
                      const MakeOptions& o) {
    // With --one-size, even a smaller JPEG is reshaped. --fit and orientation are then not
    // consulted.
    if (o.oneSize) return width != o.oneSize->width || height != o.oneSize->height;
    if (o.fit && (width > o.fit->width || height > o.fit->height)) return true;
    // The orientation tag only counts where pictures can be turned. Elsewhere a turned JPEG passes
    // as it is.
    return ConvertersAvailable() && !o.keepOrientation && JpegOrientation(jpeg) > 1;
}

}  // namespace

std::vector<MadeFrame> MakeFrames(const std::filesystem::path& path,
                                  const std::vector<std::uint8_t>& bytes,
                                  const MakeOptions& options, const FrameProgress& progress) {
    const std::string name = Shown(path);
    const InputFacts input = IdentifyInput(bytes);
    if (input.kind == InputKind::Jpeg) {
        const JpegFacts facts = InspectJpeg(bytes);
        if (facts.problem.empty() && !JpegNeedsReshape(bytes, facts.width, facts.height, options))
            return {{bytes, 0}};
        const std::string refusal = name + ": not a JPEG the player can show: " + facts.problem;
        // Without converters, a JPEG with a problem cannot be remade, so it is refused at once
        // with the inspection's reason.
        if (!ConvertersAvailable() && !facts.problem.empty()) throw ToolError(refusal);
        try {
            return PictureFrames(bytes, name, options);
        } catch (const ToolError&) {
            // A sound JPEG that only needed reshaping passes the converter's own error on.
            if (!facts.problem.empty()) throw ToolError(refusal);  // its own fault says more
            throw;
        }
    }
    if (input.kind == InputKind::Unusable)
        throw ToolError(name + ": " + (input.name.empty() ? "" : input.name + ", ") +
                        "not a picture, animation or clip this tool reads");
    if (!ConvertersAvailable())
        throw ToolError(name + ": " + input.name +
                        ": this scrpack takes JPEG frames only; make frames with the page, or "
                        "with the scrpack for Linux");
    if (input.kind == InputKind::Picture) return PictureFrames(bytes, name, options);
    // Animated PNGs and everything else that is not a still picture go to ClipFrames, with the
    // animation flag set only for animated PNGs.
    return ClipFrames(path, name, input.kind == InputKind::AnimatedPng, options, progress);
}

}  // namespace scrpack
