// Frames made from what people have: JPEGs the player shows pass as they are; other pictures,
// photos turned on their side, animations and clips are decoded (libvips, FFmpeg's libraries)
// and encoded as baseline JPEG frames. A scrpack built without those libraries takes JPEGs only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace scrpack {

struct Box {
    int width = 0;
    int height = 0;
};

struct MakeOptions {
    int quality = 90;
    bool keepOrientation = false;  // leave a photo as stored instead of turning it upright
    bool oneTickEach = false;      // an animation's frames without their own delays
    std::optional<Box> fit;        // frames larger than this scaled down to fit it
    std::optional<Box> oneSize;    // every frame made exactly this size
    bool fill = false;             // with oneSize: cut to fill instead of whole on black
    double clipStart = 0;          // seconds
    std::optional<double> clipEnd;
    double rate = 15;  // a clip's frames a second
};

struct MadeFrame {
    std::vector<std::uint8_t> jpeg;
    std::uint16_t ticks = 0;  // the frame's own duration (an animation's delay); 0: none
};

// "WxH" of `option`, each side 1..16384.
Box ParseBox(const std::string& text, const std::string& option);
bool ConvertersAvailable();

// Called with (done, total) while a clip's frames are made.
using FrameProgress = std::function<void(std::size_t, std::size_t)>;

// The frames one input file gives; throws ToolError naming the file and what it is when it
// gives none.
std::vector<MadeFrame> MakeFrames(const std::filesystem::path& path,
                                  const std::vector<std::uint8_t>& bytes,
                                  const MakeOptions& options, const FrameProgress& progress = {});

// An animation frame's delay in milliseconds as ticks at the default speed (at least 1, half
// way to the even count), with browsers' rule that a delay of 10 ms or less is 100 ms.
std::uint16_t TicksFromDelay(double milliseconds);

// The converters, defined where the libraries are (converters_vips.cpp, converters_wic.cpp,
// clip_frames.cpp).
std::vector<MadeFrame> PictureFrames(const std::vector<std::uint8_t>& bytes,
                                     const std::string& shownName, const MakeOptions& options);
std::vector<MadeFrame> ClipFrames(const std::filesystem::path& path, const std::string& shownName,
                                  bool animation, const MakeOptions& options,
                                  const FrameProgress& progress);
// RGB pixels (3 bytes each, rows without padding) shaped as the options ask and encoded.
std::vector<std::uint8_t> EncodeRgb(const std::uint8_t* rgb, int width, int height,
                                    const std::string& shownName, const MakeOptions& options);

}  // namespace scrpack
