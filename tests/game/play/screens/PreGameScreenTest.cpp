// The pre-game and post-game screen: the score line and rank texts, the scores kept across a
// retry, the game-over sequence's timings in slow motion, Retry during a fade, the ghost answers
// and the saved ghost choice, the start order and leaving the event.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/Base64.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/frame/fades/AutoFade.h"
#include "game/frame/platform/GameMessageDisplay.h"
#include "game/frame/platform/PlatformMobile.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/frontend/leaderboard/LeaderboardScreenUpdater.h"
#include "game/frontend/menu/UIStateCache.h"
#include "game/play/ReplayManager.h"
#include "game/play/scoring/PointsManager.h"
#include "game/play/screens/EventScreensFixture.h"
#include "game/play/screens/pregame/GhostFilterOptions.h"
#include "game/play/screens/pregame/PreGameNavigation.h"
#include "game/play/screens/pregame/ShowGhostDownloadStatus.h"

namespace {

using game::GameStates;
using game::PreGameScreen;
using testsupport::Step;
using Status = game::ShowGhostDownloadStatus::DownloadStatus;
using Filter = game::LeaderboardTypes::GhostCarFilterType;

// RankLine and ScoreLine are called on the class itself, with no world or scene. The entry count
// decides the form: the rows with 100 or 1000 entries expect a share, those with 20 or 5 a place.
TEST(PreGameTexts, RankAmongManyEntriesIsAShareAndAmongFewAPlace) {
  struct Row {
    int rank, entries;
    const char* text;  // Empty: the label stays as it is
  };
  // Shares come in steps of 5: 7 of 100 gives 5 and 13 of 100 gives 15. The ends differ: rank 3
  // stays at 3%, 1 of 1000 (0.1%) is raised to 1%, and 99 of 100 reads as lower 5%, not 1%. Ranks
  // of 0 or below give the empty text in both forms.
  const std::vector<Row> rows = {
      {7, 100, "7 | top 5%"},      {13, 100, "13 | top 15%"},   {3, 100, "3 | top 3%"},
      {60, 100, "60 | lower 40%"}, {99, 100, "99 | lower 5%"},  {1, 1000, "1 | top 1%"},
      {0, 100, ""},                {3, 20, "# 3"},              {1234, 20, "# 1,234"},
      {0, 20, ""},                 {-1, 5, ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(PreGameScreen::RankLine(row.rank, row.entries), row.text) << row.rank << " of " << row.entries;
  }
  EXPECT_EQ(PreGameScreen::ScoreLine(1234567), "1,234,567 pts");
}

// The helpers go through the screen's own Play. PlayRun ends with the post-game screen shown,
// which Retry needs, because Play reloads the scene there instead of starting a countdown. An
// ASSERT that fails in a helper leaves only the helper, and the test goes on with the failure
// recorded.
class PreGameFlow : public testsupport::EventScreensTest {
 protected:
  game::PointsManager* Points() { return game::GameEntryPoint::levelManager->pointsManager.get(); }
  game::ShowGhostDownloadStatus* Icons() { return PreGameScreen::showGhostDownloadStatus.get(); }
  // Plays (after a retry reload: at once), scores `points` and ends the run; returns when the
  // post-game screen is shown.
  void PlayRun(int points) {
    // After a retry reload the state is already RUNNING, so both this call and the wait below are
    // skipped.
    if (State() == GameStates::PREGAME) PreGame()->Play();
    // The limit of 384 frames leaves room for the full countdown, which takes 299.
    for (int k = 0; k < 64 * 6 && State() != GameStates::RUNNING; ++k) Step(*world, 1);
    ASSERT_EQ(State(), GameStates::RUNNING);
    // Set right before GameOver with no frame in between, so the run ends with exactly this score.
    Points()->totalPoints = points;
    game::GameEntryPoint::levelManager->GameOver(true);
    // The sequence takes about 2.7 s of real time in slow motion, so 4 s is enough.
    for (int k = 0; k < 64 * 4 && !PreGame()->navigationShown(); ++k) Step(*world, 1);
    ASSERT_TRUE(PreGame()->navigationShown());
    // The white flash of the sequence ends after the screen is back.
    for (int k = 0; k < 64 * 5 && game::AutoFade::Fading(); ++k) Step(*world, 1);
    // A following Retry depends on this, because Play does nothing while a fade runs and the old
    // scene would stay.
    ASSERT_FALSE(game::AutoFade::Fading());
  }
  void Retry() {
    // The reference turns null once the old scene's screen is destroyed, which tells the reloaded
    // screen from the old one although both are found under the same name.
    engine::Ref<PreGameScreen> before(PreGame());
    PreGame()->Play();
    // Waits for both signs of a finished reload: the old screen is gone, and the new one has
    // started its run and cleared the flag.
    for (int k = 0; k < 64 * 3 && (before.get() || PreGameScreen::IsReloadingEventScene); ++k) Step(*world, 1);
    ASSERT_FALSE(before.get());
  }
  void WritePersonalBest(const std::string& base64) {
    // Call it before StartEvent, since the ghost is fetched while the screen starts. The temporary
    // stream closes at the end of the statement, so the file is complete by then.
    std::ofstream(game::PlatformMobile::PersonalBestReplayPath(game::Leaderboard::Drift_Track_1)) << base64;
  }
};

TEST_F(PreGameFlow, BeforeAnyRunTheScoreLineShowsDashesAndThePlayButton) {
  StartEvent();
  EXPECT_EQ(TextAt("PreGame/ScoreInfo/Score/Value"), "-");
  EXPECT_EQ(TextAt("PreGame/ScoreInfo/PersonalBest/Value"), "-");  // A best of 0
  EXPECT_EQ(TextAt("PreGame/ScoreInfo/Rank/Value"), "-");
  EXPECT_EQ(TextAt("PreGame/LevelInfo/GameMode"), "Drift");
  // The two screens word the same mode 0 differently, so each text is checked.
  EXPECT_EQ(TextAt("LevelPauseOverlay/Canvas/SafeRegionScale/LevelInfo/GameModeLabel"), "Drift Circuit");
  EXPECT_TRUE(Shown("PreGame/Navigation/Play"));
  EXPECT_FALSE(Shown("PreGame/PostGameNavigation"));
  EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), At("PreGame/Navigation/Play"));
}

