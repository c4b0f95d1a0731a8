// The obstacle-course multiplier read-out: awards fill the bar and raise the multiplier, an idle
// bar drains after 5 s and steps the multiplier back down with the low bell, and the labels and
// the bar show it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/frame/text/Localization.h"
#include "game/play/ScoringFixture.h"
#include "game/play/hud/GymkhanaMultiplier.h"

namespace {

using game::GymkhanaMultiplier;
using testsupport::ScoringTest;

constexpr float kDt = 1.0f / 64.0f;

class GymkhanaMultiplierTest : public ScoringTest {
 protected:
  void SetUp() override {
    ScoringTest::SetUp();
    StartRun();  // The sound object and a running level, so effects play
    engine::GameObject* display = world->CreateObject("GUI_MultiplierDisplay");
    displayLabel = display->AddComponent<engine::Text>();
    valueLabel = world->CreateObject("GUI_MultiplierValue")->AddComponent<engine::Text>();
    bar = world->CreateObject("Slider")->AddComponent<engine::Image>();
    bar->type = engine::Image::Type::Filled;
  }
  void Run(GymkhanaMultiplier& m, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) m.Update(kDt);
  }
  engine::Text* displayLabel = nullptr;
  engine::Text* valueLabel = nullptr;
  engine::Image* bar = nullptr;
};

TEST_F(GymkhanaMultiplierTest, AwardsFillTheBarAndRaiseTheMultiplierPastTheThreshold) {
  struct Row {
    std::vector<int32_t> awards;
    int32_t multiplier, value;
  };
  const std::vector<Row> rows = {
      {{100}, 0, 100},
      {{250}, 0, 250},        // At the threshold: no rise
      {{200, 100}, 1, 50},    // Past it: the threshold comes off
      {{600}, 2, 100},        // One rise a frame, until under the threshold
      {{2000}, 4, 1000},      // x5 is the last
  };
  for (const Row& row : rows) {
    GymkhanaMultiplier m;
    for (int32_t a : row.awards) m.AddPoints(a);
    EXPECT_EQ(m.currentState, GymkhanaMultiplier::ACTIVE);
    Run(m, 1.0f);
    EXPECT_EQ(m.currentMultiplier, row.multiplier) << row.awards.front();
    EXPECT_EQ(m.currentValue, row.value) << row.awards.front();
  }
}

TEST_F(GymkhanaMultiplierTest, TheLabelsAndTheBarFollowTheValue) {
  GymkhanaMultiplier m;
  ASSERT_EQ(m.multiplierDisplay.get(), displayLabel);
  m.AddPoints(125);
  m.Update(kDt);
  EXPECT_EQ(displayLabel->text, "1");
  EXPECT_EQ(valueLabel->text, game::Localization::getString("txt_value:") + "125/250");
  // The bar eases toward half full by twice the frame time's share each frame.
  EXPECT_FLOAT_EQ(m.sliderValue, engine::Lerp(0.0f, 0.5f, 2.0f * kDt));
  EXPECT_FLOAT_EQ(bar->fillAmount, m.sliderValue);
  Run(m, 4.0f);
  EXPECT_NEAR(m.sliderValue, 0.5f, 0.01f);
  m.AddPoints(200);
  m.Update(kDt);  // Shows 325/250, then rises
  m.Update(kDt);
  EXPECT_EQ(displayLabel->text, "2");
  EXPECT_EQ(valueLabel->text, game::Localization::getString("txt_value:") + "75/250");
}

TEST_F(GymkhanaMultiplierTest, AnIdleBarDrainsAndStepsTheMultiplierDownWithTheLowBell) {
  GymkhanaMultiplier m;
  m.AddPoints(260);
  Run(m, 5.0f);
  EXPECT_EQ(m.currentMultiplier, 1);
  EXPECT_EQ(m.currentValue, 10);
  EXPECT_EQ(m.currentState, GymkhanaMultiplier::ACTIVE);  // Not more than 5 s yet
  EXPECT_FALSE(Logged("IDLE"));
  m.Update(kDt);
  m.Update(kDt);
  EXPECT_EQ(m.currentState, GymkhanaMultiplier::FADING);
  EXPECT_TRUE(Logged("IDLE"));

  // 5 points off every half second.
  Run(m, 0.5f);
  EXPECT_EQ(m.currentValue, 5);
  EXPECT_FLOAT_EQ(m.sliderValue, 5.0f / 250.0f);
  Hush();
  Run(m, 0.5f);  // Empty: x1 with a full bar
  EXPECT_EQ(m.currentMultiplier, 0);
  EXPECT_EQ(m.currentValue, 250);
  EXPECT_EQ(displayLabel->text, "1");
  EXPECT_TRUE(Sound(game::AudioManagerIndices::AUDIO_SOURCE_BELL_LOW)->isPlaying());
  EXPECT_EQ(m.currentState, GymkhanaMultiplier::FADING);

  // 50 steps drain it; at x1 it goes idle and stays.
  Hush();
  Run(m, 25.0f);
  EXPECT_EQ(m.currentState, GymkhanaMultiplier::IDLE);
  EXPECT_TRUE(Logged("idle"));
  EXPECT_EQ(m.currentMultiplier, 0);
  EXPECT_EQ(m.currentValue, 0);
  EXPECT_FALSE(Sound(game::AudioManagerIndices::AUDIO_SOURCE_BELL_LOW)->isPlaying());
  Run(m, 2.0f);
  EXPECT_EQ(m.currentValue, 0);

  // An award wakes it with every timer back at 0.
  m.AddPoints(30);
  EXPECT_EQ(m.currentState, GymkhanaMultiplier::ACTIVE);
  EXPECT_EQ(m.timeSincePointsAddedLast, 0.0f);
  EXPECT_EQ(m.fadingDeltaTime, 0.0f);
}

TEST_F(GymkhanaMultiplierTest, ResetAndSetStateAndNoSceneObjects) {
  GymkhanaMultiplier m;
  m.AddPoints(600);
  m.Update(kDt);
  m.ResetMultiplier();
  EXPECT_EQ(m.currentMultiplier, 0);
  EXPECT_EQ(m.currentValue, 0);
  m.SetState(GymkhanaMultiplier::FADING);
  EXPECT_EQ(m.currentState, GymkhanaMultiplier::FADING);

  // Without the labels and the bar it still counts.
  world->Find("GUI_MultiplierDisplay")->SetActive(false);
  world->Find("GUI_MultiplierValue")->SetActive(false);
  world->Find("Slider")->SetActive(false);
  GymkhanaMultiplier bare;
  EXPECT_FALSE(bare.multiplierDisplay.get());
  bare.AddPoints(300);
  bare.Update(kDt);
  EXPECT_EQ(bare.currentMultiplier, 1);
}

}  // namespace
