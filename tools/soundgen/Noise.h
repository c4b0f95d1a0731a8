#pragma once
// The sound generator's noise: a small seeded linear congruential source, so every run writes the
// same bytes.

#include <cstdint>

namespace soundgen {

class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed) {}
  // The next value, in -1..1.
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }

 private:
  uint32_t state_;
};

}  // namespace soundgen