TEST_F(PreGameFlow, ARunWithNoPointsAfterAScoredOneShowsTheEarlierScore) {
  StartEvent();
  PlayRun(1234567);
  EXPECT_EQ(TextAt("PreGame/ScoreInfo/Score/Value"), "1,234,567 pts");
  EXPECT_TRUE(Shown("PreGame/PostGameNavigation/Retry"));
  EXPECT_FALSE(Shown("PreGame/Navigation"));
  EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), At("PreGame/PostGameNavigation/Retry"));
  Retry();
  // The retry's run starts at once, and its screen keeps the score of the run before.
  EXPECT_EQ(State(), GameStates::RUNNING);
  EXPECT_FALSE(Countdown()->IsCountdownRunning);
  PlayRun(0);
  EXPECT_EQ(TextAt("PreGame/ScoreInfo/Score/Value"), "1,234,567 pts");
  // The score is a static, so it outlives the reload, and a run of 0 points does not overwrite it.
  EXPECT_EQ(PreGameScreen::LastPlayScore, 1234567);
}

TEST_F(PreGameFlow, TheGameOverSequenceRunsInSlowMotion) {
  StartEvent();
  PreGame()->Play();
  for (int k = 0; k < 64 * 6 && State() != GameStates::RUNNING; ++k) Step(*world, 1);
  Points()->totalPoints = 4200;
  auto* blur = world->FindWithTag("MainCamera")->GetComponent<engine::BlurEffect>();
  game::GameEntryPoint::levelManager->GameOver(true);
  // Checked before any frame runs: GameOver itself sets the speed, the blur and the texts.
  EXPECT_EQ(engine::Time::timeScale(), 0.2f);
  EXPECT_TRUE(blur->enabled());
  EXPECT_TRUE(Shown("GameOverOverlay/GameOverOverlayGroup"));
  EXPECT_EQ(TextAt("GameOverOverlay/GameOverOverlayGroup/Text/MasteryLabel"), "Finished!");
  EXPECT_EQ(TextAt("GameOverOverlay/GameOverOverlayGroup/Text/PointsLabel"), "4,200 pts");
  // StartedClip sees only sounds that began in the last frame, so exactly one frame is run before
  // asking.
  Step(*world, 1);
  EXPECT_TRUE(StartedClip("bass_drop_1"));
  // Each holds the first frame of its event. One that never comes stays at -1 and fails the timing
  // checks below.
  int flash = -1, done = -1;
  for (int frame = 1; frame < 64 * 5 && done < 0; ++frame) {
    Step(*world, 1);
    if (flash < 0 && game::AutoFade::Fading()) flash = frame;
    if (engine::Time::timeScale() == 1.0f) done = frame;
  }
  // The banner's 0.1 s and the wait of 0.3 s of game time last 2 s at 0.2; the wait of 0.14 s
  // after the flash 0.7 s.
  EXPECT_NEAR(flash / 64.0, 2.0, 3.0 / 64.0);
  // Counted from the flash, so a late flash does not add to this wait. 0.7 s is 44.8 frames, so 42
  // to 47 frames pass.
  EXPECT_NEAR((done - flash) / 64.0, 0.7, 3.0 / 64.0);
  EXPECT_FALSE(Shown("GameOverOverlay/GameOverOverlayGroup"));
  EXPECT_TRUE(Shown("PreGame/PostGameNavigation"));
  EXPECT_TRUE(PreGame()->guiCamera.get()->activeSelf());
}

