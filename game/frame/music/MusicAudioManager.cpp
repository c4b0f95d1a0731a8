/*
 * Plays the playlist on one audio source from a single long-running routine. Whichever of
 * instance() and Awake comes first records the shared instance, and Init then starts the playlist
 * or, at music level 0, stops and disables the component. Playing asks NextIndex for a clip,
 * starts and announces it, and sleeps until it ends. Play does not end a routine that is already
 * running, so a restart calls Stop first, as the skip in Update does; otherwise two routines would
 * drive the source.
 */
#include "game/frame/music/MusicAudioManager.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Player.h"
#include "game/GameServices.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/music/MusicTracks.h"
#include "game/frame/music/ShowSongDetails.h"
#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"
#include "game/frame/settings/SettingsManager.h"

namespace game {

namespace {

const WorldLocal<engine::Ref<MusicAudioManager>> theInstance;

}  // namespace

MusicAudioManager* MusicAudioManager::instance() {
  if (MusicAudioManager* known = theInstance.get()) return known;
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return nullptr;
  MusicAudioManager* found = world->FindObjectOfType<MusicAudioManager>();
  if (!found) return nullptr;
  theInstance = found;
  world->DontDestroyOnLoad(found->gameObject());
  found->Init();
  return found;
}

void MusicAudioManager::Awake() {
  if (theInstance.get() == this) return;  // Found and started before it woke
  if (theInstance) {
    // A later scene's own sound object gives way to the first.
    world().Destroy(gameObject());
    return;
  }
  theInstance = this;
  world().DontDestroyOnLoad(gameObject());
}

// Runs when the component is made and every time it is enabled again.
void MusicAudioManager::OnEnable() { Init(); }

bool MusicAudioManager::isMusicOn() {
  return SaveGame::GetInt(PlayerPrefsConstants::GAME_SETTINGS_MUSIC_VOLUME, SettingsManager::kDefaultVolumeLevel) != 0;
}

void MusicAudioManager::Init() {
  // Disabling also ends Update, so the skip action cannot restart the music. Init never enables
  // the component again: whoever raises the level has to, and OnEnable then calls Init.
  if (!isMusicOn()) {
    Stop();
    StopAllRoutines();
    BrimbleDebug::Log("Disabling MusicAudioManager");
    SetEnabled(false);
    return;
  }
  // Init can run twice for one object, from instance() and from OnEnable. A song already sounding
  // goes on, at its old volume until SetVolume is called.
  if (isPlaying()) return;
  BrimbleDebug::Log("Init MusicAudioManager");
  // Playing recognises a song's end by the source falling silent, which a looping source would not
  // do.
  if (engine::AudioSource* source = audio1.get()) source->loop = false;
  CheckPlaylist();
  // NextIndex steps before it picks, so -1 makes entry 0 the first candidate in playlist order.
  clipIndex = -1;
  Play(-1);
  timeSinceNextSongPressed = 0.0f;
}

void MusicAudioManager::CheckPlaylist() const {
  if (audioClip.empty()) {
    BrimbleDebug::LogWarning("AudioManager (" + gameObject()->name + "): There are no audioClips defined!");
    return;
  }
  for (size_t i = 0; i < audioClip.size(); ++i) {
    if (!audioClip[i]) {
      BrimbleDebug::LogError("AudioManager (" + gameObject()->name + "): audioClip[" + std::to_string(i) +
                             "] is not defined!");
      return;
    }
  }
}

bool MusicAudioManager::HasClip() const {
  return std::any_of(audioClip.begin(), audioClip.end(), [](const auto& clip) { return clip != nullptr; });
}

void MusicAudioManager::Play(int clipIdx) {
  SetVolume();
  stop = false;
  // One before the wanted clip, because NextIndex steps first: Play(2) stores 1 and the next pick
  // is 2. Other values, such as -1, carry on from the current position. Shuffled picks do not read
  // clipIndex.
  if (clipIdx >= 0 && clipIdx < static_cast<int>(audioClip.size())) clipIndex = clipIdx - 1;
  // Nothing to play: no routine (it would have no song to pick).
  if (!HasClip()) return;
  StartRoutine(Playing());
}

void MusicAudioManager::SetVolume() {
  audioVolume = internalVolume = SettingsManager::GetMusicVolume();
  if (engine::AudioSource* source = audio1.get()) source->SetVolume(internalVolume);
}

bool MusicAudioManager::isPlaying() const {
  const engine::AudioSource* source = audio1.get();
  return source && source->isPlaying();
}

void MusicAudioManager::Stop() {
  stop = true;
  if (engine::AudioSource* source = audio1.get()) source->Stop();
  // The flag alone is not enough: a Play right after sets it back to false before the sleeping
  // routine can see it, and the old routine would go on beside the new one.
  StopAllRoutines();
}

void MusicAudioManager::KillAllMusic() {
  Stop();
  StopAllRoutines();
}

int MusicAudioManager::NextIndex() {
  const int size = static_cast<int>(audioClip.size());
  const int present = static_cast<int>(std::count_if(audioClip.begin(), audioClip.end(), [](const auto& c) { return c != nullptr; }));
  if (present == 0) return -1;
  auto has = [&](int i) { return i >= 0 && i < size && audioClip[static_cast<size_t>(i)] != nullptr; };
  if (randomOrder) {
    if (avoidRepetition && size > 1) {
      // With one clip left there is nothing else to draw.
      if (present == 1) {
        for (int i = 0; i < size; ++i) {
          if (has(i)) lastIndex = clipIndex = i;
        }
        return clipIndex;
      }
      // At least two entries have clips here, so one differs from lastIndex and the loop can end.
      // The initial lastIndex of -1 rules nothing out for the first song.
      int draw = 0;
      do {
        draw = engine::Random::Range(0, size);
      } while (draw == lastIndex || !has(draw));
      lastIndex = clipIndex = draw;
      return clipIndex;
    }
    int draw = 0;
    do {
      draw = engine::Random::Range(0, size);
    } while (!has(draw));
    clipIndex = draw;
    return clipIndex;
  }
  // At most one full circle, ending on the current entry. With four entries, 3 wraps to 0; if only
  // entry 1 has a clip, the steps 2, 3, 0, 1 play it again.
  for (int step = 0; step < size; ++step) {
    clipIndex = clipIndex + 1 >= size ? 0 : clipIndex + 1;
    if (has(clipIndex)) return clipIndex;
  }
  return -1;
}

engine::Routine MusicAudioManager::Playing() {
  while (!stop) {
    const int next = NextIndex();
    engine::AudioSource* source = audio1.get();
    if (next < 0 || !source) co_return;
    std::shared_ptr<engine::AudioClip> clip = audioClip[static_cast<size_t>(next)];
    source->SetVolume(0.0f);
    source->clip = clip;
    source->Play();
    DisplayNextSonginGUI(clip->name());
    source->SetVolume(internalVolume);

    // Real time: a pause's time scale must not hold the next song back.
    const float wait = clip->length() - fadeOutTime - 1.0f;
    // Sleeps through most of the song and polls only its end: a 180 s clip with fadeOutTime 0
    // sleeps 179 s and is then checked each frame.
    if (wait > 0.0f) {
      co_await engine::WaitRealSeconds{wait};
    } else {
      // Short clips still give up one frame; without it, a source that failed to start would make
      // the outer loop spin without ever yielding.
      co_await engine::NextFrame{};
    }
    if (stop) co_return;
    while (isPlaying()) co_await engine::NextFrame{};
    if (stop) co_return;
  }
}

void MusicAudioManager::Update() {
  // Init zeroes this timer too, so a press in the first 1.2 s after a start is ignored. An ignored
  // press does not restart the count.
  if (engine::Input::player(0).GetButtonDown("Next Song") && timeSinceNextSongPressed > kSkipDebounce) {
    Stop();
    Play(-1);
    timeSinceNextSongPressed = 0.0f;
    engine::AudioSource* source = audio1.get();
    if (source && source->clip) DisplayNextSonginGUI(source->clip->name());
  }
  timeSinceNextSongPressed += engine::Time::unscaledDeltaTime();
  if (timeSinceNextSongPressed > kSkipTimerWrap) timeSinceNextSongPressed = 0.0f;
}

void MusicAudioManager::DisplayNextSonginGUI(std::string_view audioClipName) {
  ShowSongDetails* panel = showSongDetails.get();
  if (!panel) return;
  // This is the root object, on which Animate starts its routines; the visible panel is a child
  // that the animation switches on and off.
  if (!panel->gameObject()->activeSelf()) panel->gameObject()->SetActive(true);
  panel->Animate(audioClipName);
}

engine::Routine MusicAudioManager::FadeIn(float seconds) {
  if (engine::Application::isDebugBuild()) BrimbleDebug::Log("Fading in music with internalVolume: {0}", internalVolume);
  float t = 0.0f;
  // With internalVolume 0.8 and 4 s, the volume after 1 s is 0.2. With seconds at 0 the loop is
  // skipped, so nothing is divided by zero and the full volume is set at once.
  while (!stop && t < seconds) {
    if (engine::AudioSource* source = audio1.get()) source->SetVolume(internalVolume * t / seconds);
    co_await engine::NextFrame{};
    t += engine::Time::unscaledDeltaTime();
  }
  if (engine::AudioSource* source = audio1.get()) source->SetVolume(internalVolume);
}

engine::Routine MusicAudioManager::FadeOut(float seconds) {
  float t = 0.0f;
  while (!stop && t < seconds) {
    if (engine::AudioSource* source = audio1.get()) source->SetVolume(internalVolume * (1.0f - t / seconds));
    co_await engine::NextFrame{};
    t += engine::Time::unscaledDeltaTime();
  }
  // internalVolume is untouched, so the next song started by Playing is back at the music level.
  if (engine::AudioSource* source = audio1.get()) source->SetVolume(0.0f);
}

MusicAudioManager* BuildMusic(engine::World& world, engine::GameObject* soundObject) {
  engine::GameObject* sourceObject = world.CreateObject("MusicSource", &soundObject->transform());
  auto* source = sourceObject->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  source->loop = false;

  engine::GameObject* panel = BuildSongDisplayer(world, &soundObject->transform());

  auto* music = soundObject->AddComponent<MusicAudioManager>();
  for (std::string_view name : MusicTracks::kNames) music->audioClip.push_back(engine::AudioClip::Load(MusicTracks::ClipPath(name)));
  music->randomOrder = false;
  music->audio1 = source;
  music->showSongDetails = panel->GetComponent<ShowSongDetails>();
  return music;
}

}  // namespace game
