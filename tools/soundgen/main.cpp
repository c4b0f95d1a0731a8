// soundgen: makes every sound effect of the catalogue and every car's sounds from a few
// oscillators, noise and envelopes, so the game carries no recorded sound. The output is the same
// on every run (fixed noise seeds).
//
// A car's looping clips (engine on and off throttle, whine, brake, skid, scrape) last exactly one
// second and hold only whole periods of their parts (integer frequencies, noise filtered round the
// loop), so their end runs on into their start without a click. The engine loops are the harmonics
// of the car's firing frequency, shaped by the engine's character.
//
// The music tracks of the playlist are written as Ogg Vorbis (Music.h).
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

#include "game/frame/music/MusicTracks.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/vehicle/sound/CarSoundSet.h"
#include "tools/GeneratorArgs.h"
#include "tools/soundgen/Music.h"
#include "tools/soundgen/Noise.h"

namespace {

constexpr int kRate = 22050;  // Samples per second
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

using soundgen::Noise;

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


// --- Car sounds ---

constexpr size_t kLoopLength = kRate;  // One second: every integer frequency fits whole periods

// A sine of integer frequency over the whole loop.
void AddLoopTone(Samples& s, int hz, double amp, double phase = 0) {
  for (size_t i = 0; i < s.size(); ++i) s[i] += static_cast<float>(amp * std::sin(2 * kPi * hz * Time(i) + phase));
}

// Noise low-passed (one pole) round the loop: the filter runs the loop twice and keeps the second
// pass, so its state at the end is its state at the start.
Samples LoopNoise(uint32_t seed, double cutoff, size_t length = kLoopLength) {
  Noise noise(seed);
  Samples raw(length);
  for (float& v : raw) v = noise.Next();
  const double k = 1.0 - std::exp(-2 * kPi * cutoff / kRate);
  Samples out(length);
  double low = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < length; ++i) {
      low += k * (raw[i] - low);
      out[i] = static_cast<float>(low);
    }
  }
  return out;
}

// Scales to a peak without the end fades: a loop's ends meet each other.
void NormalizeLoop(Samples& s, float peak) {
  float top = 0;
  for (float v : s) top = std::max(top, std::fabs(v));
  if (top <= 0) return;
  for (float& v : s) v *= peak / top;
}

// How an engine's harmonics fall off and where its resonance sits.
struct EngineCharacter {
  double rolloff;     // Harmonic n at 1 / n^rolloff
  double formantHz;   // Centre of the resonance that colours it
  double formantGain; // Its extra level
  double formantWidth;
};

EngineCharacter CharacterOf(const game::CarSoundSet& car) {
  std::string name = car.engine;
  if (name == "V8") return {1.25, 320.0, 0.9, 180.0};     // Deep and round
  if (name == "F360") return {0.7, 1400.0, 0.7, 600.0};   // Thin and screaming
  return {0.95, 700.0, 0.6, 300.0};                        // "mp4": a buzzy four
}

// An engine loop: the firing frequency's harmonics up to 5 kHz with fixed random phases, so every
// firing period is the same wave. Off throttle the highs are muffled.
Samples EngineLoop(const game::CarSoundSet& car, bool onThrottle, uint32_t seed) {
  const EngineCharacter c = CharacterOf(car);
  Samples s(kLoopLength, 0.0f);
  Noise phases(seed);
  for (int n = 1; n * car.firingHz < 5000; ++n) {
    const double f = n * car.firingHz;
    double amp = 1.0 / std::pow(n, c.rolloff);
    double d = (f - c.formantHz) / c.formantWidth;
    amp *= 1.0 + c.formantGain * std::exp(-d * d);
    if (!onThrottle) amp *= std::exp(-f / 700.0);
    // The fundamental leads: it is what the ear (and the pitch check) follows.
    if (n > 1) amp = std::min(amp, 0.8);
    AddLoopTone(s, n * car.firingHz, amp, kPi * phases.Next());
  }
  NormalizeLoop(s, onThrottle ? 0.9f : 0.7f);
  return s;
}

// The gearbox's whine: the gear mesh tone and its octave, well under the engine.
Samples WhineLoop(const game::CarSoundSet& car) {
  Samples s(kLoopLength, 0.0f);
  AddLoopTone(s, car.whineHz, 1.0);
  AddLoopTone(s, 2 * car.whineHz, 0.3, 0.5);
  AddLoopTone(s, car.whineHz + 3, 0.25, 1.0);  // A slow beat against the mesh tone
  NormalizeLoop(s, 0.25f);
  return s;
}

// Brake noise: a dry hiss with a faint squeal.
Samples BrakeLoop(uint32_t seed) {
  Samples s = LoopNoise(seed, 2500.0);
  Samples low = LoopNoise(seed + 1, 300.0);
  for (size_t i = 0; i < s.size(); ++i) s[i] -= low[i];
  AddLoopTone(s, 2400, 0.08);
  NormalizeLoop(s, 0.6f);
  return s;
}

