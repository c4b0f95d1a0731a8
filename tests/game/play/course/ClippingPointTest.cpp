// Clipping points: the rating of a slide by speed and nearness, the best of a pass paid in
// hundreds on the counted collider's exit, the marker's touch, the direction rule, the cooldown's
// red and white, and a body slid past the marker by the physics.

#include <gtest/gtest.h>

#include "game/frame/sound/AudioManagerIndices.h"
#include "game/play/course/CourseFixture.h"
#include "game/play/course/obstacles/ClippingPoint.h"

namespace {

using game::AudioManagerIndices;
using game::ClippingPoint;
using game::DirectionChecker;
using game::GymkhanaObstacle;
using Kind = game::EventChallengeManager::Notice::Kind;
using engine::Vec3;

class ClippingPointTest : public testsupport::CourseTest {
 protected:
  void SetUp() override {
    CourseTest::SetUp();
    Run();
    root = Element("ClippingPoint_000", Vec3(0.0f), [](engine::GameObject& o) { game::CoursePrefabs::ClippingPoint(o, 6.0f); });
    testsupport::Step(*world, 1);
    point = root->GetComponentInChildren<ClippingPoint>();
    marker = root->transform().Find("Point/Marker")->gameObject()->GetComponent<game::ClippingPointCollider>();
  }
  // One physics step of the car `distance` m beside the marker, sliding at `sideways` m/s.
  void StayAt(float distance, float sideways, float forward = 5.0f) {
    Place({distance, 0.0f, 0.0f}, {sideways, 0.0f, forward});
    point->OnTriggerStay(Body());
    point->OnTriggerStay(Wall());
  }
  // The car leaves: the wall collider first, then the counted one; then it is parked far away.
  void Leave() {
    point->OnTriggerExit(Wall());
    point->OnTriggerExit(Body());
    Place({0.0f, 0.0f, -40.0f}, Vec3(0.0f));
  }
  engine::GameObject* root = nullptr;
  ClippingPoint* point = nullptr;
  game::ClippingPointCollider* marker = nullptr;
};

TEST_F(ClippingPointTest, ASlideRatesBySidewaysSpeedAndNearness) {
  struct Row {
    const char* what;
    Vec3 v;
    float distance;
    int rating;
  };
  const Row rows[] = {
      {"10 m/s at 7 m", {10.0f, 0.0f, 5.0f}, 7.0f, 200},
      {"10 m/s at 2 m", {10.0f, 0.0f, 5.0f}, 2.0f, 600},
      {"the other way round", {-10.0f, 0.0f, 5.0f}, 2.0f, 600},
      {"on the marker the factor is 8", {10.0f, 0.0f, 5.0f}, 0.0f, 800},
      {"at 8 m the factor is 2", {10.0f, 0.0f, 5.0f}, 8.0f, 200},
      // Past 8 m the factor stays 2: |8 - 14| would rate 14 m like 2 m.
      {"at 14 m still 2", {10.0f, 0.0f, 5.0f}, 14.0f, 200},
      {"sideways 4.5 is no slide", {4.5f, 0.0f, 5.0f}, 2.0f, 0},
      {"forward 2 is no slide", {10.0f, 0.0f, 2.0f}, 2.0f, 0},
      {"backwards counts", {10.0f, 0.0f, -5.0f}, 2.0f, 600},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(ClippingPoint::Rating(row.v, row.distance), row.rating);
  }
}

TEST_F(ClippingPointTest, TheBestOfAPassIsPaidInHundredsWhenTheCarLeaves) {
  struct Row {
    const char* what;
    float sideways;
    float distance;
    int paid;
    int bell;
  };
  const Row rows[] = {
      {"600 rings the middle bell", 10.0f, 2.0f, 600, AudioManagerIndices::AUDIO_SOURCE_BELL_MED},
      {"738 pays 700 with the high bell", 12.3f, 2.0f, 700, AudioManagerIndices::AUDIO_SOURCE_BELL_HI},
      {"100 with the low bell", 5.0f, 7.0f, 100, AudioManagerIndices::AUDIO_SOURCE_BELL_LOW},
      {"99 pays nothing", 4.95f, 7.0f, 0, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    points->currentDriftPoints = 0;
    points->multiplier = 1;
    point->StopAllRoutines();
    point->currentState = GymkhanaObstacle::IDLE;
    game::EventChallengeManager::Instance()->notices.clear();
    game::BonusDisplay::ResetState();
    Hush();
    StayAt(row.distance, row.sideways);
    StayAt(7.5f, row.sideways);  // A worse step later in the pass
    Leave();
    EXPECT_EQ(points->currentDriftPoints, row.paid);
    EXPECT_EQ(Notices(Kind::ClippingPoint), row.paid > 0 ? 1 : 0);
    EXPECT_EQ(*game::BonusDisplay::bonusAmount, row.paid > 0 ? "+" + std::to_string(row.paid) : "");
    for (int bell : {4, 5, 6}) EXPECT_EQ(Playing(bell), bell == row.bell) << bell;
    // Paid or not, the point cools down.
    EXPECT_EQ(point->currentState, GymkhanaObstacle::COOLDOWN);
    EXPECT_EQ(point->bestBonus, 0);
  }
}

TEST_F(ClippingPointTest, TheAwardShownIsTheOneAfterThePaymentsMultiplier) {
  points->currentDriftPoints = 2950;  // 600 more passes the step to x2
  StayAt(2.0f, 10.0f);
  Leave();
  EXPECT_EQ(points->GetMultiplier(), 2);
  EXPECT_EQ(*game::BonusDisplay::bonusAmount, "+1200");
  ASSERT_NE(LastNotice(), nullptr);
  EXPECT_EQ(LastNotice()->points, 1200);
}

TEST_F(ClippingPointTest, ATouchOfTheMarkerSpoilsThePassEvenWhenTheWallColliderLeavesFirst) {
  StayAt(2.0f, 10.0f);
  marker->OnTriggerEnter(Body());
  EXPECT_TRUE(Playing(AudioManagerIndices::AUDIO_SOURCE_CLIPPINGPOINT));
  // The wall collider leaves while the body stays: the touch holds.
  point->OnTriggerExit(Wall());
  EXPECT_FALSE(point->validBonus);
  StayAt(2.0f, 10.0f);
  point->OnTriggerExit(Body());
  EXPECT_EQ(points->currentDriftPoints, 0);
  EXPECT_EQ(point->currentState, GymkhanaObstacle::IDLE);  // No cooldown
  // The next pass counts again.
  EXPECT_TRUE(point->validBonus);
  StayAt(2.0f, 10.0f);
  Leave();
  EXPECT_EQ(points->currentDriftPoints, 600);
}

TEST_F(ClippingPointTest, OtherCollidersNeitherRateNorEndAPass) {
  engine::GameObject* tyre = world->CreateObject("Tyre");
  auto* tyreCollider = tyre->AddComponent<engine::BoxCollider>();
  StayAt(2.0f, 10.0f);
  point->OnTriggerStay(*tyreCollider);
  point->OnTriggerExit(*tyreCollider);
  EXPECT_EQ(point->bestBonus, 600);
  EXPECT_EQ(point->currentState, GymkhanaObstacle::IDLE);
}

TEST_F(ClippingPointTest, TheWrongWayPaysNothingButCoolsDown) {
  DirectionChecker::state = DirectionChecker::WRONG_DIRECTION;
  StayAt(2.0f, 10.0f);
  Leave();
  DirectionChecker::state = DirectionChecker::CORRECT_DIRECTION;
  EXPECT_EQ(points->currentDriftPoints, 0);
  EXPECT_EQ(Notices(Kind::ClippingPoint), 0);
  EXPECT_EQ(point->currentState, GymkhanaObstacle::COOLDOWN);
}

TEST_F(ClippingPointTest, TheTargetTurnsWhiteForTheCooldownAndRedAgainAfterSevenSeconds) {
  EXPECT_EQ(TargetColour(root), Red());
  StayAt(2.0f, 10.0f);
  Leave();
  Seconds(0.5);
  engine::Vec4 half = TargetColour(root);
  EXPECT_GT(half.y, Red().y);
  EXPECT_LT(half.y, White().y);
  Seconds(0.55);
  EXPECT_EQ(TargetColour(root), White());
  // A pass during the cooldown counts nothing.
  StayAt(2.0f, 10.0f);
  EXPECT_EQ(point->bestBonus, 0);
  Leave();
  Seconds(5.8);  // 6.85 s
  EXPECT_EQ(point->currentState, GymkhanaObstacle::COOLDOWN);
  Seconds(0.2);  // 7.05 s
  EXPECT_EQ(point->currentState, GymkhanaObstacle::IDLE);
  EXPECT_EQ(TargetColour(root), Red());
  EXPECT_EQ(points->currentDriftPoints, 600);
}

TEST_F(ClippingPointTest, APointWithoutItsLooksStillCoolsDown) {
  engine::GameObject* bare = world->CreateObject("BarePoint");
  auto* plain = bare->AddComponent<game::LevelClippingPoint>();
  testsupport::Step(*world, 1);
  plain->StartRoutine(plain->CooldownWithText());
  EXPECT_TRUE(Logged("Text Meshes are null"));
  EXPECT_TRUE(Logged("Model Meshes are null"));
  EXPECT_EQ(plain->currentState, GymkhanaObstacle::COOLDOWN);
  Seconds(5.1);
  EXPECT_EQ(plain->currentState, GymkhanaObstacle::IDLE);
}

TEST_F(ClippingPointTest, OutsideAnEventNothingIsPaidAndNothingBreaks) {
  game::GameEntryPoint::levelManager = nullptr;
  point->player.reset();
  point->OnTriggerStay(Body());  // No car known: no speed
  EXPECT_EQ(point->bestBonus, 0);
  point->bestBonus = 600;
  point->OnTriggerExit(Body());
  EXPECT_TRUE(Logged("No event runs: the clipping point pays nothing"));
  EXPECT_EQ(Notices(Kind::ClippingPoint), 0);
}

// The physics slides the car past the marker: the trigger reports each step of the pass and the
// exit, and the pass pays what the table rates at its nearest step.
TEST_F(ClippingPointTest, ABodySlidPastTheMarkerPaysTheTablesRating) {
  // The car slides 10 m/s sideways and 5 m/s forward, in a straight line whose nearest point is
  // 2.8 m from the marker, from 20 m before it to well past it.
  Vec3 v(10.0f, 0.0f, 5.0f);
  Vec3 along = glm::normalize(v);
  Vec3 across(-along.z, 0.0f, along.x);
  driver->hold = false;
  driver->localVelocity = v;
  driver->yaw = 0.0f;
  car->transform().SetPosition(across * 2.8f - along * 20.0f);
  driver->Apply();
  float nearest = 1e9f;
  int best = 0;
  for (int frame = 0; frame < 64 * 4; ++frame) {
    world->Tick(testsupport::kFrame);
    nearest = std::min(nearest, glm::length(car->transform().position()));
    best = std::max(best, point->bestBonus);
  }
  EXPECT_NEAR(nearest, 2.8f, 0.12f);
  EXPECT_GE(best, 500);
  EXPECT_LE(best, ClippingPoint::Rating(v, nearest - 0.12f));
  EXPECT_EQ(points->currentDriftPoints, best / 100 * 100);
  EXPECT_EQ(points->currentDriftPoints, 500);
  EXPECT_EQ(point->currentState, GymkhanaObstacle::COOLDOWN);
}

}  // namespace
