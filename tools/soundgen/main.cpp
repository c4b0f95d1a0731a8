// soundgen: makes every sound effect of the catalogue from a few oscillators, noise and envelopes,
// so the game carries no recorded sound. The output is the same on every run (fixed noise seed).
//
//   soundgen assets/Resources

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/frame/sound/AudioManagerIndices.h"

namespace {

constexpr int kRate = 22050;  // Samples per second
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

// A small deterministic noise source.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed) {}
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }

 private:
  uint32_t state_;
};

Samples Silence(double seconds) { return Samples(static_cast<size_t>(seconds * kRate), 0.0f); }

double Time(size_t i) { return static_cast<double>(i) / kRate; }

// Attack in seconds, then an exponential decay with the given time constant.
double Envelope(double t, double attack, double decay) {
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// A sine whose frequency glides from f0 to f1 over the clip (exponential glide).
void AddGlide(Samples& s, double f0, double f1, double amp, double attack, double decay, double start = 0) {
  double phase = 0;
  const double length = Time(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    double t = Time(i) - start;
    if (t < 0) continue;
    double f = f0 * std::pow(f1 / f0, std::min(1.0, t / std::max(1e-6, length - start)));
    phase += 2 * kPi * f / kRate;
    s[i] += static_cast<float>(amp * Envelope(t, attack, decay) * std::sin(phase));
  }
}

void AddTone(Samples& s, double f, double amp, double attack, double decay, double start = 0) {
  AddGlide(s, f, f, amp, attack, decay, start);
}

// A bell: inharmonic partials, the higher ones dying sooner.
void AddBell(Samples& s, double f, double amp, double decay, double start = 0) {
  const double partials[][2] = {{1.0, 1.0}, {2.76, 0.5}, {5.40, 0.25}, {8.93, 0.12}};
  for (const auto& p : partials) AddTone(s, f * p[0], amp * p[1], 0.002, decay / p[0], start);
}

// Noise through a one-pole low-pass (cutoff in Hz), optionally high-passed by subtracting it.
void AddNoise(Samples& s, uint32_t seed, double cutoff, bool highPass, double amp,
              const std::function<double(double)>& envelope) {
  Noise noise(seed);
  const double k = 1.0 - std::exp(-2 * kPi * cutoff / kRate);
  double low = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double x = noise.Next();
    low += k * (x - low);
    double y = highPass ? x - low : low;
    s[i] += static_cast<float>(amp * envelope(Time(i)) * y);
  }
}

void Normalize(Samples& s, float peak) {
  float top = 0;
  for (float v : s) top = std::max(top, std::fabs(v));
  if (top <= 0) return;
  for (float& v : s) v *= peak / top;
  // Short fades against clicks at both ends.
  const size_t fade = std::min<size_t>(s.size() / 2, 64);
  for (size_t i = 0; i < fade; ++i) {
    float g = static_cast<float>(i) / static_cast<float>(fade);
    s[i] *= g;
    s[s.size() - 1 - i] *= g;
  }
}