TEST_F(PreGameFlow, RetryDuringAFadeChangesNothing) {
  StartEvent();
  PlayRun(10);
  ASSERT_EQ(State(), GameStates::GAME_OVER);
  // The fade loads no scene. It must really have started, or Play below would take the ordinary
  // retry path.
  ASSERT_TRUE(game::AutoFade::FadeForFun(game::AutoFade::kNoScene, 0.5f, 0.5f, engine::Vec4(1.0f)));
  PreGame()->Play();
  EXPECT_FALSE(PreGameScreen::IsReloadingEventScene);
  // Waiting the fade out shows that the press was dropped, not kept back until the fade ended.
  for (int k = 0; k < 64 * 3 && game::AutoFade::Fading(); ++k) Step(*world, 1);
  ASSERT_FALSE(game::AutoFade::Fading());
  EXPECT_EQ(State(), GameStates::GAME_OVER);
  EXPECT_TRUE(PreGame()->navigationShown());
}

TEST_F(PreGameFlow, GhostAnswersForAnotherBoardEmptyAndCorrupt) {
  // 1 is the personal best choice. It is saved before StartEvent because the screen reads it while
  // starting.
  game::SaveGame::SetInt("SELECTED_GHOST_FILTER", 1);
  // No personal best yet: no ghost and no message.
  StartEvent();
  EXPECT_EQ(PreGame()->GhostFilterCurrent(), Filter::OnlyMe);
  EXPECT_EQ(Icons()->downloadStatus, Status::HIDDEN);
  EXPECT_NE(TextAt("MessageDisplay/Panel/Label"), "Replay data was corrupted.");
  // A message may be on the label already or still be queued, so both places are checked.
  for (const auto& m : game::GameMessageDisplay::pendingMessages()) EXPECT_NE(m.msg, "Replay data was corrupted.");
  game::ReplayManager& replays = game::ReplayManager::Instance();
  EXPECT_EQ(replays.pendingGhostReplayData, nullptr);
  // The board is noted even when there is no ghost for it.
  EXPECT_EQ(replays.pendingGhostLeaderboard, game::Leaderboard::Drift_Track_1);

  // Bytes that do not parse: the message and the failed icons.
  Fresh();
  game::SaveGame::SetInt("SELECTED_GHOST_FILTER", 1);
  // The text is valid base64, so it is the unpacking that fails, not the decoding.
  WritePersonalBest("bm90IGEgcmVwbGF5");  // "not a replay"
  testsupport::LogCapture log;
  StartEvent();
  EXPECT_TRUE(log.Contains("Downloaded ghost data from leaderboard entry but couldn't unpack it!"));
  EXPECT_EQ(Icons()->downloadStatus, Status::DOWNLOADFAILED);
  EXPECT_TRUE(Shown("MessageDisplay/Panel"));
  EXPECT_EQ(TextAt("MessageDisplay/Panel/Label"), "Replay data was corrupted.");
  EXPECT_TRUE(Shown("PreGame/Icons/PreGame_DownloadFailedIconSelected"));
  EXPECT_FALSE(Shown("PreGame/Icons/PreGame_DownloadingIconSelected"));

  // An answer for another board is dropped.
  game::GameMessageDisplay::pendingMessages().clear();
  // The event is on Drift_Track_1. This payload would not parse either, so handling it would leave
  // the status as it is but queue a message; the queue emptied above is what shows the drop.
  PreGameScreen::GhostFetched(game::Leaderboard::Drift_Track_2, Filter::OnlyMe, {'x'});
  EXPECT_EQ(Icons()->downloadStatus, Status::DOWNLOADFAILED);
  EXPECT_TRUE(game::GameMessageDisplay::pendingMessages().empty());
  EXPECT_EQ(game::ReplayManager::Instance().pendingGhostLeaderboard, game::Leaderboard::Drift_Track_1);

  // A personal best that parses: the pending ghost of the next run.
  Fresh();
  game::SaveGame::SetInt("SELECTED_GHOST_FILTER", 1);
  std::ifstream recorded(std::string(COUNTERSTEER_TEST_DATA) + "/replay/recorded.xml", std::ios::binary);
  std::string xml((std::istreambuf_iterator<char>(recorded)), std::istreambuf_iterator<char>());
  // A file that cannot be opened also reads as empty, so this stops before an empty best is
  // written.
  ASSERT_FALSE(xml.empty());
  WritePersonalBest(engine::Base64::Encode(std::vector<uint8_t>(xml.begin(), xml.end())));
  StartEvent();
  EXPECT_EQ(Icons()->downloadStatus, Status::DOWNLOADED);
  ASSERT_NE(game::ReplayManager::Instance().pendingGhostReplayData, nullptr);
  EXPECT_GT(game::ReplayManager::Instance().pendingGhostReplayData->keys.size(), 0u);
  EXPECT_FALSE(Shown("PreGame/Icons/PreGame_DownloadFailedIconSelected"));

  // A failed request: the reason on the next line.
  PreGameScreen::GhostFetchFailed("Not signed in");
  // No frame has run since the call, so the message is still queued. The check also guards front()
  // below.
  ASSERT_EQ(game::GameMessageDisplay::pendingMessages().size(), 1u);
  EXPECT_EQ(game::GameMessageDisplay::pendingMessages().front().msg, "Error loading ghost:\nNot signed in");
}

