// The show's random numbers (where a moving frame starts and heads): xorshift32, enough for
// a start position, and the same sequence on every system for the same seed.
#pragma once

#include <cstdint>

class RandomSequence {
public:
    // Any seed works; an even one is made odd, since xorshift never leaves zero.
    void Seed(std::uint32_t seed) { state_ = seed | 1u; }

    // Uniform in [0, 1), from the top 24 bits of the next state.
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f);
    }

private:
    std::uint32_t state_ = 1;
};
