// Level and fundamental of rendered sound, and the WAV form the mix is written in.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SignalAnalysis.h"
#include "engine/audio/WavFile.h"

using engine::SignalAnalysis::Fundamental;
using engine::SignalAnalysis::LevelDb;

namespace {

// The rate Buzz samples at; the tests pass it on to Fundamental and Encode, so times, pitches and
// the WAV header agree.
constexpr int kRate = 48000;

// Harmonics of f0 with amplitudes 1/n (n up to `harmonics`), `seconds` long.
std::vector<float> Buzz(double f0, int harmonics, double seconds, double amp = 0.3) {
  // The cast drops a part sample: 0.125 s at 48000 Hz gives 6000 samples.
  std::vector<float> s(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / kRate, v = 0.0;
    // The 0.7 * n phase keeps the harmonics from all crossing zero together at t = 0.
    for (int n = 1; n <= harmonics; ++n) v += std::sin(2.0 * M_PI * f0 * n * t + 0.7 * n) / n;
    s[i] = static_cast<float>(amp * v);
  }
  return s;
}

}  // namespace

TEST(SignalAnalysisTest, FundamentalOfHarmonicSoundsAcrossTheEngineRange) {
  // The pitches lie inside the 30 to 400 Hz search range, and the tolerance grows with pitch: 0.45
  // Hz at 45 Hz, 3.8 Hz at 380 Hz.
  for (double f0 : {45.0, 60.0, 97.5, 150.0, 225.0, 380.0}) {
    std::vector<float> s = Buzz(f0, 12, 0.125);
    EXPECT_NEAR(Fundamental(s.data(), s.size(), kRate, 30.0f, 400.0f), f0, f0 * 0.01) << f0;
  }
  // A quiet high tone over the engine does not pull it away.
  std::vector<float> engine = Buzz(90.0, 10, 0.125), whine = Buzz(700.0, 1, 0.125, 0.05);
  for (size_t i = 0; i < engine.size(); ++i) engine[i] += whine[i];
  EXPECT_NEAR(Fundamental(engine.data(), engine.size(), kRate, 30.0f, 400.0f), 90.0, 0.9);
}

TEST(SignalAnalysisTest, NoFundamentalInSilenceOrTooShortASpan) {
  std::vector<float> silence(6000, 0.0f);
  EXPECT_EQ(Fundamental(silence.data(), silence.size(), kRate, 30.0f, 400.0f), 0.0f);
  std::vector<float> s = Buzz(100.0, 5, 0.02);  // Less than two of the slowest periods
  // One period at the 30 Hz lower bound is 1600 samples, so two need 3200, and 0.02 s gives only
  // 960. The bound decides, not the tone, which does fit two cycles in.
  EXPECT_EQ(Fundamental(s.data(), s.size(), kRate, 30.0f, 400.0f), 0.0f);
  EXPECT_EQ(Fundamental(s.data(), 0, kRate, 30.0f, 400.0f), 0.0f);
}

TEST(SignalAnalysisTest, LevelInDecibelsOfFullScale) {
  std::vector<float> sine = Buzz(100.0, 1, 0.5, 1.0);
  // A full-scale sine has an RMS of 0.7071, and 20 * log10(0.7071) is -3.01 dB. A tenth of the
  // amplitude takes off another 20 dB.
  EXPECT_NEAR(LevelDb(sine.data(), sine.size()), -3.01f, 0.02f);
  for (float& v : sine) v *= 0.1f;
  EXPECT_NEAR(LevelDb(sine.data(), sine.size()), -23.01f, 0.02f);
  std::vector<float> silence(100, 0.0f);
  EXPECT_EQ(LevelDb(silence.data(), silence.size()), engine::SignalAnalysis::kSilenceDb);
  EXPECT_EQ(LevelDb(nullptr, 0), engine::SignalAnalysis::kSilenceDb);
}

TEST(SignalAnalysisTest, MixWrittenAsWavReadsBack) {
  std::vector<float> stereo = {0.0f, 0.5f, -0.5f, 1.0f, 2.0f, -3.0f, NAN, 0.25f};
  std::string bytes = engine::WavFile::Encode(stereo, 2, kRate);
  // A 44-byte header and 8 samples of two bytes make 60 bytes.
  ASSERT_EQ(bytes.size(), 44u + stereo.size() * 2);
  auto clip = engine::AudioClip::FromWav("mix", bytes.data(), bytes.size());
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), kRate);
  ASSERT_EQ(clip->samplesPerChannel(), 4);
  // Clipped at full scale; a non-number is silence.
  const std::vector<int16_t> want = {0, 16384, -16384, 32767, 32767, -32767, 0, 8192};
  // One step of slack covers rounding: 0.5 * 32767 is 16383.5.
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(clip->samples()[i], want[i], 1) << i;
  std::vector<float> mono = engine::SignalAnalysis::Mono(stereo, 2);
  ASSERT_EQ(mono.size(), 4u);
  // Frame 1 holds -0.5 and 1.0, whose mean is 0.25.
  EXPECT_FLOAT_EQ(mono[1], 0.25f);
}
