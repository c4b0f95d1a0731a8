// The sound-effect player on OpenAL Soft's loopback device, with the game's own clips.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/play/GameStates.h"
#include "game/frame/settings/SettingsManager.h"
#include "game/frame/sound/VolumeComponents.h"
#include "game/progression/WorldManager.h"
#include "support/Fixtures.h"

using game::AudioManagerIndices;
using game::AudioSingleton;
using game::GameStates;

namespace {

// Runs each test on in-memory preferences, so an effects level stored by a test comes from that
// test alone. The world is held by pointer because several tests replace or drop it halfway
// through.
class AudioSingletonTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Preferences::Use(engine::MakeMemoryPreferences()); }
  void TearDown() override {
    // The world goes first, so whatever its objects do while being destroyed still happens with
    // the test's preferences in place.
    world.reset();
    engine::Preferences::Use(nullptr);
  }

  // The persistent sound object as the first scene carries it.
  AudioSingleton* BuildSoundObject(int effectsLevel = 10) {
    // The level has to be stored before the build, because the sources are expected to carry their
    // volume as soon as EndBuild returns.
    engine::Preferences::SetInt("GAME_SETTINGS_EFFECTS_VOLUME", effectsLevel);
    // Assigning from make_unique alone would construct the new world while the old one still
    // existed and destroy the old one only afterwards.
    world.reset();  // Worlds end in the reverse order of their making
    world = std::make_unique<engine::World>();
    world->BeginBuild();
    engine::GameObject* sound = game::BuildSoundObject(*world);
    world->EndBuild();
    return sound->GetComponent<AudioSingleton>();
  }

  // Goes through the shared instance, so it is valid only after BuildSoundObject; at() throws on a
  // number outside the source list instead of reading past it.
  engine::AudioSource* Source(int k) { return AudioSingleton::instance()->soundEffectAudioSources.at(k).get(); }

  std::unique_ptr<engine::World> world;
};

// A stand-in for the overworld's player manager: only its presence matters here.
game::PlayerManager* FakeOverworldPlayer() {
  // A static byte gives a non-null address that stays valid for the whole run. There is no player
  // manager behind it, so the pointer may be compared with null but must not be dereferenced.
  static char token;
  return reinterpret_cast<game::PlayerManager*>(&token);
}

}  // namespace

TEST_F(AudioSingletonTest, EveryEffectGetsItsClipAndItsGainTimesTheEffectsVolume) {
  // The stored level runs from 0 to 10 and is divided by 10. Effect 20 has gain 0.5, so its source
  // ends at 0.5 at level 10, 0.25 at level 5 and 0 at level 0.
  for (int level : {10, 5, 0}) {
    testsupport::LogCapture log;
    AudioSingleton* audio = BuildSoundObject(level);
    ASSERT_EQ(AudioSingleton::instance(), audio);
    EXPECT_TRUE(log.Contains("AudioSingleton Initializing..."));
    EXPECT_TRUE(log.Contains("AudioSingleton Initializing - Success"));
    ASSERT_EQ(audio->soundEffectAudioSources.size(), 27u);
    for (int k = 0; k < 27; ++k) {
      engine::AudioSource* source = Source(k);
      // The list holds one source more than the 26 effects. Source 26 has no catalogue entry, so
      // it takes the bare effects volume (a gain of 1) and has no clip.
      const float gain = k < 26 ? AudioManagerIndices::kEffects[k].gain : 1.0f;
      EXPECT_FLOAT_EQ(source->volume(), static_cast<float>(level) / 10.0f * gain) << "source " << k;
      EXPECT_EQ(source->clip != nullptr, k < 26) << "source " << k;
      EXPECT_FALSE(source->loop);
      EXPECT_FALSE(source->playOnAwake);
      EXPECT_EQ(source->bypassListenerEffects, k == AudioManagerIndices::AUDIO_SOURCE_GAME_OVER_BOOM);
    }
  }
  // The gains of the catalogue as the volume rules name them.
  EXPECT_FLOAT_EQ(AudioManagerIndices::kEffects[9].gain, 0.4f);
  EXPECT_FLOAT_EQ(AudioManagerIndices::kEffects[20].gain, 0.5f);
  EXPECT_FLOAT_EQ(AudioManagerIndices::kEffects[21].gain, 0.47f);
  for (int bell : {4, 5, 6}) EXPECT_FLOAT_EQ(AudioManagerIndices::kEffects[bell].gain, 0.6f);
}

