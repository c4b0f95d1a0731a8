#pragma once
// The background music: a playlist of streamed clips on one audio source, in order or shuffled,
// from start-up to the end of the run, across every scene. Each new song is announced on the song
// panel; the player skips to the next with the action "Next Song" (at most once in 1.2 s). The
// music level of the settings sets the volume, and a level of 0 switches the player off.
//
// The player waits for a song's end, and times the skip, in real time: a pause (time scale
// 0.001) or slow motion does not hold the music up. A playlist entry without a clip is passed
// over; with no clip at all nothing plays.
//
// It is a component of the persistent sound object, beside the effect player and the settings;
// the first one made is the one instance and a later scene's copy removes its own object.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace game {

class ShowSongDetails;

class MusicAudioManager : public engine::Behaviour {
 public:
  static constexpr float kSkipDebounce = 1.2f;            // s of real time between skips
  static constexpr float kSkipTimerWrap = 10000000.0f;   // s; the skip timer starts over

  // The instance; when none is known, the first among the loaded objects, which is then kept
  // across scene changes and started. Never makes one.
  static MusicAudioManager* instance();

  // Set by the scene.
  std::vector<std::shared_ptr<engine::AudioClip>> audioClip;  // The playlist; an empty entry is passed over
  bool loop = true;             // The playlist always starts over after its last song
  bool randomOrder = false;
  bool avoidRepetition = true;  // Shuffled: never the same song twice in a row (with two or more)
  float fadeInTime = 0.0f;      // s, for FadeIn
  float fadeOutTime = 0.0f;     // s before a song's end that the next one is looked for
  float fromPosition = 0.0f;    // Kept with the scene's settings; the playlist does not read them
  float toPosition = 0.0f;
  engine::Ref<engine::AudioSource> audio1;            // The music source
  engine::Ref<ShowSongDetails> showSongDetails;       // The song panel

  float playbackVolume = 0.5f;  // Not used in playback
  float audioVolume = 0.0f;
  float internalVolume = 0.0f;  // The music volume every new song starts at
  int32_t clipIndex = 0;
  int32_t lastIndex = -1;       // The last shuffled pick
  bool stop = false;
  float timeSinceNextSongPressed = 0.0f;  // s of real time

  // Starts the playlist, or switches the player off when the music level is 0.
  void Init();
  // Starts the playing routine; a valid index plays that clip next.
  void Play(int clipIdx);
  void Stop();
  void KillAllMusic();
  // Takes the music volume from the settings, for the source and every next song.
  void SetVolume();
  bool isPlaying() const;
  static bool isMusicOn();
  void DisplayNextSonginGUI(std::string_view audioClipName);
  // Volume ramps on the source over `seconds` of real time (not used by the playlist).
  engine::Routine FadeIn(float seconds);
  engine::Routine FadeOut(float seconds);

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  engine::Routine Playing();
  void CheckPlaylist() const;
  bool HasClip() const;
  // The playlist index of the next song; -1 when no entry has a clip.
  int NextIndex();
};

// The music of the sound object: the player, its source (child "MusicSource") and the song panel
// (child "SongDisplayer"), with the game's playlist.
MusicAudioManager* BuildMusic(engine::World& world, engine::GameObject* soundObject);

}  // namespace game
