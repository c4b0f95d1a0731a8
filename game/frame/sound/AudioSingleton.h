#pragma once
// The one player of short sound effects, on the persistent sound object (beside the settings
// store and the music player). It owns one audio source per catalogue effect (plus a spare
// without a clip), each at the effects volume times the effect's gain.
//
// Gated play: effects sound in the overworld, before and during the countdown, and while an
// event runs; not while paused, at game over or in a replay. The game state lasts the whole run and
// keeps its last value outside events, so menus after an event follow the state it ended in.
// The paused and game-over booms use the override, which plays only in those states (and in the
// overworld).
//
// Callers use the static facade; with no sound object in the scene (a test scene) every call
// does nothing, with one warning until a sound object turns up again.

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "game/GameServices.h"

namespace engine {
class AudioSource;
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace game {

class AudioSingleton : public engine::Behaviour {
 public:
  static constexpr int kSourceCount = 27;  // One per effect, and one spare without a clip

  // The instance; when none is known, the first among the loaded objects, which is then kept
  // across scene changes and initialised. Never creates one.
  static AudioSingleton* instance();

  // Gated play at pitch 1, or at `pitch`.
  static void PlaySoundEffect(int constant);
  static void PlaySoundEffect(int constant, float pitch);
  // Plays only while paused or at game over (or in the overworld); the pitch is left as it is.
  static void PlaySoundEffectOverrideGameState(int constant);
  // Re-applies the effects volume and the gains to the effect sources.
  static void InitializeVolumes();

  // Whether an event's level manager exists; level play answers it.
  static inline const WorldLocal<std::function<bool()>> levelManagerExists;

  std::vector<engine::Ref<engine::AudioSource>> soundEffectAudioSources;

  void Awake() override;

 private:
  void Init();
  void ApplyVolumes();
  void Play(int constant, const float* pitch, bool overrideGameState);
  static AudioSingleton* InstanceOrWarn();

  bool initialized_ = false;
};

// The persistent sound object of the first scene: the settings store, the effect player and the
// music with its song panel.
engine::GameObject* BuildSoundObject(engine::World& world, engine::Transform* parent = nullptr);

}  // namespace game