TEST_F(AudioSingletonTest, GateFollowsTheGameStateTheOverworldAndTheEvent) {
  // One setting of the gate and the expected outcome of both play calls. PlaySoundEffect sounds
  // before the start and in the countdown, but while RUNNING it also needs a level manager. The
  // override call sounds when PAUSED or at GAME_OVER instead. In REPLAY neither sounds. A player
  // manager of the overworld opens both calls, whatever the state in these cases.
  struct Case {
    GameStates::CURRENT_STATE state;
    bool overworld;
    bool levelManager;
    bool gated;      // PlaySoundEffect sounds
    bool override;   // PlaySoundEffectOverrideGameState sounds
  };
  const Case cases[] = {
      {GameStates::PREGAME, false, false, true, false},
      {GameStates::COUNTDOWN, false, false, true, false},
      {GameStates::RUNNING, false, false, false, false},
      {GameStates::RUNNING, false, true, true, false},
      {GameStates::PAUSED, false, true, false, true},
      {GameStates::GAME_OVER, false, true, false, true},
      {GameStates::REPLAY, false, true, false, false},
      {GameStates::REPLAY, true, false, true, true},
      {GameStates::PAUSED, true, false, true, true},
      {GameStates::RUNNING, true, false, true, true},
  };
  BuildSoundObject(10);
  const int boom = AudioManagerIndices::AUDIO_SOURCE_BOOM;
  for (const Case& c : cases) {
    GameStates::currentState = c.state;
    game::WorldManager::playerManager = c.overworld ? FakeOverworldPlayer() : nullptr;
    // The flag is copied and captured by value, so the hook kept in the static member holds no
    // reference to the loop's case.
    const bool levelManager = c.levelManager;
    AudioSingleton::levelManagerExists = [levelManager] { return levelManager; };
    const std::string name = "state " + std::to_string(c.state) + (c.overworld ? " overworld" : "") +
                             (c.levelManager ? " event" : "");

    engine::AudioSource* source = Source(boom);
    // Voices are counted as a difference around each call, and the count is taken again before the
    // override, so a voice started by the first call is not credited to the second. Stop() then
    // clears the source for the next case.
    int before = source->voiceCount();
    AudioSingleton::PlaySoundEffect(boom);
    EXPECT_EQ(source->voiceCount() - before, c.gated ? 1 : 0) << name;
    before = source->voiceCount();
    AudioSingleton::PlaySoundEffectOverrideGameState(boom);
    EXPECT_EQ(source->voiceCount() - before, c.override ? 1 : 0) << name;
    source->Stop();
  }
}

TEST_F(AudioSingletonTest, PlayedEffectsSoundAtTheirGainTimesTheEffectsVolume) {
  BuildSoundObject(5);
  auto& system = world->GetOrCreateSystem<engine::AudioSystem>();
  for (int k = 0; k < AudioManagerIndices::NUM_AUDIO_EFFECTS; ++k) AudioSingleton::PlaySoundEffect(k);
  world->Tick(testsupport::kFrame);
  auto voices = system.PlayingVoices();
  // Effects play as one-shots; the music beside them is left out.
  std::erase_if(voices, [](const engine::VoiceInfo& v) { return !v.oneShot; });
  ASSERT_EQ(voices.size(), 26u);
  for (const engine::VoiceInfo& voice : voices) {
    // Finds the effect number by matching the voice's source, since the order of the voices is not
    // assumed. If no source matches, k ends at 26 and the assertion stops the test before kEffects
    // is read out of range. Effect 21, for example, should be heard at 0.5 * 0.47 = 0.235.
    int k = 0;
    while (k < 26 && Source(k) != voice.source) ++k;
    ASSERT_LT(k, 26);
    EXPECT_NEAR(voice.gain, 0.5f * AudioManagerIndices::kEffects[k].gain, 1e-5f) << voice.clip;
    EXPECT_FLOAT_EQ(voice.pitch, 1.0f) << voice.clip;
  }

  // A new level reaches the effect sources through InitializeVolumes.
  engine::Preferences::SetInt("GAME_SETTINGS_EFFECTS_VOLUME", 3);
  // Level 3 gives 0.3. Source 0 shows it unchanged, while source 20 multiplies it by its gain of
  // 0.5 and gets 0.15, so the gains are applied again and not lost on a refresh.
  AudioSingleton::InitializeVolumes();
  EXPECT_FLOAT_EQ(Source(0)->volume(), 0.3f);
  EXPECT_FLOAT_EQ(Source(20)->volume(), 0.15f);
}

