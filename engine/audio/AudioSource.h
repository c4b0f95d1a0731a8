#pragma once
// A sound on a game object: one clip played (and looped) on its main voice, plus any number of
// overlapping one-shots, all following the source's volume, pitch, mute, place and filters.
// A streamed clip (music) plays on the main voice from a queue the sound service refills every
// frame; it cannot be a one-shot.

#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class AudioClip;
class AudioStreamPlayer;
class AudioSystem;

// What OpenAL was last told about one voice, so a setting that has not changed is not sent
// again: OpenAL takes a lock and brings the voice up to date for every call. A voice handed out
// anew starts unknown (everything is sent).
struct AudioVoiceState {
  bool known = false;
  float gain = 0.0f, pitch = 0.0f;
  int looping = 0, relative = 0;
  Vec3 position{0.0f};
  float referenceDistance = 0.0f, maxDistance = 0.0f, rolloff = 0.0f;
  bool distancesKnown = false;
  int filterType = 0;  // Of the direct filter last set (AL_FILTER_NULL is 0), with its gains
  float filterHF = 1.0f, filterLF = 1.0f;
  int send = 0;        // The reverb slot sent to (AL_EFFECTSLOT_NULL is 0)
  bool filterKnown = false;
};

class AudioSource : public Behaviour {
 public:
  static constexpr float kMinPitch = 0.01f;  // OpenAL needs a pitch above 0
  static constexpr float kMaxPitch = 10.0f;
  static constexpr int kMaxOneShots = 16;    // Overlapping one-shots per source; the oldest gives way

  ~AudioSource() override;

  std::shared_ptr<AudioClip> clip;
  bool playOnAwake = true;       // Plays the clip when the source is enabled
  bool loop = false;
  bool mute = false;
  bool spatial = false;          // Placed at the object; else heard as it is, wherever it is
  float minDistance = 1.0f;      // m; a spatial source is at full volume within this distance
  float maxDistance = 500.0f;    // m; beyond it the sound fades no further
  bool bypassEffects = false;          // Ignores its own filters
  bool bypassListenerEffects = false;  // Ignores the listener's filters
  bool bypassReverbZones = false;      // Is not sent to reverb zones

  // Volume and pitch reach the voices at the frame's end, the last value of the frame counting
  // (a voice started before then starts with it).
  float volume() const { return volume_; }
  void SetVolume(float volume);   // 0..1
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);     // Kept within kMinPitch..kMaxPitch; a non-number is 1

  void Play();                    // The clip from its start on the main voice
  void Stop();                    // Every voice
  void Pause();
  void UnPause();
  // The clip (the source's own when none is given) once, overlapping whatever plays already.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot = nullptr, float volumeScale = 1.0f);

  bool isPlaying() const;         // The main voice or a one-shot sounds
  int voiceCount() const;         // Voices sounding now
  float time() const;             // s into the main voice's clip
  void SetTime(float seconds);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  struct Voice {
    unsigned id = 0;
    std::shared_ptr<AudioClip> clip;
    float volumeScale = 1.0f;
    std::shared_ptr<AudioStreamPlayer> stream;  // A streamed clip's queue (main voice only; shared_ptr: the type is incomplete here)
    AudioVoiceState sent;                       // What OpenAL has of this voice
  };
  AudioSystem& System();
  void SyncAll();
  void Retire();   // Frees one-shot voices that have finished
  void FeedStream();  // Refills a streamed clip's queue
  void DropStream();  // Takes a streamed clip's queue off the main voice

  AudioSystem* system_ = nullptr;
  Voice main_;
  std::vector<Voice> oneShots_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool paused_ = false;
  bool unsynced_ = false;  // A volume or pitch the voices have not been given yet
};

// The ears of the world: usually on the main camera. The listener's own low-pass and high-pass
// filters act on every source that does not bypass listener effects. The first enabled one
// (in frame order) hears; it tells the sound service when it is enabled and disabled.
class AudioListener : public Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

// A filter component. On an object with an AudioSource it filters that source; on the
// listener's object it filters every source that does not bypass listener effects. Disabling
// the component switches it off.
class AudioLowPassFilter final : public Behaviour {
 public:
  float cutoffFrequency = 5000.0f;   // Hz; frequencies above it are cut
};

class AudioHighPassFilter final : public Behaviour {
 public:
  float cutoffFrequency = 5000.0f;   // Hz; frequencies below it are cut
};

// A sphere of reverb: the listener hears the full reverb within minDistance of the object, none
// beyond maxDistance, and a blend in between. The settings are EFX reverb parameters; the
// defaults are the generic room.
struct ReverbSettings {
  float density = 1.0f;
  float diffusion = 1.0f;
  float gain = 0.3162f;
  float gainHF = 0.8913f;
  float decayTime = 1.49f;             // s
  float decayHFRatio = 0.83f;
  float reflectionsGain = 0.05f;
  float reflectionsDelay = 0.007f;     // s
  float lateReverbGain = 1.2589f;
  float lateReverbDelay = 0.011f;      // s
  float airAbsorptionGainHF = 0.9943f;
  float roomRolloffFactor = 0.0f;
};

class AudioReverbZone : public Behaviour {
 public:
  float minDistance = 10.0f;   // m
  float maxDistance = 15.0f;   // m
  ReverbSettings reverb;
  // 0..1: how much of this zone's reverb a listener at `position` hears.
  float MixAt(const Vec3& position) const;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
