// The music player on the persistent sound object, with short clips of its own, on OpenAL
// Soft's loopback device: the playlist in order and shuffled, the skip, the music level and the
// song panel.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Player.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/frame/controls/DefaultControls.h"
#include "game/frame/music/MusicAudioManager.h"
#include "game/frame/music/ParseSongDetails.h"
#include "game/frame/music/ShowSongDetails.h"
#include "game/frame/settings/SettingsManager.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/frame/music/SongClip.h"
#include "support/Fixtures.h"

using game::MusicAudioManager;
using game::ShowSongDetails;
using testsupport::kFrame;
using testsupport::SongClip;
using testsupport::Step;

namespace {

// Runs the music player frame by frame at 64 frames a second, using short generated tones as
// songs. Build stores the music level, makes a new world and puts the playlist on the sound object
// before the build ends, so the first song is already playing when it returns. The tests then step
// frames, press the skip button or change the level, and read the clip, play state and volume from
// the audio source, or the song panel below the sound object. Preferences are kept in memory, so
// nothing carries over from one test to the next through them.
class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Preferences::Use(engine::MakeMemoryPreferences()); }
  void TearDown() override {
    // The world goes first, so its objects are destroyed while the memory preferences are still in
    // place.
    world.reset();
    engine::Preferences::Use(nullptr);
  }

  // The sound object as the first scene carries it, with this playlist.
  MusicAudioManager* Build(std::vector<std::shared_ptr<engine::AudioClip>> playlist, bool shuffle = false,
                           int musicLevel = 10) {
    // Stored before the sound object exists, because the player already follows the level when it
    // starts: with 0 it plays nothing.
    engine::Preferences::SetInt("GAME_SETTINGS_MUSIC_VOLUME", musicLevel);
    // Assigning the new world directly would construct it before the old one is destroyed, and two
    // worlds would exist for a moment. Tests that call Build more than once depend on this order.
    world.reset();
    world = std::make_unique<engine::World>();
    game::InstallControls(*world);
    world->BeginBuild();
    sound = game::BuildSoundObject(*world);
    auto* music = sound->GetComponent<MusicAudioManager>();
    // The playlist and the order must be set before EndBuild, since the player checks its clips
    // and starts the first song by the time Build returns.
    music->audioClip = std::move(playlist);
    music->randomOrder = shuffle;
    world->EndBuild();
    return music;
  }

  MusicAudioManager* Music() const { return MusicAudioManager::instance(); }
  engine::AudioSource* Source() const { return Music()->audio1.get(); }
  // Gives an empty text when there is no source, no clip or nothing playing, so comparing with a
  // song name also checks that it is being heard.
  std::string Playing() const {
    engine::AudioSource* s = Source();
    return s && s->isPlaying() && s->clip ? s->clip->name() : "";
  }
  // The songs that start over `frames` frames, in order.
  std::vector<std::string> Starts(int frames) {
    // The song already set at the call counts as the first start, so the result has one entry
    // before any frame runs.
    std::vector<std::string> out;
    std::shared_ptr<engine::AudioClip> last = Source()->clip;
    if (last) out.push_back(last->name());
    for (int f = 0; f < frames; ++f) {
      Step(*world, 1);
      engine::AudioSource* s = Source();
      // A new song: another clip, or the same one started again (its time back near 0).
      if (s->clip && (s->clip != last || (s->isPlaying() && s->time() < lastTime_ - 0.01f))) out.push_back(s->clip->name());
      last = s->clip;
      // Updated after the comparison, so the next frame can see the time fall. A 0.05 s clip
      // started again drops from about 0.047 to near 0, more than the 0.01 s margin. Without this,
      // a playlist of one clip would show a single start.
      if (s->isPlaying()) lastTime_ = s->time();
    }
    return out;
  }
  // The press takes one frame of its own, which the frame counts in the tests include. The release
  // is set afterwards and takes effect in the next step.
  void PressNextSong() {
    engine::Player& p = engine::Input::player(0);
    p.SetScriptedValue("Next Song", 1.0f);
    Step(*world, 1);
    p.SetScriptedValue("Next Song", 0.0f);
  }
  // Storing the level is not enough: UpdateSettings passes it on to the player, within this call
  // and without a frame.
  void SetMusicLevel(int level) {
    engine::Preferences::SetInt("GAME_SETTINGS_MUSIC_VOLUME", level);
    sound->GetComponent<game::SettingsManager>()->UpdateSettings();
  }
  // Looked up by name below the sound object. It is found while inactive too, which the checks at
  // level 0 rely on.
  engine::GameObject* Displayer() const { return sound->transform().Find("SongDisplayer")->gameObject(); }
  ShowSongDetails* Panel() const { return Displayer()->GetComponent<ShowSongDetails>(); }

  std::unique_ptr<engine::World> world;
  engine::GameObject* sound = nullptr;

 private:
  // The play position Starts saw last, used to recognise the same clip starting again.
  float lastTime_ = 0.0f;
};

}  // namespace

