// Drift lines: dots taken by a sideways slide the right way, the rising bell, the payment after
// 1 s or at the last dot, the perfect line, the used line's grey until the next lap or 10 s.

#include <gtest/gtest.h>

#include "game/frame/platform/GameStatNames.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/play/course/CourseFixture.h"
#include "game/play/course/lines/DriftLine.h"
#include "game/play/course/lines/DriftLineDot.h"

namespace {

using game::AudioManagerIndices;
using game::DirectionChecker;
using game::DriftLine;
using game::DriftLineDot;
using Kind = game::EventChallengeManager::Notice::Kind;
using engine::Vec3;

// Exercises a drift line's scoring from the first dot taken until the line is ready again. The
// scoring tests build a line with a known number of dots and call a dot's trigger method directly,
// so a crossing depends on the velocity given to the car and not on a real contact. They then run
// game time forward in small amounts, to land just before and just after a payment or a re-arming.
// Results are read from the points, stats, notices, sounds and log shared through the base
// fixture.
class DriftLineTest : public testsupport::CourseTest {
 protected:
  void SetUp() override {
    CourseTest::SetUp();
    Run();
  }
  // A straight line along x from `at`, a dot every 5 m: `dots` dots.
  DriftLine* Line(int dots, bool autoReset = false, Vec3 at = Vec3(0.0f)) {
    // The extra half metre puts the end just past the last dot, so rounding cannot drop it, yet
    // leaves no room for another: 4 dots give 15.5 m, with dots at 0, 5, 10 and 15 m.
    float length = 5.0f * static_cast<float>(dots - 1) + 0.5f;
    engine::GameObject* root = Element("DriftLine", at, [&](engine::GameObject& o) {
      game::CoursePrefabs::DriftLine(o, {length, 0.0f, 0.0f}, {length / 2.0f, 0.0f, 0.0f}, autoReset);
    });
    // The line needs this step to lay its dots, and the tests read childrenDots as soon as this
    // returns.
    testsupport::Step(*world, 1);
    return root->GetComponent<DriftLine>();
  }
  // A k outside the line throws from at() instead of reading past the end; a negative k becomes a
  // huge size_t and throws too.
  DriftLineDot& Dot(DriftLine* line, int k) { return *line->childrenDots.at(static_cast<size_t>(k)).get(); }
  // The car crosses dot k sliding at `v` (in its own axes).
  void Cross(DriftLine* line, int k, Vec3 v = {6.0f, 0.0f, 4.0f}) {
    // The dot judges the velocity set here. The car stands far from the line, so the call below
    // takes the place of the contact.
    Place({0.0f, 0.0f, -40.0f}, v);
    Dot(line, k).OnTriggerEnter(Body());
  }
  int Ready(DriftLine* line) {
    int n = 0;
    for (auto& d : line->childrenDots) n += d->state == DriftLineDot::ReadyToDrift;
    return n;
  }
};

TEST_F(DriftLineTest, ThreeOfEightPay360OneSecondAfterTheLastDotThenTheLineIsUsedUntilTheNextLap) {
  DriftLine* line = Line(8);
  ASSERT_EQ(line->childrenDots.size(), 8u);
  EXPECT_FLOAT_EQ(Dot(line, 0).myCollider->GetComponent<engine::SphereCollider>()->radius(), 1.2f);
  for (int k = 0; k < 3; ++k) Cross(line, k);
  EXPECT_EQ(line->childrenDriftedCount, 3);
  EXPECT_FALSE(Dot(line, 0).myCollider->enabled());
  Seconds(0.3);
  EXPECT_EQ(Dot(line, 0).Color(), line->driftedColor);
  EXPECT_EQ(Dot(line, 3).Color(), line->defaultColor);
  Seconds(0.6);
  // After 0.3 + 0.6 = 0.9 s the 1 s wait is still running; the next 0.2 s carries the clock past
  // it.
  EXPECT_EQ(points->currentDriftPoints, 0);
  Seconds(0.2);
  // The first dot is worth 100 and each further one 20 more than the one before: 100 + 120 + 140 =
  // 360.
  EXPECT_EQ(points->currentDriftPoints, 360);
  EXPECT_EQ(*game::BonusDisplay::bonusAmount, "+360");
  ASSERT_NE(LastNotice(), nullptr);
  EXPECT_EQ(LastNotice()->kind, Kind::DriftLine);
  EXPECT_EQ(LastNotice()->points, 360);
  EXPECT_FALSE(LastNotice()->finishedEvent);  // Not perfect
  EXPECT_EQ(Stat(game::GameStatNames::PerfectDriftLineCount), 0);
  EXPECT_TRUE(line->disabled);
  EXPECT_EQ(Ready(line), 0);
  Seconds(0.3);
  EXPECT_EQ(Dot(line, 5).Color(), line->disabledColor);
  // Used: the rest of the line pays nothing, even long after.
  Cross(line, 5);
  // Longer than the 10 s after which a line built with autoReset is ready again, so a line without
  // it must ignore time.
  Seconds(12.0);
  EXPECT_TRUE(line->disabled);
  EXPECT_EQ(points->currentDriftPoints, 360);
  // The next lap re-arms it.
  level->currentLap = 2;
  Seconds(0.3);
  EXPECT_FALSE(line->disabled);
  EXPECT_EQ(Ready(line), 8);
  EXPECT_TRUE(Logged("Resetting line."));
  EXPECT_EQ(Dot(line, 5).Color(), line->defaultColor);
}

TEST_F(DriftLineTest, AllFourOfFourPay1040AtOnceAsAPerfectLineWithARisingBell) {
  DriftLine* line = Line(4);
  ASSERT_EQ(line->childrenDots.size(), 4u);
  // Each bell is 0.1375 higher than the one before, so the fourth has 1 + 3 * 0.1375 = 1.4125.
  const float pitches[] = {1.0f, 1.1375f, 1.275f, 1.4125f};
  for (int k = 0; k < 4; ++k) {
    // Silences the bell of the previous dot, so that Playing below reports this crossing.
    Hush();
    Cross(line, k);
    EXPECT_TRUE(Playing(AudioManagerIndices::AUDIO_SOURCE_BELL_MED));
    EXPECT_FLOAT_EQ(Sound(AudioManagerIndices::AUDIO_SOURCE_BELL_MED)->pitch(), pitches[k]) << k;
  }
  // Four dots are worth 100 + 120 + 140 + 160 = 520, and taking the whole line doubles that. No
  // Seconds call comes before this check: the last dot pays without the 1 s wait.
  EXPECT_EQ(points->currentDriftPoints, 1040);
  EXPECT_EQ(*game::BonusDisplay::bonusAmount, "+520 X2");
  EXPECT_TRUE(Playing(AudioManagerIndices::AUDIO_SOURCE_WORLD_UNLOCKED));
  EXPECT_EQ(Stat(game::GameStatNames::PerfectDriftLineCount), 1);
  ASSERT_NE(LastNotice(), nullptr);
  EXPECT_EQ(LastNotice()->points, 1040);
  EXPECT_TRUE(LastNotice()->finishedEvent);
  Seconds(2.0);  // No second payment from a countdown
  EXPECT_EQ(points->currentDriftPoints, 1040);
}

TEST_F(DriftLineTest, TheAwardShownUsesTheMultiplierBeforeThePayment) {
  DriftLine* line = Line(4);
  points->multiplier = 3;
  for (int k = 0; k < 4; ++k) Cross(line, k);
  // The four dots' 520 times the multiplier 3 is 1560, shown beside the X2; the notice carries the
  // doubled 3120.
  EXPECT_EQ(*game::BonusDisplay::bonusAmount, "+1560 X2");
  EXPECT_EQ(LastNotice()->points, 3120);
}

TEST_F(DriftLineTest, AWrongWayOrSlowCrossingLeavesTheDotReady) {
  struct Row {
    const char* what;
    Vec3 v;
    DirectionChecker::STATE direction;
  };
  const Row rows[] = {
      {"wrong way", {6.0f, 0.0f, 4.0f}, DirectionChecker::WRONG_DIRECTION},
      {"behind the line", {6.0f, 0.0f, 4.0f}, DirectionChecker::BEHIND_FINISH_LINE},
      {"sideways 4.5", {4.5f, 0.0f, 4.0f}, DirectionChecker::CORRECT_DIRECTION},
      {"forward 2", {6.0f, 0.0f, 2.0f}, DirectionChecker::CORRECT_DIRECTION},
  };
  // One line serves all the rows, because a refused crossing must leave dot 0 ready and the count
  // at 0.
  DriftLine* line = Line(4);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    DirectionChecker::state = row.direction;
    Cross(line, 0, row.v);
    EXPECT_EQ(Dot(line, 0).state, DriftLineDot::ReadyToDrift);
    EXPECT_EQ(line->childrenDriftedCount, 0);
  }
  // The state is static and still holds the last row's value; setting it here keeps the final
  // crossing independent of the order of the rows.
  DirectionChecker::state = DirectionChecker::CORRECT_DIRECTION;
  // Sliding the other way round or backwards counts.
  Cross(line, 0, {-6.0f, 0.0f, -4.0f});
  EXPECT_EQ(line->childrenDriftedCount, 1);
}

