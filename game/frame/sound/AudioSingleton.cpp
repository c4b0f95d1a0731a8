/*
 * Plays numbered sound effects through one persistent object that holds a source for each
 * catalogue entry. The static calls find that object with InstanceOrWarn and hand over to Play,
 * which checks the number, sets any pitch given and asks a game-state gate before sounding. Either
 * instance() or Awake may reach the object first; both register it and call Init, which does its
 * work once. Volumes are stored in the sources, so a changed effects setting has to be applied
 * again with InitializeVolumes.
 */
#include "game/frame/sound/AudioSingleton.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/music/MusicAudioManager.h"
#include "game/play/GameStates.h"
#include "game/frame/settings/SettingsManager.h"
#include "game/frame/sound/VolumeComponents.h"
#include "game/progression/WorldManager.h"

namespace game {

namespace {

const WorldLocal<engine::Ref<AudioSingleton>> theInstance;
const WorldLocal<bool> warnedMissing;  // Until a sound object turns up again

bool OverworldRunning() { return WorldManager::playerManager != nullptr; }

// In RUNNING an unset levelManagerExists counts as no level manager. States not named here, PAUSED
// and GAME_OVER among them, let a sound through only while a player manager exists.
bool GatePasses() {
  switch (GameStates::currentState) {
    case GameStates::PREGAME:
    case GameStates::COUNTDOWN:
      return true;
    case GameStates::RUNNING:
      return OverworldRunning() || (AudioSingleton::levelManagerExists && AudioSingleton::levelManagerExists());
    default:
      return OverworldRunning();
  }
}

// Not a wider form of GatePasses: with no player manager, COUNTDOWN passes there and is refused
// here.
bool OverrideGatePasses() {
  return GameStates::currentState == GameStates::PAUSED || GameStates::currentState == GameStates::GAME_OVER ||
         OverworldRunning();
}

}  // namespace

AudioSingleton* AudioSingleton::instance() {
  if (AudioSingleton* known = theInstance.get()) return known;
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return nullptr;
  AudioSingleton* found = world->FindObjectOfType<AudioSingleton>();
  if (!found) return nullptr;
  // Registered before Init, so an Awake that comes later finds itself here and returns early.
  theInstance = found;
  warnedMissing = false;
  world->DontDestroyOnLoad(found->gameObject());
  found->Init();
  return found;
}

AudioSingleton* AudioSingleton::InstanceOrWarn() {
  AudioSingleton* audio = instance();
  if (!audio && !warnedMissing) {
    // One warning covers the whole spell without a sound object; finding or waking one re-arms it.
    warnedMissing = true;
    BrimbleDebug::LogWarning("No sound object in the scene; sound effects are not played");
  }
  return audio;
}

void AudioSingleton::Awake() {
  if (theInstance.get() == this) return;  // Found and initialised before it woke
  if (theInstance) {
    // A later scene's own sound object gives way to the first.
    world().Destroy(gameObject());
    return;
  }
  theInstance = this;
  warnedMissing = false;
  world().DontDestroyOnLoad(gameObject());
  Init();
}

void AudioSingleton::Init() {
  // A second run would add another full set of sources to the object.
  if (initialized_) return;
  initialized_ = true;
  BrimbleDebug::Log("AudioSingleton Initializing...");

  const float volume = SettingsManager::GetEffectsVolume();
  soundEffectAudioSources.clear();
  // kSourceCount must be at least NUM_AUDIO_EFFECTS, since the loop below indexes the list without
  // a check.
  for (int k = 0; k < kSourceCount; ++k) {
    auto* source = gameObject()->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->loop = false;
    source->SetVolume(volume);
    soundEffectAudioSources.emplace_back(source);
  }
  for (int k = 0; k < AudioManagerIndices::NUM_AUDIO_EFFECTS; ++k) {
    // A path without a readable clip leaves that source silent.
    soundEffectAudioSources[k]->clip = engine::AudioClip::Load(AudioManagerIndices::kEffects[k].clipPath);
  }
  ApplyVolumes();

  // The game-over boom is heard through the pause screen's listener low-pass.
  engine::AudioSource* boom = soundEffectAudioSources[AudioManagerIndices::AUDIO_SOURCE_GAME_OVER_BOOM].get();
  boom->bypassListenerEffects = true;
  boom->bypassEffects = true;
  boom->bypassReverbZones = true;

  BrimbleDebug::Log("AudioSingleton Initializing - Success");
}

void AudioSingleton::ApplyVolumes() {
  const float volume = SettingsManager::GetEffectsVolume();
  for (size_t k = 0; k < soundEffectAudioSources.size(); ++k) {
    engine::AudioSource* source = soundEffectAudioSources[k].get();
    if (!source) continue;
    // Sources beyond the catalogue get gain 1. At effects level 8 a bell with gain 0.6 is set to
    // 0.8 x 0.6 = 0.48.
    const float gain = k < AudioManagerIndices::kEffects.size() ? AudioManagerIndices::kEffects[k].gain : 1.0f;
    source->SetVolume(volume * gain);
  }
}

void AudioSingleton::Play(int constant, const float* pitch, bool overrideGameState) {
  if (constant < 0 || constant >= AudioManagerIndices::NUM_AUDIO_EFFECTS) {
    BrimbleDebug::LogWarning("Ignoring unknown sound effect {0}", constant);
    return;
  }
  engine::AudioSource* source =
      static_cast<size_t>(constant) < soundEffectAudioSources.size() ? soundEffectAudioSources[constant].get() : nullptr;
  if (!source) return;
  // The pitch is set even when the gate then refuses.
  if (pitch) source->SetPitch(*pitch);
  if (!(overrideGameState ? OverrideGatePasses() : GatePasses())) return;
  source->PlayOneShot(source->clip);
}

// Passing 1.0 rather than no pitch undoes whatever pitch an earlier call left on the source.
void AudioSingleton::PlaySoundEffect(int constant) { PlaySoundEffect(constant, 1.0f); }

void AudioSingleton::PlaySoundEffect(int constant, float pitch) {
  if (AudioSingleton* audio = InstanceOrWarn()) audio->Play(constant, &pitch, false);
}

// With no pitch given, the source keeps the one last set on it.
void AudioSingleton::PlaySoundEffectOverrideGameState(int constant) {
  if (AudioSingleton* audio = InstanceOrWarn()) audio->Play(constant, nullptr, true);
}

void AudioSingleton::InitializeVolumes() {
  if (AudioSingleton* audio = InstanceOrWarn()) audio->ApplyVolumes();
}

// UpdateSettings looks for the music player with GetComponent on its own object, so the music has
// to be built onto the object that holds SettingsManager.
engine::GameObject* BuildSoundObject(engine::World& world, engine::Transform* parent) {
  engine::GameObject* object = world.CreateObject("SoundManager", parent);
  object->AddComponent<SettingsManager>();
  object->AddComponent<AudioSingleton>();
  object->AddComponent<GlobalVolumeManager>();
  BuildMusic(world, object);
  return object;
}

}  // namespace game
