#define AL_ALEXT_PROTOTYPES
#include "engine/audio/AudioSource.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioStreamPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace engine {

namespace {

bool Sounding(unsigned id) {
  if (id == 0) return false;
  ALint state = 0;
  alGetSourcei(id, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

}  // namespace

AudioSource::~AudioSource() {
  if (!system_) return;
  DropStream();
  system_->ReleaseVoice(main_.id);
  for (Voice& v : oneShots_) system_->ReleaseVoice(v.id);
  system_->Unregister(this);
}

AudioSystem& AudioSource::System() {
  if (!system_) {
    system_ = &world().GetOrCreateSystem<AudioSystem>();
    system_->Register(this);
  }
  system_->MakeCurrent();
  return *system_;
}

void AudioSource::Awake() { System(); }

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

// A volume or pitch reaches the voices at the frame's end, with everything else about the
// source, before any sound of the frame is made: a car sets its engine sounds every physics step,
// and only the last setting of a frame is ever heard. A voice started before then (Play,
// PlayOneShot) starts with the new setting.
void AudioSource::SetVolume(float volume) {
  float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  if (v == volume_) return;
  volume_ = v;
  unsynced_ = system_ != nullptr;
}

void AudioSource::SetPitch(float pitch) {
  float p = std::isnan(pitch) ? 1.0f : std::clamp(pitch, kMinPitch, kMaxPitch);
  if (p == pitch_) return;
  pitch_ = p;
  unsynced_ = system_ != nullptr;
}

void AudioSource::Play() {
  AudioSystem& sys = System();
  if (!sys.available()) return;
  if (main_.id == 0) {
    main_.id = sys.AcquireVoice();
    main_.sent = AudioVoiceState{};
  }
  if (main_.id == 0) return;
  alSourceStop(main_.id);
  DropStream();
  main_.clip = clip;
  main_.volumeScale = 1.0f;
  if (clip && clip->streamed()) {
    main_.stream = AudioStreamPlayer::Open(*clip);
    if (!main_.stream || !main_.stream->Start(main_.id, loop)) {
      main_.stream.reset();
      return;
    }
    sys.Sync(*this, main_.id, main_.sent, 1.0f, false);
    paused_ = false;
    alSourcePlay(main_.id);
    return;
  }
  unsigned buffer = sys.BufferFor(clip);
  alSourcei(main_.id, AL_BUFFER, static_cast<ALint>(buffer));
  if (buffer == 0) return;
  sys.Sync(*this, main_.id, main_.sent, 1.0f, false);
  paused_ = false;
  alSourcePlay(main_.id);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!oneShot) oneShot = clip;
  if (!oneShot || oneShot->streamed()) return;
  AudioSystem& sys = System();
  if (!sys.available()) return;
  Retire();
  Voice voice;
  if (static_cast<int>(oneShots_.size()) >= kMaxOneShots) {
    // The oldest one-shot gives its voice to the new one.
    voice.id = oneShots_.front().id;
    voice.sent = oneShots_.front().sent;  // The same OpenAL voice keeps what it was told
    oneShots_.erase(oneShots_.begin());
    alSourceStop(voice.id);
  } else {
    voice.id = sys.AcquireVoice();
  }
  if (voice.id == 0) return;
  unsigned buffer = sys.BufferFor(oneShot);
  if (buffer == 0) {
    sys.ReleaseVoice(voice.id);
    return;
  }
  voice.clip = std::move(oneShot);
  voice.volumeScale = std::isfinite(volumeScale) ? std::clamp(volumeScale, 0.0f, 1.0f) : 0.0f;
  alSourcei(voice.id, AL_BUFFER, static_cast<ALint>(buffer));
  sys.Sync(*this, voice.id, voice.sent, voice.volumeScale, true);
  alSourcePlay(voice.id);
  oneShots_.push_back(std::move(voice));
}

void AudioSource::Stop() {
  if (!system_) return;
  system_->MakeCurrent();
  if (main_.id) alSourceStop(main_.id);
  DropStream();
  for (Voice& v : oneShots_) system_->ReleaseVoice(v.id);
  oneShots_.clear();
  paused_ = false;
}

void AudioSource::Pause() {
  if (!system_ || !main_.id) return;
  system_->MakeCurrent();
  alSourcePause(main_.id);
  paused_ = true;
}

void AudioSource::UnPause() {
  if (!system_ || !main_.id || !paused_) return;
  system_->MakeCurrent();
  alSourcePlay(main_.id);
  paused_ = false;
}

bool AudioSource::isPlaying() const { return voiceCount() > 0; }

int AudioSource::voiceCount() const {
  if (!system_) return 0;
  system_->MakeCurrent();
  int n = 0;
  auto playing = [](unsigned id) {
    if (id == 0) return false;
    ALint state = 0;
    alGetSourcei(id, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
  };
  // A stream that ran dry in a stall still plays: the next frame refills and restarts it.
  if (playing(main_.id) || (main_.stream && !paused_ && main_.stream->pending(main_.id))) ++n;
  for (const Voice& v : oneShots_) {
    if (playing(v.id)) ++n;
  }
  return n;
}

float AudioSource::time() const {
  if (!system_ || !main_.id) return 0.0f;
  system_->MakeCurrent();
  if (main_.stream) return static_cast<float>(main_.stream->time(main_.id));
  float t = 0.0f;
  alGetSourcef(main_.id, AL_SEC_OFFSET, &t);
  return t;
}

void AudioSource::SetTime(float seconds) {
  if (!system_ || !main_.id || !main_.clip) return;
  system_->MakeCurrent();
  float t = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, main_.clip->length()) : 0.0f;
  if (main_.stream) {
    main_.stream->Seek(main_.id, t, loop);
    return;
  }
  alSourcef(main_.id, AL_SEC_OFFSET, t);
}

// A stopped main voice is kept up to date too: that is cheaper than asking OpenAL whether it
// sounds, and only what changed is sent.
void AudioSource::SyncAll() {
  unsynced_ = false;
  if (!system_) return;
  if (main_.id) system_->Sync(*this, main_.id, main_.sent, 1.0f, false);
  for (Voice& v : oneShots_) system_->Sync(*this, v.id, v.sent, v.volumeScale, true);
}

void AudioSource::FeedStream() {
  if (!system_ || !main_.stream || paused_) return;
  system_->MakeCurrent();
  main_.stream->Update(main_.id, loop);
}

void AudioSource::DropStream() {
  if (!main_.stream) return;
  if (system_) {
    system_->MakeCurrent();
    main_.stream->Detach(main_.id);
  }
  main_.stream.reset();
}

void AudioSource::Retire() {
  if (!system_ || oneShots_.empty()) return;
  system_->MakeCurrent();
  std::erase_if(oneShots_, [&](Voice& v) {
    if (Sounding(v.id)) return false;
    system_->ReleaseVoice(v.id);
    return true;
  });
}

// A world without a sound service yet: the service finds what is enabled when it starts.
void AudioListener::OnEnable() {
  if (auto* system = world().FindSystem<AudioSystem>()) system->Add(this);
}

void AudioListener::OnDisable() {
  if (auto* system = world().FindSystem<AudioSystem>()) system->Remove(this);
}

void AudioReverbZone::OnEnable() {
  if (auto* system = world().FindSystem<AudioSystem>()) system->Add(this);
}

void AudioReverbZone::OnDisable() {
  if (auto* system = world().FindSystem<AudioSystem>()) system->Remove(this);
}

float AudioReverbZone::MixAt(const Vec3& position) const {
  float d = glm::length(position - transform().position());
  float lo = std::max(0.0f, minDistance);
  float hi = std::max(lo, maxDistance);
  if (d <= lo) return 1.0f;
  if (d >= hi) return 0.0f;
  return (hi - d) / (hi - lo);
}

}  // namespace engine