TEST_F(DriftLineTest, TheCarsTwoCollidersInOneStepTakeADotOnce) {
  DriftLine* line = Line(4);
  Place({0.0f, 0.0f, -40.0f}, {6.0f, 0.0f, 4.0f});
  Dot(line, 0).OnTriggerEnter(Body());
  // The first entry has already taken the dot, so the second collider must add nothing.
  Dot(line, 0).OnTriggerEnter(Wall());
  EXPECT_EQ(line->childrenDriftedCount, 1);
  // Anything not tagged "Car" takes nothing.
  engine::GameObject* cone = world->CreateObject("Cone");
  // Dot 1 has not been taken yet, so the refusal comes from the missing tag.
  Dot(line, 1).OnTriggerEnter(*cone->AddComponent<engine::BoxCollider>());
  EXPECT_EQ(line->childrenDriftedCount, 1);
}

TEST_F(DriftLineTest, ALineThatReArmsByTimeIsReadyTenSecondsAfterPaying) {
  DriftLine* line = Line(4, true);
  Cross(line, 0);
  Seconds(1.05);
  EXPECT_EQ(points->currentDriftPoints, 100);
  EXPECT_TRUE(Logged("started autorest"));
  EXPECT_TRUE(Logged(" autorest waiting"));
  // The payment came about 1 s after the crossing, so the wait stands near 9.95 s here and near
  // 10.15 s after the next 0.2 s.
  Seconds(9.9);
  EXPECT_TRUE(line->disabled);
  Seconds(0.2);
  EXPECT_FALSE(line->disabled);
  EXPECT_EQ(Ready(line), 4);
  EXPECT_TRUE(Logged(" autorest finished"));
  EXPECT_EQ(level->currentLap, 1);  // Not by lap
}

