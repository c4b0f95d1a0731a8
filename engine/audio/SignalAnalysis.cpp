#include "engine/audio/SignalAnalysis.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::vector<float> SignalAnalysis::Mono(const std::vector<float>& interleaved, int channels) {
  channels = std::max(channels, 1);
  std::vector<float> out(interleaved.size() / static_cast<size_t>(channels));
  for (size_t i = 0; i < out.size(); ++i) {
    float sum = 0.0f;
    for (int c = 0; c < channels; ++c) sum += interleaved[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
    out[i] = sum / static_cast<float>(channels);
  }
  return out;
}

float SignalAnalysis::LevelDb(const float* samples, size_t count) {
  if (count == 0) return kSilenceDb;
  double sum = 0.0;
  for (size_t i = 0; i < count; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  double rms = std::sqrt(sum / static_cast<double>(count));
  if (!(rms > 1e-6)) return kSilenceDb;
  return std::max(kSilenceDb, static_cast<float>(20.0 * std::log10(rms)));
}

float SignalAnalysis::Fundamental(const float* samples, size_t count, int sampleRate, float minHz, float maxHz) {
  if (count == 0 || sampleRate <= 0 || !(minHz > 0.0f) || !(maxHz > minHz)) return 0.0f;
  // Low-pass twice (one pole each) at the top of the range, then keep every `step`-th sample:
  // the period search needs no more than that.
  const double cutoff = maxHz;
  const int step = std::max(1, static_cast<int>(sampleRate / (8.0 * cutoff)));
  const double k = 1.0 - std::exp(-2.0 * M_PI * cutoff / sampleRate);
  std::vector<float> x;
  x.reserve(count / static_cast<size_t>(step) + 1);
  double a = 0.0, b = 0.0;
  for (size_t i = 0; i < count; ++i) {
    a += k * (samples[i] - a);
    b += k * (a - b);
    if (i % static_cast<size_t>(step) == 0) x.push_back(static_cast<float>(b));
  }
  const double rate = static_cast<double>(sampleRate) / step;
  const auto minLag = static_cast<size_t>(std::floor(rate / maxHz));
  const auto maxLag = static_cast<size_t>(std::ceil(rate / minHz));
  if (minLag < 2 || x.size() < 2 * maxLag + 2) return 0.0f;
  const size_t window = x.size() - maxLag - 1;
  // Difference function d(lag) and its cumulative-mean normalised form.
  std::vector<double> d(maxLag + 2, 0.0);
  for (size_t lag = 1; lag <= maxLag + 1; ++lag) {
    double sum = 0.0;
    for (size_t i = 0; i < window; ++i) {
      double diff = static_cast<double>(x[i]) - x[i + lag];
      sum += diff * diff;
    }
    d[lag] = sum;
  }
  std::vector<double> n(maxLag + 2, 1.0);
  double running = 0.0;
  for (size_t lag = 1; lag <= maxLag + 1; ++lag) {
    running += d[lag];
    n[lag] = running > 0.0 ? d[lag] * static_cast<double>(lag) / running : 1.0;
  }
  // The first dip under the threshold, followed to its bottom; else the deepest dip.
  constexpr double kThreshold = 0.2;
  size_t best = 0;
  for (size_t lag = minLag; lag <= maxLag; ++lag) {
    if (n[lag] < kThreshold) {
      while (lag + 1 <= maxLag && n[lag + 1] < n[lag]) ++lag;
      best = lag;
      break;
    }
  }
  if (best == 0) {
    best = minLag;
    for (size_t lag = minLag; lag <= maxLag; ++lag) {
      if (n[lag] < n[best]) best = lag;
    }
    // No clear period at all.
    if (n[best] > 0.5) return 0.0f;
    // A sound whose pitch moves within the span dips about as deep at a whole number of its
    // periods: the shortest such period is the fundamental.
    for (size_t divisor = 4; divisor >= 2; --divisor) {
      size_t centre = (best + divisor / 2) / divisor;
      if (centre < minLag + 1) continue;
      size_t dip = centre;
      for (size_t lag = centre - 1; lag <= centre + 1; ++lag) {
        if (n[lag] < n[dip]) dip = lag;
      }
      if (n[dip] <= n[best] + 0.3 && n[dip] < 0.6) {
        best = dip;
        break;
      }
    }
  }
  // Parabolic interpolation around the dip.
  double lag = static_cast<double>(best);
  if (best > 1 && best + 1 < n.size()) {
    double l = n[best - 1], c = n[best], r = n[best + 1];
    double den = l - 2.0 * c + r;
    if (den > 0.0) lag += 0.5 * (l - r) / den;
  }
  return static_cast<float>(rate / lag);
}

}  // namespace engine
