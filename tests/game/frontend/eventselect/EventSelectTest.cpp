// The event page: the modes and tracks the save offers, in order; stepping the rows; remembered
// rows outside the lists; the silhouette and the track name; and Play.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Graphic.h"
#include "game/frame/save/SaveGame.h"
#include "game/frontend/eventselect/EventTrackLists.h"
#include "game/frontend/leaderboard/LeaderboardScreenUpdater.h"
#include "game/frontend/menu/MainMenuFixture.h"

namespace {

using game::EventMode;
using game::LeaderboardScreenUpdater;
using game::UIStateCache;
using testsupport::Step;

// Opens the main menu on a prepared save and checks what the event page's two rows offer, show and
// start. The mode row picks one of the track lists, the track row picks an entry in it, and both
// choices are kept in UIStateCache, which outlives the scene. Save keys and remembered rows
// therefore have to be set before OpenMenu, where the lists are built and the rows restored. Play
// then hands the chosen entry's scene to AutoFade, which passes through a loading scene on the
// way. Time runs at 64 frames a second.
class EventSelect : public testsupport::MainMenuTest {
 protected:
  // The lists are indexed by the EventMode value, not by the place in the mode row: with only the
  // first night event open, "txt_Midnight" is the third mode listed, yet its boards are read under
  // Night_Drift. The casts to int let the tables below give plain board numbers.
  static std::vector<int> Boards(const game::LeaderboardSelectOptions& row, EventMode mode) {
    std::vector<int> out;
    for (game::Leaderboard b : row.tracks[static_cast<size_t>(mode)].LeaderboardEnums) out.push_back(static_cast<int>(b));
    return out;
  }
  std::string TrackLabel() { return TextAt("Canvas/SelectEvent/TrackRow/Selected/Label"); }
  std::string ModeLabel() { return TextAt("Canvas/SelectEvent/ModeRow/Selected/Label"); }
};

TEST_F(EventSelect, TheSaveDecidesWhichModesAndTracksAreListedInOrder) {
  using Keys = std::vector<std::pair<const char*, int>>;
  const Keys worlds2to5 = {{"WORLD_2_IS_UNLOCKED", 1}, {"WORLD_3_IS_UNLOCKED", 1}, {"WORLD_4_IS_UNLOCKED", 1},
                           {"WORLD_5_IS_UNLOCKED", 1}};
  struct Case {
    const char* name;
    Keys save;
    std::vector<std::string> modes;
    std::vector<int> tutorial, drift, davideziza, mountain, night;
  };
  // Each world appends its boards to the lists, so the order is by world and not by number: in
  // Drift, world 2 adds 17 and 19 before world 3 adds 15 and 16. A mode is listed once it has a
  // track, as Driftkhana is from world 2 on. HAS_COMPLETED_GAME alone gives the same lists as the
  // four world keys, but night tracks still need their own flags.
  const Case cases[] = {
      {"fresh", {}, {"txt_Tutorial", "txt_Drift"}, {0, 1, 2}, {14, 18}, {}, {}, {}},
      {"W2",
       {{"WORLD_2_IS_UNLOCKED", 1}},
       {"txt_Tutorial", "txt_Drift", "txt_Driftkhana"},
       {0, 1, 2, 3, 4},
       {14, 18, 17, 19},
       {5, 6},
       {},
       {}},
      {"W2 W3",
       {{"WORLD_2_IS_UNLOCKED", 1}, {"WORLD_3_IS_UNLOCKED", 1}},
       {"txt_Tutorial", "txt_Drift", "txt_Driftkhana"},
       {0, 1, 2, 3, 4},
       {14, 18, 17, 19, 15, 16},
       {5, 6, 7, 8},
       {},
       {}},
      {"W2 W3 W4",
       {{"WORLD_2_IS_UNLOCKED", 1}, {"WORLD_3_IS_UNLOCKED", 1}, {"WORLD_4_IS_UNLOCKED", 1}},
       {"txt_Tutorial", "txt_Drift", "txt_Driftkhana", "txt_Mtn"},
       {0, 1, 2, 3, 4},
       {14, 18, 17, 19, 15, 16, 20, 21},
       {5, 6, 7, 8, 9, 10, 13},
       {24, 25},
       {}},
      {"W2 to W5",
       worlds2to5,
       {"txt_Tutorial", "txt_Drift", "txt_Driftkhana", "txt_Mtn"},
       {0, 1, 2, 3, 4},
       {14, 18, 17, 19, 15, 16, 20, 21, 22, 23},
       {5, 6, 7, 8, 9, 10, 13, 11, 12},
       {24, 25, 26, 27},
       {}},
      {"completed",
       {{"HAS_COMPLETED_GAME", 1}},
       {"txt_Tutorial", "txt_Drift", "txt_Driftkhana", "txt_Mtn"},
       {0, 1, 2, 3, 4},
       {14, 18, 17, 19, 15, 16, 20, 21, 22, 23},
       {5, 6, 7, 8, 9, 10, 13, 11, 12},
       {24, 25, 26, 27},
       {}},
      {"completed, every night event",
       {{"HAS_COMPLETED_GAME", 1},
        {"WORLD_1_NIGHT_EVENT_UNLOCKED", 1},
        {"WORLD_2_NIGHT_EVENT_UNLOCKED", 1},
        {"WORLD_3_NIGHT_EVENT_UNLOCKED", 1},
        {"WORLD_4_NIGHT_EVENT_UNLOCKED", 1},
        {"WORLD_5_NIGHT_EVENT_UNLOCKED", 1}},
       {"txt_Tutorial", "txt_Drift", "txt_Driftkhana", "txt_Mtn", "txt_Midnight"},
       {0, 1, 2, 3, 4},
       {14, 18, 17, 19, 15, 16, 20, 21, 22, 23},
       {5, 6, 7, 8, 9, 10, 13, 11, 12},
       {24, 25, 26, 27},
       {28, 29, 30, 31, 32}},
      {"N1 only", {{"WORLD_1_NIGHT_EVENT_UNLOCKED", 1}}, {"txt_Tutorial", "txt_Drift", "txt_Midnight"}, {0, 1, 2},
       {14, 18}, {}, {}, {28}},
      // A night flag kept for a world that is no longer open offers no track: no Night mode.
      {"N2 without W2", {{"WORLD_2_NIGHT_EVENT_UNLOCKED", 1}}, {"txt_Tutorial", "txt_Drift"}, {0, 1, 2}, {14, 18}, {},
       {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the keys of the case before; otherwise "N1 only", which follows the completed saves,
    // would still list their worlds.
    Fresh();
    for (auto [key, value] : c.save) game::SaveGame::SetInt(key, value);
    OpenMenu();
    game::ModeSelectOptions* modes = Modes();
    game::LeaderboardSelectOptions* tracks = Tracks();
    ASSERT_TRUE(modes && tracks);
    EXPECT_EQ(modes->stringList, c.modes);
    // optionListLength holds the last valid index, not the count: two modes give 1.
    EXPECT_EQ(modes->optionListLength, static_cast<int>(c.modes.size()) - 1);
    EXPECT_EQ(Boards(*tracks, EventMode::Tutorial), c.tutorial);
    EXPECT_EQ(Boards(*tracks, EventMode::Drift_Track), c.drift);
    EXPECT_EQ(Boards(*tracks, EventMode::Davideziza), c.davideziza);
    EXPECT_EQ(Boards(*tracks, EventMode::Mtn_Drift), c.mountain);
    EXPECT_EQ(Boards(*tracks, EventMode::Night_Drift), c.night);
    // Scenes are board + 7; the pictures are named by the track's code.
    const auto& drift = tracks->tracks[static_cast<size_t>(EventMode::Drift_Track)];
    for (size_t i = 0; i < drift.LeaderboardEnums.size(); ++i) {
      EXPECT_EQ(drift.SceneList[i], static_cast<int>(drift.LeaderboardEnums[i]) + 7);
    }
  }
}

// Entries count only the tracks that are open, so the picture has to follow the board and not the
// position. With night events 1 and 5 open, Night entry 1 is ND5, and Drift entry 1 is board 18,
// which is DT5.
TEST_F(EventSelect, EachTrackListsThePictureOfItsOwnCode) {
  for (const char* key : {"HAS_COMPLETED_GAME", "WORLD_1_NIGHT_EVENT_UNLOCKED", "WORLD_5_NIGHT_EVENT_UNLOCKED"}) {
    game::SaveGame::SetInt(key, 1);
  }
  OpenMenu();
  game::LeaderboardSelectOptions* tracks = Tracks();
  ASSERT_TRUE(tracks);
  struct Case {
    EventMode mode;
    size_t entry;
    const char* picture;
  };
  // Both obstacle-course tutorials show the second obstacle course's picture.
  const Case cases[] = {
      {EventMode::Tutorial, 0, "Textures/TrackSilhouettes/TUT1"},
      {EventMode::Tutorial, 3, "Textures/TrackSilhouettes/DA2"},
      {EventMode::Tutorial, 4, "Textures/TrackSilhouettes/DA2"},
      {EventMode::Drift_Track, 1, "Textures/TrackSilhouettes/DT5"},
      {EventMode::Drift_Track, 9, "Textures/TrackSilhouettes/DT10"},
      {EventMode::Davideziza, 0, "Textures/TrackSilhouettes/DA1"},
      {EventMode::Mtn_Drift, 3, "Textures/TrackSilhouettes/MTNDT4"},
      {EventMode::Night_Drift, 1, "Textures/TrackSilhouettes/ND5"},
  };
  for (const Case& c : cases) {
    const auto& t = tracks->tracks[static_cast<size_t>(c.mode)];
    // Ends the test before the next line could index past a list that came out too short.
    ASSERT_LT(c.entry, t.ImageList.size()) << c.picture;
    EXPECT_EQ(t.ImageList[c.entry], c.picture);
  }
  // The picture and board lists are read with the same index, so they must stay equally long in
  // every mode.
  for (const auto& t : tracks->tracks) EXPECT_EQ(t.ImageList.size(), t.LeaderboardEnums.size());
}

TEST_F(EventSelect, StepsMoveWithinTheListsAndAModeStepGoesBackToItsFirstTrack) {
  game::SaveGame::SetInt("WORLD_2_IS_UNLOCKED", 1);
  OpenMenu();
  game::ModeSelectOptions* modes = Modes();
  game::LeaderboardSelectOptions* tracks = Tracks();
  EXPECT_EQ(modes->selectedMode, 0);
  EXPECT_EQ(LeaderboardScreenUpdater::GetCurrentLeaderboard(), game::Leaderboard::Drift_Tutorial_1);
  modes->Next();
  EXPECT_EQ(modes->selectedMode, 1);
  EXPECT_EQ(UIStateCache::EventScreenModeIndex, 1);
  EXPECT_EQ(ModeLabel(), "txt_Drift");
  // With world 2 open the Drift list is 14, 18, 17, 19, so two steps land on board 17,
  // Drift_Track_4, and not on the third track by number.
  tracks->Next();
  tracks->Next();
  EXPECT_EQ(tracks->index, 2);
  EXPECT_EQ(UIStateCache::EventScreenEventIndex, 2);
  EXPECT_EQ(LeaderboardScreenUpdater::GetCurrentLeaderboard(), game::Leaderboard::Drift_Track_4);
  EXPECT_EQ(TrackLabel(), "txt_Yokohama1");

  modes->Next();
  EXPECT_EQ(modes->selectedMode, 2);
  EXPECT_EQ(tracks->index, 0) << "a mode step resets the track";
  EXPECT_EQ(UIStateCache::EventScreenEventIndex, 0);
  EXPECT_EQ(LeaderboardScreenUpdater::GetCurrentLeaderboard(), game::Leaderboard::Driftkhana_Track_1);
  EXPECT_EQ(TrackLabel(), "txt_Nagano1");
  // The ends do not wrap.
  modes->Next();
  EXPECT_EQ(modes->selectedMode, 2);
  EXPECT_EQ(tracks->index, 0);
  tracks->Previous();
  EXPECT_EQ(tracks->index, 0);
  // Driftkhana has two tracks here, boards 5 and 6, so the second step finds the row already at
  // its last index, 1.
  tracks->Next();
  tracks->Next();
  EXPECT_EQ(tracks->index, 1);

  // Leaving and coming back keeps the rows.
  world->LoadSceneNow(kMenu);
  // The new scene has rows of its own, which take their places from UIStateCache. They are looked
  // up again below because modes and tracks belong to the scene that was replaced.
  Step(*world, 2);
  EXPECT_EQ(Modes()->selectedMode, 2);
  EXPECT_EQ(Tracks()->index, 1);
  EXPECT_EQ(TrackLabel(), "txt_Sendai1");
}

TEST_F(EventSelect, RememberedRowsOutsideTheListsAreClampedAndLogged) {
  testsupport::LogCapture log;
  UIStateCache::EventScreenModeIndex = 1;
  // A fresh save lists two Drift tracks, so 9 comes down to index 1, board 18. The log line names
  // the index as it was remembered, before the clamp.
  UIStateCache::EventScreenEventIndex = 9;
  OpenMenu();
  EXPECT_TRUE(log.Contains("Invalid index in LeaderboardSelectOptions: 9 mode: 1"));
  EXPECT_EQ(Tracks()->index, 1);
  EXPECT_EQ(LeaderboardScreenUpdater::GetCurrentLeaderboard(), game::Leaderboard::Drift_Track_5);
  EXPECT_EQ(TrackLabel(), "txt_Kobe1");

  Fresh();
  testsupport::LogCapture again;
  // Only Tutorial and Drift are listed on a fresh save, so 4 comes down to 1, the last mode, and
  // not back to the first.
  UIStateCache::EventScreenModeIndex = 4;
  OpenMenu();
  EXPECT_TRUE(again.Contains("Invalid index in ModeSelectOptions: 4"));
  EXPECT_EQ(Modes()->index, 1);
  EXPECT_EQ(Modes()->selectedMode, 1);
  EXPECT_EQ(ModeLabel(), "txt_Drift");
}

TEST_F(EventSelect, PlayStartsTheChosenEventOnceWithItsPresence) {
  OpenMenu();
  Modes()->Next();
  Tracks()->Next();
  // A fade already running takes no request: Play leaves nothing behind.
  ASSERT_TRUE(game::AutoFade::FadeForFun(game::AutoFade::kNoScene, 0.5f, 0.5f, engine::Vec4(0.0f, 0.0f, 0.0f, 1.0f)));
  Tracks()->Play();
  EXPECT_TRUE(recorder->presences.empty());
  EXPECT_FALSE(UIStateCache::SpawnInMainMenuEventList);
  EXPECT_NE(game::AutoFade::existing()->NavigateToScene, 25);
  // The first fade has to finish before Play can be accepted. The limit of 3 s makes a fade that
  // never ends fail at the assertion below instead of hanging the test.
  for (int i = 0; i < 64 * 3 && game::AutoFade::Fading(); ++i) Step(*world, 1);
  ASSERT_FALSE(game::AutoFade::Fading());

  Tracks()->Play();
  ASSERT_EQ(recorder->presences, std::vector<std::string>{"txt_Kobe1"});
  EXPECT_TRUE(UIStateCache::SpawnInMainMenuEventList);
  ASSERT_TRUE(game::AutoFade::Fading());
  // Drift entry 1 is board 18, and 18 + 7 gives scene 25.
  EXPECT_EQ(game::AutoFade::existing()->NavigateToScene, 25);
  // The fade begun by the call before is still running, so this press is refused and reports no
  // second presence.
  Tracks()->Play();
  EXPECT_EQ(recorder->presences.size(), 1u) << "one fade";
  Step(*world, 1);
  engine::Vec4 colour = game::AutoFade::existing()->overlayColor();
  // The conversion to Vec3 drops the alpha, which is still changing this early in the fade.
  EXPECT_EQ(engine::Vec3(colour), engine::Vec3(1.0f)) << "a white fade";
  // The fade out takes 0.9 s: the loading scene comes in at its end.
  int frames = 1;
  // Scene 3 is the loading scene. The count starts at 1 for the frame already stepped for the
  // colour check, and 0.9 s is 57.6 frames, so 56 to 59 pass.
  while (SceneNumber() != 3 && frames < 128) {
    Step(*world, 1);
    ++frames;
  }
  EXPECT_NEAR(frames / 64.0, 0.9, 2.0 / 64.0);
  for (int i = 0; i < 64 * 4 && SceneNumber() != 25; ++i) Step(*world, 1);
  EXPECT_EQ(SceneNumber(), 25);
}

TEST_F(EventSelect, TheTrackShowsItsSilhouetteInBlackOrNothingWhenThePictureIsMissing) {
  testsupport::LogCapture log;
  OpenMenu();
  auto* image = world->Find("Canvas/SelectEvent/TrackCard/TrackSilhouette")->GetComponent<engine::Image>();
  ASSERT_TRUE(image);
  Modes()->Next();
  // The expected result depends on whether the picture can be found where the test runs, so both
  // outcomes are covered. Drift is the selected mode by now and its first track, board 14, uses
  // DT1.
  std::string texture = game::LeaderboardSelectOptions::SilhouetteTexture("Textures/TrackSilhouettes/DT1");
  if (texture.empty()) {
    EXPECT_FALSE(image->enabled()) << "no black box in place of a missing picture";
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& l) { return l.find("TrackSilhouettes/DT1") != std::string::npos; }),
              1)
        << "logged once";
    // Going away and back asks for DT1 again; the count must stay at 1, so a missing picture is
    // reported on the first request and not on later ones.
    Tracks()->Next();
    Tracks()->Previous();
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& l) { return l.find("TrackSilhouettes/DT1") != std::string::npos; }),
              1);
  } else {
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(image->sprite.texture, texture);
    EXPECT_EQ(image->color, engine::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
  }
  // A name that climbs out of the silhouette folder gives the same empty result as a missing
  // picture.
  EXPECT_EQ(game::LeaderboardSelectOptions::SilhouetteTexture("Textures/TrackSilhouettes/../../x"), "");
}

}  // namespace
