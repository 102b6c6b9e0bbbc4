// Seeded random source: the same seed gives the same sequence on every run of one build.
#pragma once
#include <cstdint>

namespace pf {

class Random {
  public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed) { state_ = seed ? seed : 0x9E3779B97F4A7C15ull; }
    uint64_t Next() {
        // xorshift64*: small, fast and identical everywhere.
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive for an empty range.
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        uint64_t span = static_cast<uint64_t>(maxExclusive - minInclusive);
        return minInclusive + static_cast<int>(Next() % span);
    }
    float Value() { return static_cast<float>((Next() >> 40) * (1.0 / 16777216.0)); }

  private:
    uint64_t state_;
};

}  // namespace pf