Samples Make(int effect) {
  using I = game::AudioManagerIndices;
  Samples s;
  switch (effect) {
    case I::AUDIO_SOURCE_GUI_AFFIRMATIVE:
      s = Silence(0.08);
      AddTone(s, 1800, 1.0, 0.001, 0.012);
      AddTone(s, 900, 0.5, 0.001, 0.02);
      break;
    case I::AUDIO_SOURCE_GUI_SELECT:
      s = Silence(0.18);
      AddTone(s, 660, 0.8, 0.003, 0.05);
      AddTone(s, 990, 0.8, 0.003, 0.06, 0.06);
      break;
    case I::AUDIO_SOURCE_GUI_TAP:
      s = Silence(0.05);
      AddTone(s, 2400, 1.0, 0.001, 0.008);
      break;
    case I::AUDIO_SOURCE_BOOM:
      s = Silence(0.9);
      AddGlide(s, 110, 35, 1.0, 0.004, 0.25);
      AddNoise(s, 3, 400, false, 1.2, [](double t) { return Envelope(t, 0.002, 0.08); });
      break;
    case I::AUDIO_SOURCE_BELL_LOW:
      s = Silence(0.9);
      AddBell(s, 523.25, 1.0, 0.35);
      break;
    case I::AUDIO_SOURCE_BELL_MED:
      s = Silence(0.8);
      AddBell(s, 783.99, 1.0, 0.3);
      break;
    case I::AUDIO_SOURCE_BELL_HI:
      s = Silence(0.7);
      AddBell(s, 1046.5, 1.0, 0.25);
      break;
    case I::AUDIO_SOURCE_CLIPPINGPOINT:
      s = Silence(0.35);
      AddGlide(s, 140, 60, 1.0, 0.003, 0.09);
      AddTone(s, 280, 0.3, 0.002, 0.03);
      break;
    case I::AUDIO_SOURCE_WATER_SPLASH:
      s = Silence(0.9);
      AddNoise(s, 8, 2500, false, 1.0, [](double t) { return Envelope(t, 0.02, 0.22); });
      AddNoise(s, 9, 1200, true, 0.4, [](double t) { return Envelope(t, 0.05, 0.3); });
      break;
    case I::AUDIO_SOURCE_XP_METER:
      s = Silence(0.06);
      AddTone(s, 1320, 1.0, 0.001, 0.015);
      break;
    case I::AUDIO_SOURCE_MISSION_COMPLETE:
      s = Silence(1.2);
      AddTone(s, 523.25, 0.7, 0.005, 0.25, 0.00);
      AddTone(s, 659.25, 0.7, 0.005, 0.25, 0.12);
      AddTone(s, 783.99, 0.7, 0.005, 0.25, 0.24);
      AddTone(s, 1046.5, 0.9, 0.005, 0.45, 0.36);
      break;
    case I::AUDIO_SOURCE_MISSION_SWAG_FOUND:
      s = Silence(0.9);
      AddBell(s, 1318.5, 1.0, 0.3);
      AddBell(s, 1760.0, 0.6, 0.3, 0.08);
      break;
    case I::AUDIO_SOURCE_COUNTDOWN_LOW:
      s = Silence(0.25);
      AddTone(s, 440, 1.0, 0.003, 0.12);
      AddTone(s, 1320, 0.25, 0.003, 0.06);
      break;
    case I::AUDIO_SOURCE_COUNTDOWN_HIGH:
      s = Silence(0.5);
      AddTone(s, 880, 1.0, 0.003, 0.25);
      AddTone(s, 2640, 0.25, 0.003, 0.1);
      break;
    case I::AUDIO_SOURCE_GAME_OVER_BOOM:
      s = Silence(1.6);
      AddGlide(s, 160, 30, 1.0, 0.01, 0.6);
      AddNoise(s, 14, 300, false, 0.8, [](double t) { return Envelope(t, 0.005, 0.2); });
      break;
    case I::AUDIO_SOURCE_TUTORIAL_OVER_STINGER:
      s = Silence(1.4);
      for (double f : {392.0, 493.88, 587.33, 783.99}) AddTone(s, f, 0.5, 0.01, 0.5);
      AddTone(s, 196.0, 0.6, 0.01, 0.7);
      break;
    case I::AUDIO_SOURCE_TUTORIAL_STONE_GRIND: {
      s = Silence(1.8);
      AddNoise(s, 16, 180, false, 1.0, [](double t) {
        double wobble = 0.6 + 0.4 * std::sin(2 * kPi * 7.0 * t) * std::sin(2 * kPi * 1.3 * t);
        return std::min(1.0, t / 0.2) * std::min(1.0, (1.8 - t) / 0.3) * wobble;
      });
      AddNoise(s, 17, 900, false, 0.3, [](double t) { return std::min(1.0, t / 0.2) * std::min(1.0, (1.8 - t) / 0.3); });
      break;
    }
    case I::AUDIO_SOURCE_WORLD_UNLOCKED:
      s = Silence(1.8);
      for (int k = 0; k < 6; ++k) {
        AddTone(s, 392.0 * std::pow(2.0, k / 3.0), 0.5, 0.005, 0.3, 0.09 * k);
      }
      for (double f : {523.25, 659.25, 783.99, 1046.5}) AddTone(s, f, 0.35, 0.02, 0.6, 0.6);
      break;
    case I::AUDIO_SOURCE_PAINT_CAR_1:
    case I::AUDIO_SOURCE_PAINT_CAR_2: {
      const double length = effect == I::AUDIO_SOURCE_PAINT_CAR_1 ? 0.7 : 1.0;
      s = Silence(length);
      AddNoise(s, static_cast<uint32_t>(effect), 3000, true, 1.0, [length](double t) {
        return std::min(1.0, t / 0.04) * std::min(1.0, (length - t) / 0.08);
      });
      break;
    }
    case I::AUDIO_SOURCE_DRIFTING_POINTS:
      s = Silence(0.1);
      AddTone(s, 1046.5, 0.8, 0.002, 0.03);
      AddTone(s, 1568.0, 0.4, 0.002, 0.02);
      break;
    case I::AUDIO_SOURCE_MULTIPLIER_UP:
      s = Silence(0.4);
      AddGlide(s, 500, 1500, 1.0, 0.01, 0.15);
      AddTone(s, 1500, 0.4, 0.005, 0.12, 0.2);
      break;
    case I::AUDIO_SOURCE_MULTIPLIER_EXPIRED:
      s = Silence(0.6);
      AddGlide(s, 600, 150, 1.0, 0.01, 0.25);
      break;
    case I::AUDIO_SOURCE_CAR_SELECTION_1:
    case I::AUDIO_SOURCE_CAR_SELECTION_2: {
      const double pitch = effect == I::AUDIO_SOURCE_CAR_SELECTION_1 ? 1.0 : 1.25;
      s = Silence(0.6);
      AddNoise(s, static_cast<uint32_t>(effect), 1500 * pitch, false, 0.7, [](double t) {
        return t < 0.2 ? t / 0.2 : Envelope(t - 0.2, 0.001, 0.05);
      });
      AddGlide(s, 90 * pitch, 50 * pitch, 1.0, 0.002, 0.15, 0.2);
      break;
    }
    case I::AUDIO_SOURCE_TURBO_BLOW_OFF:
      s = Silence(0.55);
      AddNoise(s, 25, 4000, false, 1.0, [](double t) { return Envelope(t, 0.005, 0.12); });
      AddGlide(s, 2200, 900, 0.25, 0.005, 0.1);
      break;
    default:
      s = Silence(0.1);
      break;
  }
  Normalize(s, 0.8f);
  return s;
}

