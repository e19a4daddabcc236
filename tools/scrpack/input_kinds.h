// What a file is, told from its first bytes, so that a file the packer cannot use is named
// for what it is ("a Windows program", "a text file") and the right reader takes the others.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace scrpack {

enum class InputKind { Jpeg, Picture, AnimatedPng, Clip, Unusable };

struct InputFacts {
    InputKind kind = InputKind::Unusable;
    std::string name;  // "a PNG picture", "a video (WebM or Matroska)", "an empty file", ...
};

InputFacts IdentifyInput(std::span<const std::uint8_t> bytes);

}  // namespace scrpack