// A tyre's squeal: a tone wobbling a little around its pitch (integer wobble rates, so the phase
// comes round at the loop's end), over rubbery noise.
Samples SkidLoop(uint32_t seed, int baseHz) {
  Samples s = LoopNoise(seed, 1800.0);
  for (float& v : s) v *= 0.4f;
  const struct { int hz; double amp; int wobbleHz; double depth; } parts[] = {
      {baseHz, 1.0, 6, 12.0}, {baseHz * 3 / 2, 0.45, 9, 15.0}, {baseHz * 2, 0.25, 5, 20.0}};
  for (const auto& p : parts) {
    for (size_t i = 0; i < s.size(); ++i) {
      double t = Time(i);
      double phase = 2 * kPi * p.hz * t + p.depth / p.wobbleHz * std::sin(2 * kPi * p.wobbleHz * t);
      s[i] += static_cast<float>(p.amp * std::sin(phase));
    }
  }
  NormalizeLoop(s, 0.7f);
  return s;
}

// Metal grinding along a surface: coarse noise in bursts.
Samples ScrapeLoop(uint32_t seed) {
  Samples s = LoopNoise(seed, 3500.0);
  Samples low = LoopNoise(seed + 1, 400.0);
  for (size_t i = 0; i < s.size(); ++i) {
    double grind = 0.6 + 0.4 * std::sin(2 * kPi * 11 * Time(i)) * std::sin(2 * kPi * 3 * Time(i));
    s[i] = static_cast<float>((s[i] - 0.5 * low[i]) * grind);
  }
  AddLoopTone(s, 1870, 0.05);
  AddLoopTone(s, 3130, 0.04);
  NormalizeLoop(s, 0.7f);
  return s;
}

Samples Crash(uint32_t seed, bool hard) {
  const double length = hard ? 1.0 : 0.5;
  Samples s = Silence(length);
  AddGlide(s, hard ? 90 : 140, hard ? 35 : 70, 1.0, 0.002, hard ? 0.2 : 0.08);
  AddNoise(s, seed, hard ? 3000 : 1800, false, hard ? 1.3 : 0.9,
           [hard](double t) { return Envelope(t, 0.001, hard ? 0.18 : 0.07); });
  if (hard) {
    // Glass and panels settling after the hit.
    AddNoise(s, seed + 1, 3000, true, 0.35, [](double t) { return t < 0.08 ? 0.0 : Envelope(t - 0.08, 0.01, 0.25); });
  }
  Normalize(s, 0.85f);
  return s;
}

// A gear change: a short mechanical clunk, more knock than tone.
Samples Shift(uint32_t seed) {
  Samples s = Silence(0.14);
  AddNoise(s, seed, 1200, false, 1.0, [](double t) { return Envelope(t, 0.0005, 0.02); });
  AddNoise(s, seed + 1, 4000, true, 0.3, [](double t) { return Envelope(t, 0.0005, 0.006); });
  AddGlide(s, 160, 90, 0.2, 0.001, 0.02);
  Normalize(s, 0.7f);
  return s;
}

struct NamedClip {
  std::string path;  // Resource path
  Samples samples;
};

std::vector<NamedClip> CarClips(const game::CarSoundSet& car, uint32_t seed) {
  std::vector<NamedClip> out;
  out.push_back({car.ClipPath("on"), EngineLoop(car, true, seed)});
  out.push_back({car.ClipPath("off"), EngineLoop(car, false, seed)});
  out.push_back({car.ClipPath("whine"), WhineLoop(car)});
  out.push_back({car.ClipPath("brake"), BrakeLoop(seed + 10)});
  out.push_back({car.ClipPath("skid"), SkidLoop(seed + 20, 820 + static_cast<int>(seed % 7) * 15)});
  out.push_back({car.ClipPath("crash_high"), Crash(seed + 30, true)});
  out.push_back({car.ClipPath("crash_low"), Crash(seed + 40, false)});
  out.push_back({car.ClipPath("scrape"), ScrapeLoop(seed + 50)});
  out.push_back({car.ClipPath("shift"), Shift(seed + 60)});
  return out;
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
  if (int code = tools::CheckGeneratorArgs(argc, argv, 1, 1, "soundgen OUTDIR"); code >= 0) return code;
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
  uint32_t seed = 100;
  for (const game::CarSoundSet& car : game::CarSoundSets::kAll) {
    for (const NamedClip& clip : CarClips(car, seed)) {
      std::filesystem::path file = root / (clip.path + ".wav");
      std::error_code ec;
      std::filesystem::create_directories(file.parent_path(), ec);
      if (!WriteWav(file, clip.samples)) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", file.c_str());
        return 1;
      }
      std::printf("%s\n", file.c_str());
    }
    seed += 100;
  }
  for (std::string_view name : game::MusicTracks::kNames) {
    std::filesystem::path file = root / (game::MusicTracks::ClipPath(name) + ".ogg");
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (!soundgen::WriteMusicTrack(name, file)) {
      std::fprintf(stderr, "soundgen: cannot write %s\n", file.c_str());
      return 1;
    }
    std::printf("%s\n", file.c_str());
  }
  return 0;
}
