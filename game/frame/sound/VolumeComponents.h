#pragma once
// Small components that apply the effects volume to other objects' sounds, hush a menu's sounds
// for its first frame, or mute the car.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioHighPassFilter;
class AudioLowPassFilter;
}  // namespace engine

namespace game {

// Sets every audio source on its object and children to the effects volume when created. The
// effects-volume settings row calls LoadVolume on the one under "AudioForUI" after each change.
class SetVolumeOnAwake : public engine::Behaviour {
 public:
  void LoadVolume();
  void Awake() override;
};

// Mutes every audio source on its object and children from its creation to the end of that
// frame, so a page's sounds do not fire while it is being set up.
class TempMuteOnAwake : public engine::Behaviour {
 public:
  void Awake() override;

 private:
  engine::Routine UnmuteAtEndOfFrame();
};

// Holds two filters that its routine switches off for 5 s; nothing starts the routine.
class TempDisableHighPassFilterOnAwake : public engine::Behaviour {
 public:
  engine::Ref<engine::AudioHighPassFilter> hiFilter;
  engine::Ref<engine::AudioLowPassFilter> lowFilter;

  engine::Routine DisableFiltersForAWhile();
};

// Mutes and unmutes the car's sounds: the audio source of every object tagged "CarAudio".
class PlayerMute : public engine::Behaviour {
 public:
  static void MuteAllAudioSources();
  static void UnMuteAllAudioSources();
};

// Holds nothing and does nothing; scenes carry it on their sound objects.
class GlobalVolumeManager : public engine::Behaviour {};

}  // namespace game