void Put16(std::ofstream& out, uint16_t v) { out.put(static_cast<char>(v & 0xff)).put(static_cast<char>(v >> 8)); }
void Put32(std::ofstream& out, uint32_t v) { Put16(out, v & 0xffff); Put16(out, v >> 16); }

bool WriteWav(const std::filesystem::path& file, const Samples& s) {
  std::ofstream out(file, std::ios::binary);
  if (!out) return false;
  const uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
  out.write("RIFF", 4);
  Put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);          // PCM
  Put16(out, 1);          // Mono
  Put32(out, kRate);
  Put32(out, kRate * 2);  // Bytes per second
  Put16(out, 2);          // Bytes per frame
  Put16(out, 16);         // Bits per sample
  out.write("data", 4);
  Put32(out, dataBytes);
  for (float v : s) {
    long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    Put16(out, static_cast<uint16_t>(static_cast<int16_t>(q)));
  }
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen OUTDIR\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  for (int effect = 0; effect < game::AudioManagerIndices::NUM_AUDIO_EFFECTS; ++effect) {
    std::filesystem::path file = root / (std::string(game::AudioManagerIndices::kEffects[effect].clipPath) + ".wav");
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (!WriteWav(file, Make(effect))) {
      std::fprintf(stderr, "soundgen: cannot write %s\n", file.c_str());
      return 1;
    }
    std::printf("%s\n", file.c_str());
  }
  return 0;
}
