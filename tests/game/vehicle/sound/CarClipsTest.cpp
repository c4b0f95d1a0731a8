// Every car's clips as the clip maker wrote them: all there, loops that run on into themselves
// without a click, engine loops made of their firing frequency's harmonics.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/vehicle/sound/CarSoundSet.h"
#include "game/vehicle/sound/SoundController.h"

namespace {

// The amplitude of the whole-loop frequency `hz` (a clip of exactly one second has a bin at
// every integer frequency).
double Amplitude(const std::vector<int16_t>& s, int rate, double hz) {
  double re = 0.0, im = 0.0;
  for (size_t i = 0; i < s.size(); ++i) {
    double a = 2.0 * M_PI * hz * static_cast<double>(i) / rate;
    re += s[i] * std::cos(a);
    im += s[i] * std::sin(a);
  }
  return 2.0 * std::hypot(re, im) / static_cast<double>(s.size()) / 32768.0;
}

}  // namespace

TEST(CarClipsTest, EveryCarHasAllItsClips) {
  for (const game::CarSoundSet& car : game::CarSoundSets::kAll) {
    for (const char* clip : {"on", "off"}) {
      auto c = engine::AudioClip::Load(car.ClipPath(clip));
      ASSERT_NE(c, nullptr) << car.ClipPath(clip);
      EXPECT_TRUE(game::SoundController::IsEngineClip(c->name())) << c->name();
      EXPECT_EQ(c->channels(), 1);
    }
    for (const char* clip : game::CarSoundSets::kOtherClips) {
      auto c = engine::AudioClip::Load(car.ClipPath(clip));
      ASSERT_NE(c, nullptr) << car.ClipPath(clip);
      EXPECT_FALSE(game::SoundController::IsEngineClip(c->name())) << c->name();
      EXPECT_GT(c->length(), 0.1f) << car.ClipPath(clip);
    }
  }
}

TEST(CarClipsTest, LoopsRunOnIntoTheirStartWithoutAClick) {
  for (const game::CarSoundSet& car : game::CarSoundSets::kAll) {
    for (const char* clip : {"on", "off", "whine", "brake", "skid", "scrape"}) {
      auto c = engine::AudioClip::Load(car.ClipPath(clip));
      ASSERT_NE(c, nullptr);
      const std::vector<int16_t>& s = c->samples();
      ASSERT_GT(s.size(), 100u);
      // The step from the last sample to the first is an ordinary step of the clip: no larger
      // than 999 in 1000 of its own steps.
      std::vector<int> steps;
      for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
      const size_t rank = steps.size() * 999 / 1000;
      std::nth_element(steps.begin(), steps.begin() + static_cast<long>(rank), steps.end());
      EXPECT_LE(std::abs(s.front() - s.back()), steps[rank]) << car.ClipPath(clip);
      // And the wave bends across the seam as it does inside (no kink).
      int bend = std::abs(s.front() - 2 * s.back() + s[s.size() - 2]);
      int bigBend = 0;
      for (size_t i = 2; i < s.size(); ++i) bigBend = std::max(bigBend, std::abs(s[i] - 2 * s[i - 1] + s[i - 2]));
      EXPECT_LE(bend, bigBend) << car.ClipPath(clip);
    }
  }
}

TEST(CarClipsTest, EngineLoopsAreTheFiringFrequencysHarmonics) {
  for (const game::CarSoundSet& car : game::CarSoundSets::kAll) {
    for (const char* clip : {"on", "off"}) {
      auto c = engine::AudioClip::Load(car.ClipPath(clip));
      ASSERT_NE(c, nullptr);
      ASSERT_EQ(c->samplesPerChannel(), c->frequency()) << "one second: whole periods";
      const std::vector<int16_t>& s = c->samples();
      double fundamental = Amplitude(s, c->frequency(), car.firingHz);
      EXPECT_GT(fundamental, 0.05) << car.ClipPath(clip);
      // Nothing between the harmonics (at whole frequencies, which a one-second loop keeps
      // apart), and the fundamental leads every harmonic.
      for (double between : {0.5, 1.5, 2.5}) {
        double hz = std::round(car.firingHz * between);
        EXPECT_LT(Amplitude(s, c->frequency(), hz), 0.01 * fundamental + 1e-4) << car.ClipPath(clip) << " at " << hz;
      }
      for (int n = 2; n <= 6; ++n) {
        EXPECT_LE(Amplitude(s, c->frequency(), car.firingHz * n), fundamental) << car.ClipPath(clip) << " x" << n;
      }
    }
  }
}
