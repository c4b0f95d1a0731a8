/*
 * Checks the components that set the volume or the mute flag of audio sources, by building small
 * scenes and reading the sources back. SetVolumeOnAwake is tested on its own object and a child,
 * TempMuteOnAwake across one frame, and PlayerMute on sources picked by tag. Preferences are kept
 * in memory, so the stored effects level is the test's own.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "game/frame/sound/VolumeComponents.h"
#include "support/Fixtures.h"

namespace {

class VolumeComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Preferences::Use(engine::MakeMemoryPreferences()); }
  void TearDown() override { engine::Preferences::Use(nullptr); }
  engine::World world;
};

}  // namespace

TEST_F(VolumeComponentsTest, InterfaceSoundsTakeTheEffectsVolumeAndFollowAChange) {
  engine::Preferences::SetInt("GAME_SETTINGS_EFFECTS_VOLUME", 4);
  world.BeginBuild();
  engine::GameObject* ui = world.CreateObject("AudioForUI");
  auto* own = ui->AddComponent<engine::AudioSource>();
  engine::GameObject* child = world.CreateObject("Click", &ui->transform());
  // Switched off before the build ends, so the child's source gets its 4 / 10 = 0.4 only if the
  // search covers inactive children too.
  child->SetActive(false);
  auto* inChild = child->AddComponent<engine::AudioSource>();
  ui->AddComponent<game::SetVolumeOnAwake>();
  world.EndBuild();
  EXPECT_FLOAT_EQ(own->volume(), 0.4f);
  EXPECT_FLOAT_EQ(inChild->volume(), 0.4f);

  engine::Preferences::SetInt("GAME_SETTINGS_EFFECTS_VOLUME", 9);
  // A changed preference is applied by calling LoadVolume, which sets both sources to 0.9.
  world.Find("AudioForUI")->GetComponent<game::SetVolumeOnAwake>()->LoadVolume();
  EXPECT_FLOAT_EQ(own->volume(), 0.9f);
  EXPECT_FLOAT_EQ(inChild->volume(), 0.9f);
}

TEST_F(VolumeComponentsTest, MenuSoundsAreMutedUntilTheEndOfTheirFirstFrame) {
  world.BeginBuild();
  engine::GameObject* page = world.CreateObject("Page");
  auto* source = page->AddComponent<engine::AudioSource>();
  page->AddComponent<game::TempMuteOnAwake>();
  world.EndBuild();
  EXPECT_TRUE(source->mute);
  world.Tick(testsupport::kFrame);
  EXPECT_FALSE(source->mute);
}

TEST_F(VolumeComponentsTest, PlayerMuteReachesEveryCarAudioObject) {
  engine::GameObject* car = world.CreateObject("Car");
  engine::GameObject* engineSound = world.CreateObject("audio", &car->transform());
  // The tag decides which sources are muted: the untagged "Radio" must stay audible.
  engineSound->tag = "CarAudio";
  auto* carSource = engineSound->AddComponent<engine::AudioSource>();
  auto* other = world.CreateObject("Radio")->AddComponent<engine::AudioSource>();

  game::PlayerMute::MuteAllAudioSources();
  EXPECT_TRUE(carSource->mute);
  EXPECT_FALSE(other->mute);
  game::PlayerMute::UnMuteAllAudioSources();
  EXPECT_FALSE(carSource->mute);
}