TEST_F(PreGameFlow, ASavedGhostChoiceOutsideTheRowIsTakenAsTheLast) {
  game::SaveGame::SetInt("SELECTED_GHOST_FILTER", 2);
  StartEvent();
  EXPECT_EQ(PreGame()->GhostFilterCurrent(), Filter::OnlyMe);
  auto* row = At("PreGame/Navigation/GhostRow/Row")->GetComponent<game::GhostFilterOptions>();
  // The row has two choices, 0 and 1, so the saved 2 is brought down to 1.
  EXPECT_EQ(row->index, 1);
  EXPECT_EQ(TextAt("PreGame/Navigation/GhostRow/Selected/Label"), "Personal Best Ghost");
  EXPECT_EQ(game::SaveGame::GetInt("SELECTED_GHOST_FILTER", -1), 2);  // Nothing written yet
  // Right at "Personal" changes nothing and saves nothing.
  row->Next();
  EXPECT_EQ(row->index, 1);
  EXPECT_EQ(game::SaveGame::GetInt("SELECTED_GHOST_FILTER", -1), 2);
  // A real move from 1 to 0 saves at once, unlike the press at the end of the row.
  row->Previous();
  EXPECT_EQ(row->index, 0);
  EXPECT_EQ(PreGame()->GhostFilterCurrent(), Filter::None);
  EXPECT_EQ(game::SaveGame::GetInt("SELECTED_GHOST_FILTER", -1), 0);
  EXPECT_EQ(TextAt("PreGame/Navigation/GhostRow/Selected/Label"), "No Ghost");
}

