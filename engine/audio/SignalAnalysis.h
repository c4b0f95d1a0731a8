#pragma once
// Measures of rendered sound, for checks of what the mix holds: its level and its fundamental.

#include <cstddef>
#include <vector>

namespace engine {

namespace SignalAnalysis {
inline constexpr float kSilenceDb = -120.0f;  // The level of silence

// The mono mix of interleaved frames (the mean of the channels).
std::vector<float> Mono(const std::vector<float>& interleaved, int channels);
// RMS level in dB of full scale; kSilenceDb for silence or no samples.
float LevelDb(const float* samples, size_t count);
// The fundamental frequency in Hz between `minHz` and `maxHz` (difference-function pitch
// estimate with a cumulative-mean threshold, after a low-pass at `maxHz`); 0 when the
// samples hold no clear period there (silence, noise, too few samples).
float Fundamental(const float* samples, size_t count, int sampleRate, float minHz, float maxHz);
}  // namespace SignalAnalysis

}  // namespace engine
