/*
 * Sets the volume or the mute flag of audio sources, two separate settings, so muting never
 * overwrites a volume. The Awake components work on their own object and its children, while the
 * car mute finds its objects by tag through the current world and does nothing without one.
 */
#include "game/frame/sound/VolumeComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/frame/settings/SettingsManager.h"

namespace game {

namespace {

void SetCarMute(bool mute) {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return;
  for (engine::GameObject* object : world->FindGameObjectsWithTag("CarAudio")) {
    // Looks on the tagged object itself, not its children, and skips an object without a source.
    if (auto* source = object->GetComponent<engine::AudioSource>()) source->mute = mute;
  }
}

}  // namespace

void SetVolumeOnAwake::LoadVolume() {
  const float volume = SettingsManager::GetEffectsVolume();
  for (engine::AudioSource* source : gameObject()->GetComponentsInChildren<engine::AudioSource>(true)) {
    source->SetVolume(volume);
  }
}

void SetVolumeOnAwake::Awake() { LoadVolume(); }

void TempMuteOnAwake::Awake() {
  for (engine::AudioSource* source : gameObject()->GetComponentsInChildren<engine::AudioSource>(true)) {
    source->mute = true;
  }
  StartRoutine(UnmuteAtEndOfFrame());
}

engine::Routine TempMuteOnAwake::UnmuteAtEndOfFrame() {
  co_await engine::EndOfFrame{};
  // Searched again after the wait, so no source pointer is held across it.
  for (engine::AudioSource* source : gameObject()->GetComponentsInChildren<engine::AudioSource>(true)) {
    source->mute = false;
  }
}

engine::Routine TempDisableHighPassFilterOnAwake::DisableFiltersForAWhile() {
  if (!hiFilter || !lowFilter) co_return;
  hiFilter->SetEnabled(false);
  lowFilter->SetEnabled(false);
  co_await engine::WaitSeconds{5.0f};
  // Either filter may have gone during the wait, so each is checked again.
  if (hiFilter) hiFilter->SetEnabled(true);
  if (lowFilter) lowFilter->SetEnabled(true);
}

void PlayerMute::MuteAllAudioSources() { SetCarMute(true); }

void PlayerMute::UnMuteAllAudioSources() { SetCarMute(false); }

}  // namespace game
