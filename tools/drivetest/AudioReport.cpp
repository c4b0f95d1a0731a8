#include "AudioReport.h"

#include <algorithm>

#include <fmt/core.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SignalAnalysis.h"
#include "engine/audio/WavFile.h"
#include "game/vehicle/drivetrain/Drivetrain.h"
#include "game/vehicle/sound/CarSoundSet.h"
#include "game/vehicle/sound/SoundController.h"

namespace drivetest {

namespace {

// The range the mix's fundamental is looked for in: below the slowest idle, above the fastest
// limiter of the cars' engines.
constexpr float kMinHz = 40.0f, kMaxHz = 400.0f;
// The stretch of a window the fundamental is measured over, in frames of 1/64 s: a few of the
// slowest periods.
constexpr size_t kPitchFrames = 6;

}  // namespace

bool AudioReport::Attach(DriveHarness& h) {
  harness_ = &h;
  sound_ = h.car ? h.car->GetComponent<game::SoundController>() : nullptr;
  audio_ = h.world().FindSystem<engine::AudioSystem>();
  if (!sound_ || !audio_ || !audio_->loopback()) return false;
  const game::CarSoundSet* set = game::CarSoundSets::Find(h.car->name);
  if (!set) set = game::CarSoundSets::Find("Rolvex");
  firingHz_ = set ? set->firingHz : 0;
  // The ears ride in the car.
  engine::GameObject* ears = h.world().CreateObject("Ears", &h.car->transform());
  ears->AddComponent<engine::AudioListener>();
  audio_->SetCapture(true);
  h.onFrame = [this] { Record(); };
  return true;
}

void AudioReport::Record() {
  const game::Drivetrain* d = harness_->drivetrain;
  Frame f{};
  f.time = harness_->world().time().time;
  f.samples = audio_->captured().size() / 2;
  f.rpm = d ? d->rpm : 0.0f;
  f.throttle = d ? d->throttle : 0.0f;
  const engine::AudioSource* engine = sound_->engineThrottleSource.get();
  f.pitch = engine ? engine->pitch() : 0.0f;
  const engine::AudioSource* shift = sound_->shiftTriggerSource.get();
  f.shifting = shift && shift->isPlaying();
  for (const auto& s : sound_->skidSource) {
    if (s) f.skid = std::max(f.skid, s->volume());
  }
  frames_.push_back(f);
}

bool AudioReport::WriteWav(const std::string& path) const {
  return engine::WavFile::Write(path, audio_ ? audio_->captured() : std::vector<float>{}, 2,
                                engine::AudioSystem::kSampleRate);
}

std::vector<std::string> AudioReport::Lines() const {
  std::vector<std::string> out;
  if (!audio_ || frames_.empty()) return out;
  const std::vector<float> mono = engine::SignalAnalysis::Mono(audio_->captured(), 2);
  const int rate = engine::AudioSystem::kSampleRate;
  auto samplesBefore = [&](size_t frame) { return frame > 0 ? std::min(frames_[frame - 1].samples, mono.size()) : 0; };
  size_t first = 0;  // First frame of the window
  double windowEnd = frames_.front().time - 1e-9 + kWindow;
  for (size_t k = 0; k < frames_.size(); ++k) {
    // Whole windows only.
    if (frames_[k].time + 1e-9 < windowEnd) continue;
    size_t begin = samplesBefore(first);
    size_t end = std::min(frames_[k].samples, mono.size());
    float level = engine::SignalAnalysis::LevelDb(mono.data() + begin, end - begin);
    float throttle = 0.0f, skid = 0.0f;
    for (size_t j = first; j <= k; ++j) {
      throttle += frames_[j].throttle;
      skid = std::max(skid, frames_[j].skid);
    }
    throttle /= static_cast<float>(k - first + 1);
    // The fundamental over the window's steadiest stretch of engine pitch (the latest of equals),
    // away from the knock of a gear change where the window allows: mid-shift the pitch sweeps
    // and the knock drowns the engine.
    const size_t span = std::min(kPitchFrames, k - first + 1);
    size_t from = first;
    float steadiest = 1e9f;
    bool knocked = true;
    for (size_t j = first; j + span <= k + 1; ++j) {
      float lo = 1e9f, hi = -1e9f;
      bool knock = false;
      for (size_t m = j; m < j + span; ++m) {
        lo = std::min(lo, frames_[m].pitch);
        hi = std::max(hi, frames_[m].pitch);
        knock |= frames_[m].shifting;
      }
      if ((knocked && !knock) || (knock == knocked && hi - lo <= steadiest)) {
        steadiest = hi - lo;
        knocked = knock;
        from = j;
      }
    }
    float rpm = 0.0f, pitch = 0.0f;
    for (size_t m = from; m < from + span; ++m) {
      rpm += frames_[m].rpm;
      pitch += frames_[m].pitch;
    }
    rpm /= static_cast<float>(span);
    pitch /= static_cast<float>(span);
    size_t a = samplesBefore(from), b = std::min(frames_[from + span - 1].samples, mono.size());
    float fundamental = engine::SignalAnalysis::Fundamental(mono.data() + a, b - a, rate, kMinHz, kMaxHz);
    out.push_back(fmt::format(
        "audio: t={:.1f} rpm={:.0f} throttle={:.2f} pitch={:.3f} level_db={:.1f} skid={:.3f} fundamental_hz={:.1f} "
        "expected_hz={:.1f} shift={}",
        frames_[k].time, rpm, throttle, pitch, level, skid, fundamental, pitch * static_cast<float>(firingHz_),
        knocked ? 1 : 0));
    first = k + 1;
    windowEnd += kWindow;
  }
  return out;
}

}  // namespace drivetest
