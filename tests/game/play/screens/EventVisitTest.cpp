// One whole visit to the first drift circuit (scene 21) played by the scripted input the
// command-line check also runs: the pre-game screen with Play selected, the countdown, a drift,
// the pause screen with Continue and with Finish, the game-over sequence, the post-game screen
// with Retry and the run's score, the retry's reload running at once with the same pending
// ghost, and leaving the event with the screen's statics reset.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "engine/core/CommandLine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/frame/FrameFixture.h"
#include "game/play/GameStates.h"
#include "game/play/ReplayManager.h"
#include "game/play/scoring/PointsManager.h"
#include "game/play/screens/CountdownTimer.h"
#include "game/play/screens/LevelPauseScreen.h"
#include "game/play/screens/PreGameScreen.h"
#include "game/play/session/GameEntryPoint.h"
#include "game/play/session/LevelManager.h"
#include "game/scenes/SceneList.h"

namespace {

using game::GameStates;
using game::PreGameScreen;

class EventVisit : public testsupport::FrameTest {
 protected:
  engine::GameObject* Selected() {
    engine::EventSystem* events = engine::EventSystem::current();
    return events ? events->currentSelectedGameObject() : nullptr;
  }
  std::string SelectedName() {
    engine::GameObject* s = Selected();
    return s ? s->name : std::string();
  }
  std::string ScoreLabel() {
    engine::Transform* t = world->Find("PreGame")->transform().Find("ScoreInfo/Score/Value");
    return t->gameObject()->GetComponent<engine::Text>()->text;
  }
  PreGameScreen* Screen() { return world->Find("PreGame")->GetComponent<PreGameScreen>(); }
};

TEST_F(EventVisit, PlayPauseFinishRetryAndLeaveByScriptedInput) {
  engine::Options options;
  options.headless = true;
  world->MakeCurrent();
  game::Install(*world, options);
  auto& input = world->GetOrCreateSystem<engine::InputSystem>();
  std::string error;
  ASSERT_TRUE(input.LoadScript(std::string(COUNTERSTEER_TEST_DATA) + "/event_screens/run.txt", error)) << error;
  testsupport::LogCapture log;
  world->LoadSceneNow(21);
  game::AfterFirstScene(*world);

  int32_t firstScore = -1;
  const game::ReplayManager::ReplayData* ghost = nullptr;
  engine::Ref<PreGameScreen> firstScreen;
  // Checks at script times, in seconds.
  const std::map<double, std::function<void()>> checks = {
      {0.4,
       [&] {
         EXPECT_EQ(game::GameStates::currentState, GameStates::PREGAME);
         EXPECT_EQ(SelectedName(), "Play");
         EXPECT_TRUE(Screen()->navigationShown());
         firstScreen = Screen();
       }},
      {1.0,
       [&] {
         EXPECT_EQ(game::GameStates::currentState, GameStates::COUNTDOWN);
         EXPECT_TRUE(world->Find("CountdownOverlay")->GetComponent<game::CountdownTimer>()->shown());
       }},
      {5.5, [&] { EXPECT_EQ(game::GameStates::currentState, GameStates::RUNNING); }},
      {21.5,
       [&] {
         EXPECT_EQ(game::GameStates::currentState, GameStates::PAUSED);
         EXPECT_EQ(engine::Time::timeScale(), 0.001f);
         EXPECT_EQ(SelectedName(), "Continue");
       }},
      {22.5,
       [&] {
         EXPECT_EQ(game::GameStates::currentState, GameStates::RUNNING);
         EXPECT_EQ(engine::Time::timeScale(), 1.0f);
       }},
      {24.8, [&] { EXPECT_EQ(SelectedName(), "Finish"); }},
      {25.2,
       [&] {
         EXPECT_EQ(game::GameStates::currentState, GameStates::GAME_OVER);
         EXPECT_EQ(engine::Time::timeScale(), 0.2f);
         firstScore = game::GameEntryPoint::levelManager->pointsManager->totalPoints;
       }},
      {29.5,
       [&] {
         EXPECT_EQ(engine::Time::timeScale(), 1.0f);
         EXPECT_EQ(SelectedName(), "Retry");
         EXPECT_GT(firstScore, 0);
         EXPECT_EQ(ScoreLabel(), PreGameScreen::ScoreLine(firstScore));
         ghost = game::ReplayManager::Instance().pendingGhostReplayData.get();
       }},
      {31.0,
       [&] {
         // A new scene, running at once with no countdown, racing the same ghost.
         EXPECT_EQ(firstScreen.get(), nullptr);
         EXPECT_EQ(game::GameStates::currentState, GameStates::RUNNING);
         EXPECT_FALSE(world->Find("CountdownOverlay")->GetComponent<game::CountdownTimer>()->IsCountdownRunning);
         EXPECT_FALSE(PreGameScreen::IsReloadingEventScene);
         EXPECT_TRUE(PreGameScreen::HasPlayedOneGame);
         EXPECT_EQ(game::ReplayManager::Instance().pendingGhostReplayData.get(), ghost);
       }},
      {36.0, [&] { EXPECT_EQ(game::GameStates::currentState, GameStates::GAME_OVER); }},
      {41.2,
       [&] {
         EXPECT_EQ(SelectedName(), "Leave");
         // The retry's run scored nothing: the earlier run's score stays.
         EXPECT_EQ(ScoreLabel(), PreGameScreen::ScoreLine(firstScore));
       }},
      {42.0,
       [&] {
         EXPECT_EQ(game::GameStates::currentState, GameStates::PREGAME);
         EXPECT_FALSE(PreGameScreen::HasPlayedOneGame);
         EXPECT_EQ(PreGameScreen::LastPlayScore, 0);
         EXPECT_FALSE(PreGameScreen::IsReloadingEventScene);
       }},
  };
  int frame = 0;
  for (const auto& [seconds, check] : checks) {
    int target = static_cast<int>(seconds * 64.0);
    testsupport::Step(*world, target - frame);
    frame = target;
    SCOPED_TRACE(testing::Message() << "at " << seconds << " s");
    check();
  }
  // Out through the loading scene, which holds the overworld for its hint.
  for (int k = 0; k < 64 * 15 && world->activeScene().number != 6; ++k) testsupport::Step(*world, 1);
  EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                          [](const std::string& l) { return l.find("scene active: 21 DriftTrack1") != std::string::npos; }),
            2);
  EXPECT_TRUE(log.Contains("SHOWING THE PAUSE SCREEN!"));
  EXPECT_EQ(world->activeScene().number, 6);
}

}  // namespace