TEST_F(DriftLineTest, TheDotsLieAlongTheCurveFiveMetresApart) {
  engine::GameObject* root = Element("DriftLine", Vec3(10.0f, 0.0f, 5.0f), [](engine::GameObject& o) {
    o.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    game::CoursePrefabs::DriftLine(o, {20.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 8.0f}, false);
  });
  testsupport::Step(*world, 1);
  auto* line = root->GetComponent<DriftLine>();
  EXPECT_EQ(line->EvaluateCurve(0.0f), Vec3(10.0f, 0.0f, 5.0f));
  Vec3 end = line->EvaluateCurve(1.0f);
  EXPECT_NEAR(end.x, 10.0f, 1e-4f);  // Turned by the line's yaw: +x becomes -z
  EXPECT_NEAR(end.z, -15.0f, 1e-4f);
  Vec3 mid = line->EvaluateCurve(0.5f);  // (P0 + 2 P1 + P2) / 4
  // The yaw puts P1 at (18, 0, -5), so x is (10 + 36 + 10) / 4 = 14 and z is (5 - 10 - 15) / 4 =
  // -5.
  EXPECT_NEAR(mid.x, 10.0f + 4.0f, 1e-4f);
  EXPECT_NEAR(mid.z, 5.0f - 10.0f, 1e-4f);
  // Without this, a line with no dots would skip the loop below and pass.
  ASSERT_GE(line->childrenDots.size(), 4u);
  for (size_t k = 1; k < line->childrenDots.size(); ++k) {
    Vec3 a = line->childrenDots[k - 1]->transform().position();
    Vec3 b = line->childrenDots[k]->transform().position();
    EXPECT_NEAR(glm::length(b - a), 5.0f, 0.3f) << k;  // Along the curve 5 m, straight a little less
  }
  EXPECT_EQ(DriftLine::PointsFor(1), 100);
  // The sum 100 + 120 + 140 + 160 + 180.
  EXPECT_EQ(DriftLine::PointsFor(5), 700);
  EXPECT_EQ(DriftLine::PointsFor(10), 1900);
}

TEST_F(DriftLineTest, OutsideAnEventALinePaysNothingAndNothingBreaks) {
  DriftLine* line = Line(4);
  game::GameEntryPoint::levelManager = nullptr;
  Cross(line, 0);  // No car: no speed
  EXPECT_EQ(line->childrenDriftedCount, 0);
  // The crossing took nothing, so the count is set by hand to give DoPoints something it could
  // pay.
  line->childrenDriftedCount = 2;
  line->DoPoints();
  EXPECT_TRUE(Logged("No event runs: the drift line pays nothing"));
  // The line is used up even though it paid nothing.
  EXPECT_TRUE(line->disabled);
  Seconds(0.5);
  EXPECT_EQ(points->currentDriftPoints, 0);
}

}  // namespace
