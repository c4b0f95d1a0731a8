// The pause screen: shown at 1/1000 speed with the blur and the 2000 Hz filter, hidden back at
// full speed and 22000 Hz, a second toggle within 0.45 s ignored entirely, and its buttons.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/fades/AutoFade.h"
#include "game/frame/input/VibrationSingleton.h"
#include "game/play/screens/EventScreensFixture.h"
#include "game/play/screens/PauseAnimation.h"

namespace {

using testsupport::Step;

using game::GameStates;

class PauseScreen : public testsupport::EventScreensTest {
 protected:
  // An event running (started as after a retry: no countdown).
  void StartRunning() {
    StartEvent();
    game::PreGameScreen::IsReloadingEventScene = true;
    PreGame()->Play();
    game::PreGameScreen::IsReloadingEventScene = false;
    Step(*world, 64);  // Past the debounce of the screen's start
    ASSERT_EQ(State(), GameStates::RUNNING);
  }
  engine::AudioLowPassFilter* Filter() {
    return world->FindWithTag("MainCamera")->GetComponent<engine::AudioLowPassFilter>();
  }
  engine::BlurEffect* Blur() { return world->FindWithTag("MainCamera")->GetComponent<engine::BlurEffect>(); }
  engine::RectTransform* Rect(const char* path) {
    return At(std::string("LevelPauseOverlay/Canvas/SafeRegionScale/") + path)->GetComponent<engine::RectTransform>();
  }
  game::PauseAnimation* Animation() { return world->Find("LevelPauseOverlay")->GetComponent<game::PauseAnimation>(); }
  // Frames of real time until `done`, at most `limit`.
  int Until(const std::function<bool()>& done, int limit = 640) {
    for (int frame = 1; frame <= limit; ++frame) {
      Step(*world, 1);
      if (done()) return frame;
    }
    return -1;
  }
};

TEST_F(PauseScreen, ShownAtAThousandthOfTheSpeedBlurredAndMuffledThenBackToFullSpeed) {
  StartRunning();
  EXPECT_FALSE(Shown("LevelPauseOverlay/Canvas"));
  EXPECT_FALSE(Filter()->enabled());
  testsupport::LogCapture log;
  Pause()->Toggle();
  EXPECT_TRUE(log.Contains("SHOWING THE PAUSE SCREEN!"));
  EXPECT_EQ(State(), GameStates::PAUSED);
  EXPECT_TRUE(Shown("LevelPauseOverlay/Canvas"));
  EXPECT_TRUE(testsupport::Rumble().isPaused);
  Step(*world, 1);
  EXPECT_EQ(Started(), std::vector<std::string>{"boom"});
  int shown = Until([] { return engine::Time::timeScale() == 0.001f; });
  ASSERT_GT(shown, 0);
  EXPECT_LT(shown, 20);  // The slide lasts a few frames: its 0.1 s count game time that falls
  EXPECT_TRUE(Filter()->enabled());
  EXPECT_FLOAT_EQ(Filter()->cutoffFrequency, 2000.0f);
  EXPECT_NEAR(world->GetOrCreateSystem<engine::AudioSystem>().listenerGainHF(), 0.4f, 1e-4f);
  EXPECT_TRUE(Blur()->enabled());
  EXPECT_EQ(Rect("LevelInfo")->anchoredPosition(), Animation()->leftFinalPosition);
  EXPECT_EQ(Rect("Screens")->anchoredPosition(), Animation()->rightFinalPosition);
  EXPECT_LT(Animation()->leftInitialPosition.x, Animation()->leftFinalPosition.x - 900.0f);
  EXPECT_GT(Animation()->rightInitialPosition.x, Animation()->rightFinalPosition.x + 900.0f);

  // While shown the game runs at 1/1000 speed.
  double before = engine::Time::time();
  Step(*world, 64);
  EXPECT_NEAR(engine::Time::time() - before, 0.001, 1e-6);

  Pause()->Continue();
  EXPECT_FALSE(testsupport::Rumble().isPaused);
  int hidden = Until([this] { return State() == GameStates::RUNNING; });
  ASSERT_GT(hidden, 0);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(Shown("LevelPauseOverlay/Canvas"));
  EXPECT_FALSE(Filter()->enabled());
  EXPECT_FLOAT_EQ(Filter()->cutoffFrequency, 22000.0f);
  EXPECT_FALSE(Blur()->enabled());
  EXPECT_EQ(Rect("LevelInfo")->anchoredPosition(), Animation()->leftInitialPosition);
  EXPECT_FALSE(Pause()->isActive);
}

TEST_F(PauseScreen, ASecondToggleWithinTheDebounceChangesNothing) {
  // A second press on each of the first frames of the slide: the pause still completes.
  for (int frame : {0, 1, 2, 3, 20}) {
    SCOPED_TRACE(frame);
    Fresh();
    StartRunning();
    Pause()->Toggle();
    Step(*world, frame);
    Pause()->Toggle();
    ASSERT_GT(Until([] { return engine::Time::timeScale() == 0.001f; }), 0);
    EXPECT_EQ(State(), GameStates::PAUSED);
    EXPECT_TRUE(Pause()->isActive);
    EXPECT_TRUE(Blur()->enabled());
    EXPECT_FLOAT_EQ(Filter()->cutoffFrequency, 2000.0f);
  }
  // After the debounce a toggle hides it.
  Step(*world, 30);
  Pause()->Toggle();
  EXPECT_GT(Until([this] { return State() == GameStates::RUNNING; }), 0);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(PauseScreen, RestartDuringAFadeChangesNothingAndOtherwiseReloadsForARetry) {
  StartRunning();
  engine::Time::SetTimeScale(0.5f);
  game::AutoFade::FadeForFun(game::AutoFade::kNoScene, 0.5f, 0.5f, engine::Vec4(1.0f));
  ASSERT_TRUE(game::AutoFade::Fading());
  Pause()->Restart();
  EXPECT_FALSE(game::PreGameScreen::IsReloadingEventScene);
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
  Until([] { return !game::AutoFade::Fading(); }, 64 * 5);
  ASSERT_FALSE(game::AutoFade::Fading());

  engine::Ref<game::PreGameScreen> before(PreGame());
  Pause()->Restart();
  EXPECT_TRUE(game::PreGameScreen::IsReloadingEventScene);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // The reloaded scene starts the run at once, no countdown.
  int reloaded = Until([&] {
    return !before.get() && PreGame() && !game::PreGameScreen::IsReloadingEventScene;
  }, 64 * 3);
  ASSERT_GT(reloaded, 0);
  EXPECT_EQ(State(), GameStates::RUNNING);
  EXPECT_FALSE(Countdown()->IsCountdownRunning);
  EXPECT_TRUE(game::PreGameScreen::HasPlayedOneGame);
}

TEST_F(PauseScreen, FinishEndsTheRunUnfinished) {
  StartRunning();
  Pause()->Toggle();
  Until([] { return engine::Time::timeScale() == 0.001f; });
  testsupport::LogCapture log;
  Pause()->Finish();
  EXPECT_TRUE(log.Contains("clicked finish"));
  EXPECT_EQ(State(), GameStates::GAME_OVER);
  EXPECT_FALSE(Shown("LevelPauseOverlay/Canvas"));
  EXPECT_FALSE(Pause()->isActive);
  EXPECT_FLOAT_EQ(Filter()->cutoffFrequency, 22000.0f);
  EXPECT_FALSE(testsupport::Rumble().isPaused);
  EXPECT_EQ(engine::Time::timeScale(), 0.2f);  // The game-over sequence's slow motion
}

}  // namespace