TEST(ParseSongDetails, ArtistBarTitleWithSpaces) {
  struct Case {
    const char* name;
    const char* shown;
  };
  // Underscores become spaces on both sides of the bar. An empty artist still gets its bar, while
  // a name without "!" gets none.
  const Case cases[] = {
      {"Some_Band!Fast_Song", "Some Band | Fast Song"},
      {"Countersteer!Night_Grip", "Countersteer | Night Grip"},
      {"No_Artist_Here", "No Artist Here"},  // No "!": the whole name
      {"A!B!C", "A | B!C"},                   // Split at the first "!"
      {"!Title", " | Title"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(game::ParseSongDetails::GetGoodString(c.name), c.shown) << c.name;
}

TEST_F(MusicTest, StartsThePlaylistInOrderAndWrapsAfterTheLast) {
  testsupport::LogCapture log;
  Build({SongClip("A!One", 0.5f), SongClip("A!Two", 0.5f), SongClip("A!Three", 0.5f)});
  EXPECT_TRUE(log.Contains("Init MusicAudioManager"));
  EXPECT_EQ(Playing(), "A!One");
  // Each step of the level adds 0.07, so level 10 gives 0.7, level 5 gives 0.35 and level 1 gives
  // 0.07.
  EXPECT_FLOAT_EQ(Source()->volume(), 0.7f);
  // A looping source would never reach the end of its song, and the playlist would not move on.
  EXPECT_FALSE(Source()->loop);
  const std::vector<std::string> expected = {"A!One", "A!Two", "A!Three", "A!One", "A!Two"};
  std::vector<std::string> starts = Starts(64 * 3);  // Five half-second songs and more
  // Three seconds leave room for more than five starts, so the surplus is cut off. Taking the
  // minimum keeps resize from padding a list that is too short with empty names.
  starts.resize(std::min(starts.size(), expected.size()));
  EXPECT_EQ(starts, expected);
}

TEST_F(MusicTest, SkipsOnceForTwoPressesOneSecondApartAndNotRightAfterTheStart) {
  Build({SongClip("A!One", 30.0f), SongClip("A!Two", 30.0f), SongClip("A!Three", 30.0f)});
  PressNextSong();  // Within 1.2 s of the start: refused
  EXPECT_EQ(Playing(), "A!One");
  Step(*world, 80);
  // 81 frames after the start, about 1.27 s, so the 1.2 s wait is over.
  PressNextSong();
  EXPECT_EQ(Playing(), "A!Two");
  Step(*world, 63);  // One second after the skip
  PressNextSong();
  EXPECT_EQ(Playing(), "A!Two");
  Step(*world, 20);  // Past 1.2 s since the skip
  // The 85th frame after the skip, about 1.33 s. The refused press lies only 21 frames back, so
  // accepting this one also shows that a refusal does not restart the wait.
  PressNextSong();
  EXPECT_EQ(Playing(), "A!Three");
}

TEST_F(MusicTest, SkipTimerRunsOnRealTimeInAPause) {
  Build({SongClip("A!One", 30.0f), SongClip("A!Two", 30.0f)});
  // The 80 frames below amount to 0.00125 s of game time. A wait counted in game time would still
  // refuse the press.
  engine::Time::SetTimeScale(0.001f);
  Step(*world, 80);  // 1.25 s of real time
  PressNextSong();
  EXPECT_EQ(Playing(), "A!Two");
}

TEST_F(MusicTest, ShuffleWithAvoidanceNeverRepeatsAndOneClipPlaysAgain) {
  // Seeded before Build, which already picks the first song, so the shuffled order is the same in
  // each run.
  engine::Random::Seed(1234);
  Build({SongClip("A!One", 0.05f), SongClip("A!Two", 0.05f), SongClip("A!Three", 0.05f)}, true);
  std::vector<std::string> starts = Starts(64 * 12);
  // A 0.05 s clip lasts a little over three frames, so 768 frames hold far more than 100 songs.
  // The bound guards the loop below against passing on a nearly empty list.
  ASSERT_GE(starts.size(), 100u);
  for (size_t i = 1; i < starts.size(); ++i) ASSERT_NE(starts[i], starts[i - 1]) << "song " << i;
  for (const char* name : {"A!One", "A!Two", "A!Three"}) EXPECT_NE(std::find(starts.begin(), starts.end(), name), starts.end());

  // With a single clip there is no other to change to, so avoiding repeats has to give way or the
  // music would stop after one song.
  Build({SongClip("A!Only", 0.05f)}, true);
  starts = Starts(64);
  EXPECT_GE(starts.size(), 10u);
  EXPECT_EQ(std::count(starts.begin(), starts.end(), "A!Only"), static_cast<long>(starts.size()));
}

TEST_F(MusicTest, LevelZeroStopsAtOnceAndHidesThePanelOneStartsAgainAtSevenHundredths) {
  Build({SongClip("A!One", 30.0f), SongClip("A!Two", 30.0f)});
  Step(*world, 10);
  SetMusicLevel(0);
  // Checked without a step in between: the level change itself stops the song, not a later frame.
  EXPECT_FALSE(Source()->isPlaying());
  EXPECT_EQ(Source()->voiceCount(), 0);
  EXPECT_FALSE(Music()->enabled());
  EXPECT_FALSE(Displayer()->activeSelf());
  // Two more seconds show that the disabled player does not start a next song.
  Step(*world, 64 * 2);
  EXPECT_FALSE(Source()->isPlaying());

  // A fresh capture, so the start message found below comes from the level change and not from
  // Build.
  testsupport::LogCapture log;
  SetMusicLevel(1);
  EXPECT_TRUE(log.Contains("Init MusicAudioManager"));
  EXPECT_TRUE(Music()->enabled());
  EXPECT_EQ(Playing(), "A!One");  // A new pass of the playlist
  EXPECT_FLOAT_EQ(Source()->volume(), 0.07f);
  EXPECT_TRUE(Displayer()->activeSelf());
  EXPECT_TRUE(Panel()->isAnimating);
}

TEST_F(MusicTest, AStartWithMusicOffPlaysNothing) {
  Build({SongClip("A!One", 30.0f)}, false, 0);
  Step(*world, 10);
  EXPECT_FALSE(Source()->isPlaying());
  EXPECT_FALSE(Music()->enabled());
  EXPECT_FALSE(Displayer()->activeSelf());
}

TEST_F(MusicTest, ANewLevelHoldsIntoTheNextSong) {
  Build({SongClip("A!One", 2.0f), SongClip("A!Two", 2.0f)});
  Step(*world, 10);
  SetMusicLevel(5);
  EXPECT_FLOAT_EQ(Source()->volume(), 0.35f);
  // 138 frames since the start are about 2.16 s, just past the end of the first 2 s song.
  Step(*world, 64 * 2);
  EXPECT_EQ(Playing(), "A!Two");
  EXPECT_FLOAT_EQ(Source()->volume(), 0.35f);
}

TEST_F(MusicTest, TheNextSongStartsInAPauseAtTimeScaleOneThousandth) {
  Build({SongClip("A!One", 2.0f), SongClip("A!Two", 2.0f)});
  engine::Time::SetTimeScale(0.001f);
  // 136 frames are 2.125 s of real time but only about 0.002 s of game time, so the change of song
  // cannot depend on game time.
  Step(*world, 64 * 2 + 8);
  EXPECT_EQ(Playing(), "A!Two");
}

TEST_F(MusicTest, AnEmptyPlaylistOrMissingClipsArePassedOver) {
  {
    testsupport::LogCapture log;
    Build({});
    EXPECT_TRUE(log.Contains("AudioManager (SoundManager): There are no audioClips defined!"));
    // Waits past the 1.2 s after which a skip is accepted, so the silence below is not merely a
    // refused press.
    Step(*world, 80);
    PressNextSong();
    EXPECT_FALSE(Source()->isPlaying());
  }
  {
    testsupport::LogCapture log;
    Build({SongClip("A!One", 0.5f), nullptr, SongClip("A!Three", 0.5f), nullptr});
    EXPECT_TRUE(log.Contains("AudioManager (SoundManager): audioClip[1] is not defined!"));
    EXPECT_FALSE(log.Contains("audioClip[3]"));  // The check stops at the first
    std::vector<std::string> starts = Starts(64 * 2);
    starts.resize(std::min<size_t>(starts.size(), 3));
    // The gap at index 1 is passed over after the first song. The one at index 3 is passed over
    // after the third, and the list wraps to index 0.
    EXPECT_EQ(starts, (std::vector<std::string>{"A!One", "A!Three", "A!One"}));
  }
  {
    // Shuffled with nothing to play: picking a song must come to an end without finding a clip, or
    // this would never return.
    Build({nullptr, nullptr}, true);
    Step(*world, 64);
    EXPECT_FALSE(Source()->isPlaying());
  }
  {
    engine::Random::Seed(7);
    Build({nullptr, SongClip("A!Two", 0.05f), nullptr}, true);  // One clip among gaps, shuffled
    std::vector<std::string> starts = Starts(32);
    EXPECT_GE(starts.size(), 5u);
    // The one real clip has to follow itself, although the list has three entries and the order is
    // shuffled.
    EXPECT_EQ(std::count(starts.begin(), starts.end(), "A!Two"), static_cast<long>(starts.size()));
  }
}

TEST_F(MusicTest, ASecondSoundObjectRemovesItselfAndTheFirstPlaysOn) {
  MusicAudioManager* first = Build({SongClip("A!One", 30.0f)});
  world->BeginBuild();
  // The Ref turns false once its object is destroyed, whereas a raw pointer would dangle after the
  // step below.
  engine::Ref<engine::GameObject> copy = game::BuildSoundObject(*world);
  world->EndBuild();
  Step(*world, 2);
  EXPECT_FALSE(copy);
  EXPECT_EQ(MusicAudioManager::instance(), first);
  EXPECT_EQ(world->FindObjectsOfType<MusicAudioManager>().size(), 1u);
  EXPECT_EQ(Playing(), "A!One");
  EXPECT_TRUE(first->gameObject()->keptAcrossLoads());
}

TEST_F(MusicTest, ThePanelSlidesInScrollsTheSongAndSlidesOutOnRealTime) {
  Build({SongClip("Some_Band!Fast_Song", 60.0f)});
  engine::Time::SetTimeScale(0.001f);  // Real time drives it, a pause or not
  ShowSongDetails* panel = Panel();
  ASSERT_NE(panel->SongPanel.get(), nullptr);
  engine::RectTransform* box = panel->SongPanel.get();
  engine::Text* label = panel->songLabel.get();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "Some Band | Fast Song");
  EXPECT_TRUE(box->gameObject()->activeSelf());
  EXPECT_EQ(panel->InPosition, engine::Vec2(-138.0f, -44.0f));
  EXPECT_EQ(panel->LabelOutPosition, engine::Vec2(262.0f, -44.0f));

  Step(*world, 32);  // Half way in
  // The slide covers the 400 units from 262 to -138 in one second, so after 32 frames the panel is
  // near 62. The tolerance of 4 is less than one frame's way of 6.25 units.
  EXPECT_NEAR(box->anchoredPosition().x, 262.0f - 200.0f, 4.0f);
  Step(*world, 34);  // In
  // An exact comparison: at the end of the slide the panel stands on its target instead of close
  // to it.
  EXPECT_EQ(box->anchoredPosition(), panel->InPosition);
  const float scrolled = label->rectTransform()->anchoredPosition().x;
  EXPECT_NEAR(scrolled, 262.0f - 50.0f, 3.0f);  // The short scroll ran beside the slide

  // The text crawls at 50 units a second, drawn only inside its mask.
  Step(*world, 64);
  EXPECT_NEAR(label->rectTransform()->anchoredPosition().x, scrolled - 50.0f, 2.0f);
  auto& ui = world->GetOrCreateSystem<engine::UiSystem>();
  bool clippedLabel = false;
  for (const engine::UiDrawItem& item : ui.BuildDrawList(*world)) {
    // The clip area must also have some width, as a clipped label with an empty area would not be
    // drawn at all.
    if (item.label == label) clippedLabel = item.clipped && item.clipMax.x > item.clipMin.x;
  }
  EXPECT_TRUE(clippedLabel);

  // Until its end has passed the icon, then out and hidden.
  for (int f = 0; f < 64 * 30 && panel->isAnimating; ++f) Step(*world, 1);
  EXPECT_FALSE(panel->isAnimating);
  EXPECT_FALSE(box->gameObject()->activeSelf());
  // The position is taken as the middle of the text, so half the width is added to get its right
  // end.
  const float end = label->rectTransform()->anchoredPosition().x + label->preferredWidth() * 0.5f;
  EXPECT_LE(end, panel->LabelInPosition.x + 30.0f);
  // Keeps the check above meaningful: a text without width would pass the icon much sooner.
  EXPECT_GT(label->preferredWidth(), 100.0f);

  // A skip shows the next song from the start of the slide.
  panel->Animate("Other!Song");
  // The text changes within the call itself, before any frame runs.
  EXPECT_EQ(label->text, "Other | Song");
  EXPECT_TRUE(panel->isAnimating);
  EXPECT_TRUE(box->gameObject()->activeSelf());
}
