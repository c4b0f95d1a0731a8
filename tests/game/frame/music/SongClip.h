#pragma once
// A short tone named like a song ("Artist!Title"), for the music player's playlist in tests: a
// few seconds of it, so that one song ends and the next starts within a test.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace testsupport {

inline std::shared_ptr<engine::AudioClip> SongClip(const std::string& name, float seconds) {
  const int rate = 8000;
  std::vector<int16_t> samples(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<int16_t>(8000.0 * std::sin(0.3 * static_cast<double>(i)));
  }
  return std::make_shared<engine::AudioClip>(name, 1, rate, std::move(samples));
}

}  // namespace testsupport