TEST_F(AudioSingletonTest, PitchIsSetEvenWhenTheGateRefuses) {
  BuildSoundObject();
  const int dot = AudioManagerIndices::AUDIO_SOURCE_BELL_MED;
  AudioSingleton::PlaySoundEffect(dot, 1.5f);
  EXPECT_FLOAT_EQ(Source(dot)->pitch(), 1.5f);
  // PAUSED without an overworld player makes PlaySoundEffect silent, yet the pitch still moves
  // from 1.5 to 2.0. The pitch is therefore written before the gate decides, and a later override
  // play uses the last pitch set.
  GameStates::currentState = GameStates::PAUSED;
  AudioSingleton::PlaySoundEffect(dot, 2.0f);
  EXPECT_FLOAT_EQ(Source(dot)->pitch(), 2.0f);
  AudioSingleton::PlaySoundEffectOverrideGameState(dot);
  EXPECT_FLOAT_EQ(Source(dot)->pitch(), 2.0f);  // The override leaves the pitch alone
  GameStates::currentState = GameStates::PREGAME;
  AudioSingleton::PlaySoundEffect(dot);
  EXPECT_FLOAT_EQ(Source(dot)->pitch(), 1.0f);  // A plain play is back at pitch 1
}

TEST_F(AudioSingletonTest, NumbersOutsideTheCatalogueAreIgnoredWithAWarning) {
  BuildSoundObject();
  auto& system = world->GetOrCreateSystem<engine::AudioSystem>();
  // The limit is the 26 effects, not the number of sources: 26 is refused although a source with
  // that number exists. -1 and 27 lie just outside the source list.
  for (int bad : {-1, 26, 27, 1000}) {
    testsupport::LogCapture log;
    AudioSingleton::PlaySoundEffect(bad);
    AudioSingleton::PlaySoundEffect(bad, 2.0f);
    AudioSingleton::PlaySoundEffectOverrideGameState(bad);
    EXPECT_TRUE(log.Contains("Ignoring unknown sound effect " + std::to_string(bad))) << bad;
  }
  world->Tick(testsupport::kFrame);
  // Effects play as one-shots; the music beside them plays on.
  for (const engine::VoiceInfo& v : system.PlayingVoices()) EXPECT_FALSE(v.oneShot) << v.clip;
  // Source 26 was asked to play at pitch 2.0 above. A pitch still at 1 shows that the number is
  // checked before any source is touched.
  EXPECT_FLOAT_EQ(Source(26)->pitch(), 1.0f);
}

TEST_F(AudioSingletonTest, ASecondSoundObjectRemovesItselfAndTheFirstKeepsPlaying) {
  AudioSingleton* first = BuildSoundObject();
  world->BeginBuild();
  // The Ref tests false once its object is destroyed, so it can be checked after the frame in
  // which the copy removes itself. A plain pointer would dangle there.
  engine::Ref<engine::GameObject> copy = world->CreateObject("SoundManager");
  copy->AddComponent<AudioSingleton>();
  world->EndBuild();
  world->Tick(testsupport::kFrame);
  EXPECT_FALSE(copy);
  EXPECT_EQ(AudioSingleton::instance(), first);
  // The static call must still reach the first object's sources; if the copy had taken over the
  // shared instance or cleared it, no voice would start here.
  AudioSingleton::PlaySoundEffect(AudioManagerIndices::AUDIO_SOURCE_GUI_SELECT);
  EXPECT_EQ(Source(AudioManagerIndices::AUDIO_SOURCE_GUI_SELECT)->voiceCount(), 1);
  EXPECT_TRUE(first->gameObject()->keptAcrossLoads());
}

TEST_F(AudioSingletonTest, WithoutASoundObjectCallsDoNothingAndWarnOnce) {
  BuildSoundObject();  // A sound object seen once; then a scene without one
  world.reset();
  world = std::make_unique<engine::World>();
  // Capturing starts after the world is swapped, so only the three calls below can add lines. They
  // use three different entry points, and the single expected warning shows that they share one
  // "already warned" state.
  testsupport::LogCapture log;
  AudioSingleton::PlaySoundEffect(0);
  AudioSingleton::PlaySoundEffectOverrideGameState(3);
  AudioSingleton::InitializeVolumes();
  EXPECT_EQ(AudioSingleton::instance(), nullptr);
  int warnings = 0;
  for (const auto& line : log.lines) warnings += line.find("No sound object") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}