TEST_F(PreGameFlow, TheScreenStartsAfterTheLevelManagerSoTheGhostAnswerReachesIt) {
  game::SaveGame::SetInt("SELECTED_GHOST_FILTER", 1);
  WritePersonalBest("bm90IGEgcmVwbGF5");
  StartEvent();
  // The lower order starts first, so the level manager is in place before the screen asks for its
  // ghost.
  EXPECT_LT(world->FindObjectOfType<game::GameEntryPoint>()->ExecutionOrder(), PreGame()->ExecutionOrder());
  // The answer came while the screen started: it found the screen through the level manager.
  EXPECT_EQ(Icons()->downloadStatus, Status::DOWNLOADFAILED);
}

TEST_F(PreGameFlow, LeavingAfterGameOverResetsTheEventAndTheMenusSoundAgain) {
  StartEvent();
  PlayRun(500);
  ASSERT_EQ(State(), GameStates::GAME_OVER);
  // With this set, leaving leads to the main menu, scene 40, although the method is named for the
  // overworld.
  game::UIStateCache::SpawnInMainMenuEventList = true;
  PreGameScreen::IsReloadingEventScene = true;  // As left by a restart whose reload never came
  world->Find("PreGame")->GetComponent<game::PreGameNavigation>()->GoToOverworld(true);
  // No frame has run yet: the call itself resets the statics, which would otherwise carry over
  // into the next event.
  EXPECT_EQ(State(), GameStates::PREGAME);
  EXPECT_FALSE(PreGameScreen::HasPlayedOneGame);
  EXPECT_EQ(PreGameScreen::LastPlayScore, 0);
  EXPECT_FALSE(PreGameScreen::IsReloadingEventScene);
  for (int k = 0; k < 64 * 5 && world->activeScene().number != 40; ++k) Step(*world, 1);
  ASSERT_EQ(world->activeScene().number, 40);
  Step(*world, 2);
  game::AudioSingleton::PlaySoundEffect(game::AudioManagerIndices::AUDIO_SOURCE_GUI_AFFIRMATIVE);
  Step(*world, 1);
  EXPECT_TRUE(StartedClip("ui_click"));
}

TEST_F(PreGameFlow, ABoardOutsideTheTableOpensNoLeaderboardScreen) {
  StartEvent();
  testsupport::LogCapture log;
  // Saved only after the event has loaded with a valid board, because GoToLeaderboard reads the
  // value when it is called.
  game::SaveGame::SetInt("PLAYER_PREFS_CURRENT_LEADERBOARD_ENUM", 33);
  world->Find("PreGame")->GetComponent<game::PreGameNavigation>()->GoToLeaderboard();
  EXPECT_TRUE(log.Contains("The saved leaderboard 33 is no event: no leaderboard screen"));
}

}  // namespace
