// The start countdown: its texts and beeps on their frames, the run released only after the
// slide out, a countdown from 0, and a second start while one runs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "game/play/screens/EventScreensFixture.h"

namespace {

using testsupport::Step;

using game::GameStates;

class CountdownRun : public testsupport::EventScreensTest {
 protected:
  struct Event {
    std::string text;
    int frame;  // Frames after Play
    bool low, high;
  };
  // Plays, then runs frame by frame until the run starts; every change of the label with the
  // beeps that started in its frame. `during` runs once at frame `at`.
  std::vector<Event> Run(int* runningFrame, int at = -1, std::function<void()> during = nullptr) {
    std::vector<Event> out;
    PreGame()->Play();
    std::string last = TextAt("CountdownOverlay/Panel/Label");
    for (int frame = 1; frame < 64 * 10; ++frame) {
      Step(*world, 1);
      if (frame == at && during) during();
      std::string text = TextAt("CountdownOverlay/Panel/Label");
      if (text != last && !text.empty()) {
        out.push_back({text, frame, StartedClip("countdown_beep_low"), StartedClip("countdown_beep_high")});
      }
      last = text;
      if (State() == GameStates::RUNNING) {
        *runningFrame = frame;
        break;
      }
    }
    return out;
  }
};

TEST_F(CountdownRun, ThreeTwoOneGoWithTheirBeepsThenTheRunAfterTheSlideOut) {
  StartEvent();
  ASSERT_EQ(State(), GameStates::PREGAME);
  engine::RectTransform* panel = At("CountdownOverlay/Panel")->GetComponent<engine::RectTransform>();
  const engine::Vec2 placed = panel->anchoredPosition();
  int running = -1;
  std::vector<Event> events = Run(&running);

  // Each 0.8 s slide ends on the first frame past 0.8 s (52 frames of 1/64 s); each number
  // holds 1 s and one frame.
  const std::vector<Event> expected = {
      {"3", 52, true, false}, {"2", 117, true, false}, {"1", 182, true, false}, {"Go!", 247, false, true}};
  ASSERT_EQ(events.size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE(expected[k].text);
    EXPECT_EQ(events[k].text, expected[k].text);
    EXPECT_EQ(events[k].frame, expected[k].frame);
    EXPECT_EQ(events[k].low, expected[k].low);
    EXPECT_EQ(events[k].high, expected[k].high);
  }
  // 4.6 s of game time and three frames, plus the two slides' ends rounded up to whole frames.
  const double seconds = running / 64.0;
  EXPECT_GE(seconds, 4.6 + 3.0 / 64.0);
  EXPECT_LT(seconds, 4.6 + 5.0 / 64.0);
  EXPECT_EQ(running, 299);
  EXPECT_FALSE(Countdown()->IsCountdownRunning);
  EXPECT_EQ(TextAt("CountdownOverlay/Panel/Label"), "");
  EXPECT_FALSE(Shown("CountdownOverlay/Panel"));
  // Slid out to the left, not snapped: near its start place half a screen away.
  EXPECT_LT(panel->anchoredPosition().x, placed.x - 800.0f);
  EXPECT_EQ(Countdown()->FinalPosition, placed);
}

TEST_F(CountdownRun, FromZeroItShowsGoAtOnceAndStartsAfterBothSlides) {
  StartEvent();
  Countdown()->COUNTDOWN_TIME_FROM = 0;
  int running = -1;
  std::vector<Event> events = Run(&running);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].text, "Go!");
  EXPECT_EQ(events[0].frame, 52);
  EXPECT_TRUE(events[0].high);
  EXPECT_EQ(running, 104);
}

TEST_F(CountdownRun, ASecondStartWhileOneRunsLeavesTheRunningOneAlone) {
  StartEvent();
  int running = -1;
  game::CountdownTimer* timer = Countdown();
  std::vector<Event> events = Run(&running, 120, [&] {
    ASSERT_EQ(timer->currentCountdownTime, 2);
    timer->StartRoutine(timer->Overview());
    EXPECT_TRUE(timer->IsCountdownRunning);
    EXPECT_EQ(timer->currentCountdownTime, 2);
    EXPECT_EQ(TextAt("CountdownOverlay/Panel/Label"), "2");
  });
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(running, 299);
}

TEST_F(CountdownRun, TheScreenSwitchShowsThePanelOnlyInTheCountdown) {
  StartEvent();
  EXPECT_FALSE(Shown("CountdownOverlay/Panel"));
  PreGame()->Play();
  Step(*world, 2);
  EXPECT_EQ(State(), GameStates::COUNTDOWN);
  EXPECT_TRUE(Shown("CountdownOverlay/Panel"));
  EXPECT_FALSE(Shown("PreGame/Navigation"));
}

}  // namespace
