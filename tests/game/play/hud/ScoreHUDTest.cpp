// The run's HUD: the combo line's text, fade and slide, the total's count-up, the shake, the
// award pop-ups and the number format they all share.

#include <gtest/gtest.h>

#include <limits>

#include "engine/render/TextMesh.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/frame/text/NumberFormat.h"
#include "game/play/ScoringFixture.h"

namespace {

using game::BonusDisplay;
using testsupport::FakeDrift;
using testsupport::ScoringTest;

using ScoreHUDTest = ScoringTest;
// A power of two is exact in binary, so summed frames carry no rounding error: 160 of them are
// exactly 2.5 s.
constexpr float kDt = 1.0f / 64.0f;

TEST(NumberFormat, GroupsThousandsAndShowsNothingForZero) {
  struct Row {
    int64_t value;
    const char* text;
  };
  // Zero gives an empty string, which is why a run's total starts out blank. The smallest 64-bit
  // value has no positive counterpart in its type, so it checks that the sign is handled without
  // an overflowing negation.
  const Row rows[] = {{0, ""},           {7, "7"},
                      {999, "999"},      {1000, "1,000"},
                      {2000, "2,000"},   {123456, "123,456"},
                      {1234567, "1,234,567"}, {-2000, "-2,000"},
                      {std::numeric_limits<int32_t>::max(), "2,147,483,647"},
                      {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"}};
  for (const Row& row : rows) EXPECT_EQ(game::FormatGrouped(row.value), row.text) << row.value;
}

TEST_F(ScoreHUDTest, TheComboLineShowsTheComboAndTheMultiplierInRed) {
  FakeDrift* points = StartRun();
  points->AddPoints(2000);
  points->multiplier = 2;
  hud().Update();
  EXPECT_EQ(Combo()->text, "+2,000 <color=red>x2</color>");
  // The colour tags are markup and not text: readableText drops them, and Runs splits the line
  // where the colour changes, leaving the plain amount first and the red multiplier second.
  EXPECT_EQ(Combo()->readableText(), "+2,000 x2");
  auto runs = Combo()->Runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].text, "x2");
  EXPECT_EQ(runs[1].color, engine::Vec4(1.0f, 0.0f, 0.0f, 1.0f));
  // The award showed the line at full alpha, and the fade-in ends on the next frame.
  EXPECT_FLOAT_EQ(Combo()->alpha(), 1.0f);
  EXPECT_FALSE(hud().isPointsAddedTextFadingIn);
}

TEST_F(ScoreHUDTest, BankingSlidesTheAmountOutWhileTheTotalCountsUp) {
  FakeDrift* points = StartRun();
  EXPECT_EQ(Total()->text, "");
  points->AddPoints(2500);  // x2
  hud().Update();
  // The resting place is read before DriftExpired starts the slide, so it serves both to show the
  // move to the left and to check the return at the end.
  float x0 = Shake()->Position().x;
  points->DriftExpired();
  EXPECT_EQ(Combo()->text, "+5,000");
  EXPECT_TRUE(Shake()->isMovingLeft);
  EXPECT_TRUE(hud().isPointsAddedTextFadingOut);
  Hush();
  // While it fades the line keeps "+" and the banked amount, though the combo is 0.
  std::vector<int> shown;
  for (int i = 0; i < 10; ++i) {
    // The world ticks before the HUD updates in each frame, and the loops below keep that order.
    world->Tick(kDt);
    hud().Update();
    shown.push_back(hud().pointsAddedToTotal);
    EXPECT_EQ(Combo()->text, "+5,000");
  }
  EXPECT_TRUE(Sound(game::AudioManagerIndices::AUDIO_SOURCE_XP_METER)->isPlaying());
  EXPECT_LT(Shake()->Position().x, x0);
  // Equal neighbours pass as well, so the total may pause for a frame but must not go back.
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_GT(shown.front(), 0);
  EXPECT_LT(shown.back(), 5000);  // Cut toward zero: it never quite gets there by itself
  EXPECT_EQ(Total()->text, game::FormatGrouped(shown.back()));
  // About a second later the fade ends on the total, and the line is emptied.
  int frames = 10;
  // Ten frames have already run, so the count goes on from there. The cap of 200 ends the loop if
  // the fade never does, and the time check below then fails at 3.125 s. Its tolerance accepts 61
  // to 67 frames.
  while (hud().isPointsAddedTextFadingOut && frames < 200) {
    world->Tick(kDt);
    hud().Update();
    ++frames;
  }
  EXPECT_NEAR(frames * kDt, 1.0f, 0.05f);
  EXPECT_EQ(hud().pointsAddedToTotal, 5000);
  EXPECT_EQ(Total()->text, "5,000");
  EXPECT_FLOAT_EQ(Combo()->alpha(), 0.0f);
  // The fade's last frame leaves the text in place at alpha 0; it takes one more Update to empty
  // it.
  hud().Update();
  EXPECT_EQ(Combo()->text, "");
  // The slide ended back in place.
  EXPECT_FALSE(Shake()->isMovingLeft);
  EXPECT_FLOAT_EQ(Shake()->Position().x, x0);
}

TEST_F(ScoreHUDTest, AnAwardDuringTheFadeStartsANewCycleAndTheCountUpWaits) {
  FakeDrift* points = StartRun();
  points->AddPoints(1000);
  points->DriftExpired();
  for (int i = 0; i < 3; ++i) {
    world->Tick(kDt);
    hud().Update();
  }
  int midway = hud().pointsAddedToTotal;
  // The count has to be strictly between 0 and 1000 here, or the later check that it stands still
  // would prove nothing.
  ASSERT_GT(midway, 0);
  ASSERT_LT(midway, 1000);
  points->AddPoints(300);
  EXPECT_FLOAT_EQ(Combo()->alpha(), 1.0f);
  EXPECT_TRUE(hud().isPointsAddedTextFadingIn);
  EXPECT_FALSE(hud().isPointsAddedTextFadingOut);
  for (int i = 0; i < 5; ++i) {
    world->Tick(kDt);
    hud().Update();
  }
  // Five frames into the new cycle the total has not moved, since counting goes with the fade-out
  // that the award cancelled. The line shows only the new 300, without the 1000 banked before.
  EXPECT_EQ(hud().pointsAddedToTotal, midway);
  EXPECT_EQ(Combo()->text, "+300 <color=red>x1</color>");
}

TEST_F(ScoreHUDTest, ShakeKeepsItsFirstTimeAndCancelLeavesTheSlideAlone) {
  StartRun();
  game::ShakeText* shake = Shake();
  engine::Vec3 home = shake->Position();
  shake->Shake(5.0f);
  shake->Shake(2.0f);
  // A second call during a shake changes neither the length nor the time left, so the shorter 2 s
  // is ignored.
  EXPECT_FLOAT_EQ(shake->timeToShakeFor, 5.0f);
  EXPECT_FLOAT_EQ(shake->timeLeft, 5.0f);
  // It grows from nothing: after 2.5 s the amplitude is a quarter of its 5 units.
  for (int i = 0; i < 160; ++i) world->Tick(kDt);
  EXPECT_NEAR(shake->currentSpeed, 1.25f, 0.01f);
  // The offset can reach the amplitude on two axes at once, so the bound is 1.25 times the square
  // root of two, rounded up a little.
  EXPECT_LE(glm::distance(shake->Position(), home), 1.25f * 1.4143f);
  shake->Cancel();
  EXPECT_FALSE(shake->isShaking);
  EXPECT_EQ(shake->Position(), home);

  shake->MoveOut();
  world->Tick(kDt);
  float x = shake->Position().x;
  EXPECT_FLOAT_EQ(x, home.x - 222.0f * kDt);
  // Cancel ends a shake but not a slide, and MoveOut during a slide does not start it over: x is
  // the same after both calls.
  shake->Cancel();
  shake->MoveOut();
  EXPECT_TRUE(shake->isMovingLeft);
  EXPECT_FLOAT_EQ(shake->Position().x, x);
  // 220 units at 222 a second, then back in place.
  for (int i = 0; i < 63; ++i) world->Tick(kDt);
  // With the tick above, 64 frames have passed. At 222 / 64 units each, 63 frames cover about
  // 218.5 units and 64 cover 222, so the last one crosses 220 and ends the slide.
  EXPECT_FALSE(shake->isMovingLeft);
  EXPECT_EQ(shake->Position(), home);
}

TEST_F(ScoreHUDTest, MissingLabelsAreSkipped) {
  FakeDrift* points = StartRun(false);
  points->AddPoints(2500);
  points->Drive(0.0f, 10.0f);
  hud().Update();
  hud().UpdateLapsTimeText("1|3");
  // The lap text is kept by the HUD itself, so it can be read back with no label to show it.
  EXPECT_EQ(hud().lapsTimeText(), "1|3");
  points->DriftExpired();
  for (int i = 0; i < 3; ++i) {
    world->Tick(kDt);
    hud().Update();
    points->Tick(kDt);
  }
  // With no line to fade, the banking ends within three frames instead of about a second, and the
  // total still reaches the full 5000.
  EXPECT_FALSE(hud().isPointsAddedTextFadingOut);
  EXPECT_EQ(hud().pointsAddedToTotal, 5000);
}

// --- Award pop-ups ---

class BonusDisplayTest : public ScoringTest {
 protected:
  void SetUp() override {
    ScoringTest::SetUp();
    engine::GameObject* object = world->CreateObject("BonusDisplay");
    for (const char* name : {"Bonus", "Trick"}) {
      world->CreateObject(name, &object->transform())->AddComponent<engine::TextMesh>()->color =
          engine::Vec4(1.0f, 0.8f, 0.2f, 1.0f);
    }
    // The two labels are made first because adding the component acts on them at once: their alpha
    // of 1 is already 0 when a test begins.
    display = object->AddComponent<BonusDisplay>();
  }
  engine::TextMesh* Mesh(const char* name) {
    return world->Find("BonusDisplay")->transform().Find(name)->gameObject()->GetComponent<engine::TextMesh>();
  }
  BonusDisplay* display = nullptr;
};

TEST_F(BonusDisplayTest, AnAwardEasesInThenOutAgain) {
  EXPECT_FLOAT_EQ(Mesh("Bonus")->color.w, 0.0f);
  BonusDisplay::AddBonus(500, 2.0f);
  EXPECT_EQ(*BonusDisplay::bonusAmount, "+500");
  // Unlike a trick, a bonus replaces the one before it at once. A text amount is taken as given,
  // with only the plus sign put in front.
  BonusDisplay::AddBonus(std::string("1,000 X2"));
  EXPECT_EQ(*BonusDisplay::bonusAmount, "+1,000 X2");
  float peak = 0.0f;
  int frames = 0;
  while ((*BonusDisplay::isBonusFadingIn || *BonusDisplay::isBonusFadingOut) && frames < 2000) {
    world->Tick(kDt);
    peak = std::max(peak, *BonusDisplay::bonusTextAlpha);
    ++frames;
  }
  EXPECT_FLOAT_EQ(peak, 1.0f);
  EXPECT_FLOAT_EQ(*BonusDisplay::bonusTextAlpha, 0.0f);
  EXPECT_EQ(Mesh("Bonus")->text, "+1,000 X2");
  // The fade touches alpha alone, so the label keeps the red and green it was made with.
  EXPECT_FLOAT_EQ(Mesh("Bonus")->color.x, 1.0f);
  EXPECT_FLOAT_EQ(Mesh("Bonus")->color.y, 0.8f);
}

TEST_F(BonusDisplayTest, ATrickWhileAnotherShowsDoesNothingAtAll) {
  BonusDisplay::AddTrick("Donut", 5000);
  // The trick's amount is not grouped, unlike the HUD's totals.
  EXPECT_EQ(*BonusDisplay::bonusAmount, "+5000");
  EXPECT_EQ(*BonusDisplay::trickDisplay, "Donut");
  world->Tick(kDt);
  world->Tick(kDt);
  // The second trick is refused because the first is showing, so the test makes sure it has become
  // visible before trying.
  ASSERT_GT(*BonusDisplay::trickTextAlpha, 0.0f);
  BonusDisplay::AddTrick("Spin", 3000);
  EXPECT_EQ(*BonusDisplay::bonusAmount, "+5000");
  EXPECT_EQ(*BonusDisplay::trickDisplay, "Donut");
  // A mission's text shows whatever shows, and leaves the award alone.
  BonusDisplay::MissionComplete("txt_mission_done");
  EXPECT_EQ(*BonusDisplay::trickDisplay, "txt_mission_done");
  EXPECT_EQ(*BonusDisplay::bonusAmount, "+5000");
  world->Tick(kDt);
  EXPECT_EQ(Mesh("Trick")->text, "txt_mission_done");
  // A new instance clears the shared state.
  world->CreateObject("Another")->AddComponent<BonusDisplay>();
  EXPECT_EQ(*BonusDisplay::bonusAmount, "");
  EXPECT_FALSE(*BonusDisplay::isTrickFadingIn);
}

}  // namespace
