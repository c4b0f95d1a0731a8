// The screen switch by game state (night lights too), and the pause and restart keys by state
// and during a fade.

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/frame/input/ControlSchemeManager.h"
#include "game/play/SessionFixture.h"
#include "game/play/screens/CountdownTimer.h"
#include "game/play/screens/LevelPauseScreen.h"
#include "game/play/session/TheDarkKnightManager.h"

namespace {

using game::GameStates;
using testsupport::SessionTest;

// Runs the real screen manager and the real key handling inside a level session whose remaining
// parts are spies. The Screens tests build a night scene, set the game state, call the screen
// manager's Update and read back which objects, lights and sounds it switched. The Keys tests
// press scripted actions through the input player and step the world, so a press travels the same
// way as in a normal frame. Both rely on StartEvent running first, and on the game state being set
// after it.
class Screens : public SessionTest {
 protected:
  // A night event's scene objects; the spy car carries two headlights.
  void BuildNightScene(engine::World& w) {
    // The pre-game object must already be in the scene when this builder runs, because Navigation
    // is attached under it.
    engine::GameObject* pregame = w.Find("PreGame");
    w.CreateObject("Navigation", &pregame->transform());
    engine::GameObject* countdown = w.CreateObject("CountdownOverlay");
    w.CreateObject("Panel", &countdown->transform());
    countdown->AddComponent<game::CountdownTimer>();
    w.CreateObject("InGameOverlay");
    engine::GameObject* camera = w.CreateObject("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<engine::BlurEffect>();
    engine::GameObject* screens = w.CreateObject("PreGameScreens");
    // A light on the root itself, which is not one of the three pre-game lights the test checks.
    screens->AddComponent<engine::Light>();
    engine::GameObject* cam = w.CreateObject("Camera", &screens->transform());
    w.CreateObject("DirectionalLightNight2", &cam->transform())->AddComponent<engine::Light>();
    w.CreateObject("SpotLightNight", &cam->transform())->AddComponent<engine::Light>();
    w.CreateObject("DirectionalLightNight", &screens->transform())->AddComponent<engine::Light>();
    engine::GameObject* car = w.CreateObject("Car");
    // The order matters: the first two lights are taken as the headlights. TailLight is there to
    // show that a third light is left out.
    for (const char* name : {"HeadlightL", "HeadlightR", "TailLight"}) {
      w.CreateObject(name, &car->transform())->AddComponent<engine::Light>();
    }
    w.CreateObject("TheDarkKnightManager")->AddComponent<game::TheDarkKnightManager>();
  }

  // Swaps in a spy player that owns a real car object and a real screen manager; the other parts
  // stay spies.
  game::LevelParts NightParts() {
    game::LevelParts p = SpyParts();
    p.playerManager = [this] {
      auto spy = std::make_unique<testsupport::SpyPlayer>(&calls);
      spy->PlayerObject = engine::World::Current().Find("Car");
      // The level manager takes ownership of the spy, so this plain pointer is good only as long
      // as that manager lives.
      player = spy.get();
      return spy;
    };
    p.screenManager = [](game::PlayerManager* pm) { return std::make_unique<game::ScreenManager>(pm); };
    return p;
  }

  // The path must name an object that exists and has a Light, since callers use the result
  // straight away.
  engine::Light* LightAt(const char* path) { return world->Find(path)->GetComponent<engine::Light>(); }
};

// Runs the six states twice each, once with everything off beforehand and once with everything on.
// Passing both ways separates a value the state sets from one it leaves alone.
TEST_F(Screens, EachStateShowsItsScreensSoundAndLights) {
  // -1: left as it was.
  struct Row {
    GameStates::CURRENT_STATE state;
    int hud, navigation, countdown, muted, pregameLights;
    bool blurOff;
    // Holds 1 or -1 and never 0: no state turns the headlights off, and pausing leaves them as
    // they were.
    int headlights;
  };
  // Pausing leaves navigation, countdown and both groups of lights untouched, so whatever was on
  // show stays behind the pause screen. The end of a run leaves only navigation and countdown.
  const std::vector<Row> rows = {
      {GameStates::PREGAME, 0, 1, 0, 1, 1, false, 1},    {GameStates::COUNTDOWN, 0, 0, 1, 1, 0, false, 1},
      {GameStates::RUNNING, 1, 0, 0, 0, 0, true, 1},     {GameStates::PAUSED, 0, -1, -1, 1, -1, false, -1},
      {GameStates::GAME_OVER, 0, -1, -1, 1, 1, false, 1}, {GameStates::REPLAY, 0, 0, 0, 1, 0, false, 1},
  };
  // Mode 5 is the night event, which the light checks need.
  game::LevelManager* level = StartEvent(5, NightParts(), [this](engine::World& w) { BuildNightScene(w); });
  ASSERT_NE(level, nullptr);
  game::ScreenManager& screens = *level->screenManager;
  ASSERT_TRUE(screens.IsNightEvent());
  auto* night = world->Find("TheDarkKnightManager")->GetComponent<game::TheDarkKnightManager>();
  // The first two lights under the car are its headlights.
  ASSERT_EQ(night->PlayerHeadlights.size(), 2u);
  EXPECT_EQ(night->PlayerHeadlights[0]->gameObject()->name, "HeadlightL");
  EXPECT_EQ(night->PlayerHeadlights[1]->gameObject()->name, "HeadlightR");
  const char* pregameLights[] = {"PreGameScreens/DirectionalLightNight", "PreGameScreens/Camera/DirectionalLightNight2",
                                 "PreGameScreens/Camera/SpotLightNight"};
  auto* pregame = world->Find("PreGame")->GetComponent<game::PreGameScreen>();
  auto* countdown = world->Find("CountdownOverlay")->GetComponent<game::CountdownTimer>();
  auto* blur = world->Find("Main Camera")->GetComponent<engine::BlurEffect>();
  engine::GameObject* hudObject = screens.inGameHUD.get();
  ASSERT_NE(hudObject, nullptr);

  for (const Row& row : rows) {
    for (bool before : {false, true}) {
      SCOPED_TRACE(testing::Message() << "state " << row.state << " before " << before);
      // The HUD and the mute have a definite value in each row, so they start at the opposite one
      // and a skipped write shows up.
      hudObject->SetActive(!row.hud);
      pregame->ToggleNavigation(before);
      countdown->Toggle(before);
      player->muted = !row.muted;
      for (const char* path : pregameLights) LightAt(path)->SetEnabled(before);
      for (const auto& light : night->PlayerHeadlights) light->SetEnabled(before);
      // Starts on in each pass, so only the running state, which turns it off, changes it.
      blur->SetEnabled(true);
      game::GameStates::currentState = row.state;
      screens.Update();
      EXPECT_EQ(hudObject->activeSelf(), row.hud == 1);
      // For the paused row the expected value is whatever was set before: true must stay true and
      // false must stay false.
      EXPECT_EQ(pregame->navigationShown(), row.navigation < 0 ? before : row.navigation == 1);
      EXPECT_EQ(countdown->shown(), row.countdown < 0 ? before : row.countdown == 1);
      EXPECT_EQ(player->muted, row.muted == 1);
      for (const char* path : pregameLights) {
        EXPECT_EQ(LightAt(path)->enabled(), row.pregameLights < 0 ? before : row.pregameLights == 1) << path;
      }
      for (const auto& light : night->PlayerHeadlights) {
        EXPECT_EQ(light->enabled(), row.headlights < 0 ? before : true);
      }
      EXPECT_EQ(blur->enabled(), !row.blurOff);
    }
  }
}

// The screen manager must cope with a scene that lacks the objects it switches. The missing
// countdown is logged, and the start carries on.
TEST_F(Screens, MissingObjectsAreSkipped) {
  game::LevelParts parts = SpyParts();
  parts.screenManager = [](game::PlayerManager* pm) { return std::make_unique<game::ScreenManager>(pm); };
  testsupport::LogCapture log;
  // A scene with the root alone: no pre-game, countdown, HUD or camera.
  game::LevelManager* level = StartEvent(0, parts, [](engine::World& w) { w.Destroy(w.Find("PreGame")); });
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(log.Contains("No CountdownOverlay in this scene"));
  // Nothing is compared inside the loop; getting through all six states without a crash is the
  // check.
  for (GameStates::CURRENT_STATE s : {GameStates::PREGAME, GameStates::COUNTDOWN, GameStates::RUNNING,
                                      GameStates::PAUSED, GameStates::GAME_OVER, GameStates::REPLAY}) {
    game::GameStates::currentState = s;
    level->screenManager->Update();
  }
  game::GameStates::currentState = GameStates::RUNNING;
  // Ending the run also reaches for the post-game screen, which was destroyed with PreGame, and
  // the state must still move on.
  level->GameOver(true);
  EXPECT_EQ(game::GameStates::currentState, GameStates::GAME_OVER);
}

// Uses the real input manager, so key presses go through the actual rules for when a key counts.
class Keys : public SessionTest {
 protected:
  // Adds a pause overlay to the scene and waits 32 frames, which at 1/64 s is 0.5 s and so just
  // past the refusal time.
  game::LevelManager* Start() {
    game::LevelParts parts = SpyParts();
    parts.guiInputManager = [] { return std::make_unique<game::GUI_InputManager>(); };
    game::LevelManager* level = StartEvent(0, parts, [](engine::World& w) {
      engine::GameObject* pause = w.CreateObject("LevelPauseOverlay");
      w.CreateObject("Panel", &pause->transform());
      pause->AddComponent<game::LevelPauseScreen>();
    });
    // The pause screen refuses toggles within 0.45 s of its start.
    testsupport::Step(*world, 32);
    return level;
  }
  // One frame with the action held, one with it released.
  void Press(const char* action) {
    engine::Player& p = engine::Input::player(0);
    p.SetScriptedValue(action, 1.0f);
    testsupport::Step(*world, 1);
    // Without a released frame the action would stay held, and a later Press would not be a new
    // one.
    p.SetScriptedValue(action, 0.0f);
    testsupport::Step(*world, 1);
  }
  game::LevelPauseScreen* Pause() { return world->Find("LevelPauseOverlay")->GetComponent<game::LevelPauseScreen>(); }
};

// Tries both keys in each state. In the paused row the state reads the same before and after, so
// the toggle count is what proves that the key acted.
TEST_F(Keys, PauseAndRestartActOnlyWhileRunningOrPaused) {
  struct Row {
    GameStates::CURRENT_STATE state;
    bool acts;
    GameStates::CURRENT_STATE afterPause;
  };
  const std::vector<Row> rows = {
      {GameStates::PREGAME, false, GameStates::PREGAME},   {GameStates::COUNTDOWN, false, GameStates::COUNTDOWN},
      // A pause screen not shown shows itself, also when the state already reads paused.
      {GameStates::RUNNING, true, GameStates::PAUSED},     {GameStates::PAUSED, true, GameStates::PAUSED},
      {GameStates::GAME_OVER, false, GameStates::GAME_OVER}, {GameStates::REPLAY, false, GameStates::REPLAY},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.state);
    Fresh();  // Each row in a world of its own
    ASSERT_NE(Start(), nullptr);
    game::GameStates::currentState = row.state;
    Press("Start");
    EXPECT_EQ(Pause()->toggles(), row.acts ? 1 : 0);
    EXPECT_EQ(game::GameStates::currentState, row.afterPause);

    // A shown pause screen switches the driving keys off; the restart key is checked on its own.
    game::ControlSchemeManager::EnableDefaultMap(true);
    game::ControlSchemeManager::EnableUIMap(false);
    // The pause key may have moved the state to paused, so it is put back before the restart key
    // is tried.
    game::GameStates::currentState = row.state;
    // An odd scale on purpose: a restart must set it to 1, and an ignored key must leave 0.001 in
    // place. The paused rumble and the primed recording below serve the same way.
    engine::Time::SetTimeScale(0.001f);
    testsupport::Rumble().Pause();
    testsupport::PrimeRecording();
    Press("Restart");
    EXPECT_EQ(game::PreGameScreen::IsReloadingEventScene, row.acts);
    // Restart drops the run's recording.
    EXPECT_EQ(game::ReplayManager::Instance().currentRecording == nullptr, row.acts);
    // A restart goes through a fade, so an ignored key must not have started one.
    EXPECT_EQ(game::AutoFade::Fading(), row.acts);
    EXPECT_EQ(engine::Time::timeScale(), row.acts ? 1.0f : 0.001f);
    EXPECT_EQ(testsupport::Rumble().isPaused, !row.acts);
    // Restart banks nothing and tells no challenge.
    EXPECT_TRUE(game::EventChallengeManager::Instance()->notices.empty());
  }
}

TEST_F(Keys, RestartDuringAFadeDoesNothing) {
  ASSERT_NE(Start(), nullptr);
  game::GameStates::currentState = GameStates::RUNNING;
  // Fades without loading a scene, so the scene number checked below can change only if the
  // restart gets through.
  ASSERT_TRUE(game::AutoFade::FadeForFun(game::AutoFade::kNoScene, 1.0f, 0.0f, engine::Vec4(1.0f)));
  ASSERT_TRUE(game::AutoFade::Fading());
  testsupport::PrimeRecording();
  Press("Restart");
  EXPECT_FALSE(game::PreGameScreen::IsReloadingEventScene);
  EXPECT_NE(game::ReplayManager::Instance().currentRecording, nullptr);
  EXPECT_EQ(world->activeScene().number, 120);
  // Once the fade is over the key works again.
  testsupport::Step(*world, 200);
  // 200 frames are 3.125 s. Checking that the fade is over first keeps a slow fade from looking
  // like a dead key.
  ASSERT_FALSE(game::AutoFade::Fading());
  Press("Restart");
  EXPECT_TRUE(game::PreGameScreen::IsReloadingEventScene);
  // The recording primed before the fade was still there, so this second press is what drops it.
  EXPECT_EQ(game::ReplayManager::Instance().currentRecording, nullptr);
}

}  // namespace
