// Donut and spin zones, driven by the physics: the car held inside the ring, turning a few
// degrees each step at a set speed and wheel slip.

#include <gtest/gtest.h>

#include "engine/render/TextMesh.h"
#include "game/frame/platform/GameStatNames.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/play/course/CourseFixture.h"
#include "game/play/course/obstacles/DonutZone.h"
#include "game/play/course/obstacles/SpinZone.h"

namespace {

using game::AudioManagerIndices;
using game::GymkhanaObstacle;
using Kind = game::EventChallengeManager::Notice::Kind;
using engine::Vec3;

// Inside each ring, clear of its centre post.
const Vec3 kInDonut(4.0f, 0.0f, 0.0f);
const Vec3 kInSpin(43.5f, 0.0f, 0.0f);

class ZonesTest : public testsupport::CourseTest {
 protected:
  void SetUp() override {
    CourseTest::SetUp();
    Run();
    donutRoot = Element("Donut_000", Vec3(0.0f), [](engine::GameObject& o) { game::CoursePrefabs::Donut(o, 8.0f); });
    spinRoot = Element("SpinZone_000", Vec3(40.0f, 0.0f, 0.0f),
                       [](engine::GameObject& o) { game::CoursePrefabs::SpinZone(o, 6.0f); });
    testsupport::Step(*world, 1);
    donut = donutRoot->GetComponentInChildren<game::LevelDonut>();
    spin = spinRoot->GetComponentInChildren<game::LevelSpinZone>();
  }
  // The car circles on the spot at `at`: `v` in its own axes, turning `degrees` each step.
  void Circle(Vec3 at, Vec3 v, float degrees, float slip) {
    Place(at, v);
    driver->yawPerStep = degrees;
    wheel->slipVelo = slip;
  }
  void Park() {
    driver->yawPerStep = 0.0f;
    Place({0.0f, 0.0f, -40.0f}, Vec3(0.0f));
  }
  // Physics steps (0.02 s each) of whole frames until `steps` steps have run.
  void Steps(int steps) {
    long long until = world->time().fixedTime > 0 ? static_cast<long long>(world->time().fixedTime / 0.02 + 0.5) + steps
                                                   : steps;
    while (static_cast<long long>(world->time().fixedTime / 0.02 + 0.5) < until) world->Tick(testsupport::kFrame);
  }
  engine::TextMesh* Score(engine::GameObject* root) {
    return root->transform().Find("ScoreDisplay")->gameObject()->GetComponent<engine::TextMesh>();
  }
  engine::GameObject* donutRoot = nullptr;
  engine::GameObject* spinRoot = nullptr;
  game::LevelDonut* donut = nullptr;
  game::LevelSpinZone* spin = nullptr;
};

TEST_F(ZonesTest, ADonutNeedsThreeAndAHalfSecondsOfQualifyingSlide) {
  EXPECT_EQ(donut->POINTS, 5000);
  EXPECT_EQ(spin->POINTS, 3000);
  EXPECT_FLOAT_EQ(Score(donutRoot)->material()->color.w, 0.0f);  // Hidden until it pays
  // 14 m/s in the car's axes, a wheel slipping at 4 m/s, turning 3 degrees a step: each step
  // counts 2 degrees.
  Circle(kInDonut, {8.0f, 0.0f, 6.0f}, 3.0f, 4.0f);
  Steps(1);
  EXPECT_EQ(donut->currentState, GymkhanaObstacle::ACTIVE);
  // The first step inside counts 1 degree (no direction remembered yet), each later one 2: the
  // 180th step inside leaves it 1 degree short, the 181st (3.62 s of sliding) completes it.
  Steps(180);
  EXPECT_FLOAT_EQ(donut->curAngleY, 359.0f);
  EXPECT_EQ(points->currentDriftPoints, 0);
  Hush();
  Steps(1);
  EXPECT_EQ(points->currentDriftPoints, 5000);
  EXPECT_TRUE(Playing(AudioManagerIndices::AUDIO_SOURCE_BELL_LOW));
  // The payment raised the multiplier: the display shows 5000 times the new one.
  EXPECT_EQ(points->GetMultiplier(), 2);
  EXPECT_EQ(Score(donutRoot)->text, "10000");
  EXPECT_EQ(Stat(game::GameStatNames::DonutCount), 1);
  EXPECT_TRUE(Logged("Increment Donut Stat"));
  EXPECT_EQ(Notices(Kind::Donut), 1);
  EXPECT_FLOAT_EQ(donut->curAngleY, 0.0f);
  // The next step starts the cooldown: white target, the texts fade in, no progress.
  Steps(1);
  EXPECT_EQ(donut->currentState, GymkhanaObstacle::COOLDOWN);
  Seconds(1.5);
  EXPECT_EQ(TargetColour(donutRoot), White());
  EXPECT_GT(Score(donutRoot)->material()->color.w, 0.99f);
  EXPECT_FLOAT_EQ(donut->curAngleY, 0.0f);
  EXPECT_EQ(points->currentDriftPoints, 5000);
}

TEST_F(ZonesTest, ASlowTurnStillCountsOneDegreeAStep) {
  Circle(kInDonut, {8.0f, 0.0f, 6.0f}, 0.5f, 4.0f);
  Steps(101);
  EXPECT_NEAR(donut->curAngleY, 100.0f, 1.01f);
}

TEST_F(ZonesTest, ADonutCountsOnlyAFastEnoughSlide) {
  struct Row {
    const char* what;
    Vec3 v;
    float slip;
  };
  const Row rows[] = {
      {"11.9 m/s", {6.0f, 0.0f, 5.9f}, 4.0f},
      {"slip 3 m/s", {8.0f, 0.0f, 6.0f}, 3.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Circle(kInDonut, row.v, 3.0f, row.slip);
    Steps(20);
    EXPECT_EQ(donut->currentState, GymkhanaObstacle::ACTIVE);
    EXPECT_FLOAT_EQ(donut->curAngleY, 0.0f);
  }
}

TEST_F(ZonesTest, LeavingHoldsTheProgressFiveSecondsThenItFallsTenDegreesASecond) {
  Circle(kInDonut, {8.0f, 0.0f, 6.0f}, 3.0f, 4.0f);
  Steps(51);  // 50 counted steps after the entry step
  float held = donut->curAngleY;
  EXPECT_NEAR(held, 100.0f, 2.01f);
  Park();
  Steps(1);
  EXPECT_EQ(donut->currentState, GymkhanaObstacle::FADING);
  Seconds(4.9);
  EXPECT_FLOAT_EQ(donut->curAngleY, held);
  Seconds(1.2);  // 6.1 s: two losses of 5
  EXPECT_FLOAT_EQ(donut->curAngleY, held - 10.0f);
  Seconds(1.0);  // 7.1 s: 10 more
  EXPECT_FLOAT_EQ(donut->curAngleY, held - 20.0f);
  // Back in the ring before it has decayed: the progress goes on.
  Circle(kInDonut, {8.0f, 0.0f, 6.0f}, 3.0f, 4.0f);
  Steps(2);
  EXPECT_EQ(donut->currentState, GymkhanaObstacle::ACTIVE);
  EXPECT_GT(donut->curAngleY, held - 20.0f);
  Park();
  Seconds(20.0);
  EXPECT_EQ(donut->currentState, GymkhanaObstacle::IDLE);
  EXPECT_FLOAT_EQ(donut->curAngleY, 0.0f);
  EXPECT_TRUE(Logged("idle"));
}

TEST_F(ZonesTest, AHardHitOnTheDonutRestartsIt) {
  Circle(kInDonut, {8.0f, 0.0f, 6.0f}, 3.0f, 4.0f);
  Steps(31);
  ASSERT_GT(donut->curAngleY, 50.0f);
  float before = donut->curAngleY;
  donut->OnCollisionEnter(Hit(7.0f));
  EXPECT_FLOAT_EQ(donut->curAngleY, before);
  Hush();
  donut->OnCollisionEnter(Hit(7.1f));
  EXPECT_FLOAT_EQ(donut->curAngleY, 0.0f);
  EXPECT_TRUE(Playing(AudioManagerIndices::AUDIO_SOURCE_CLIPPINGPOINT));
}

TEST_F(ZonesTest, ASpinZoneCountsAnySpinWithSlipAndTicksAsItGrows) {
  // Spinning on the spot: no speed at all, a wheel slipping at 2.5 m/s.
  Circle(kInSpin, Vec3(0.0f), 3.0f, 2.5f);
  Steps(1);
  Hush();
  Steps(3);
  EXPECT_FALSE(Playing(AudioManagerIndices::AUDIO_SOURCE_DRIFTING_POINTS));
  Steps(4);
  EXPECT_TRUE(Playing(AudioManagerIndices::AUDIO_SOURCE_DRIFTING_POINTS));
  Steps(174);  // The entry step and 181 inside
  EXPECT_EQ(points->currentDriftPoints, 3000);
  EXPECT_EQ(Score(spinRoot)->text, "3000");
  EXPECT_EQ(Stat(game::GameStatNames::SpinZoneCount), 1);
  EXPECT_TRUE(Logged("Increment SpinZone Stat"));
  EXPECT_EQ(Notices(Kind::SpinZone), 1);
  Steps(1);
  EXPECT_TRUE(Logged("updating complete"));
  EXPECT_EQ(spin->currentState, GymkhanaObstacle::COOLDOWN);
  // A slip of 2 m/s counts nothing.
  Seconds(12.0);
  ASSERT_EQ(spin->currentState, GymkhanaObstacle::IDLE);
  wheel->slipVelo = 2.0f;
  Steps(30);
  EXPECT_FLOAT_EQ(spin->curAngleY, 0.0f);
}

TEST_F(ZonesTest, NoStatWhilePlayingBackAndNoPaymentOutsideAnEvent) {
  game::ReplayManager::Instance().replayState = game::ReplayManager::ReplayState::Playback;
  Circle(kInSpin, Vec3(0.0f), 3.0f, 2.5f);
  Steps(200);
  EXPECT_EQ(points->currentDriftPoints, 3000);
  EXPECT_EQ(Stat(game::GameStatNames::SpinZoneCount), 0);
  EXPECT_FALSE(Logged("Increment SpinZone Stat"));
  game::ReplayManager::Instance().replayState = game::ReplayManager::ReplayState::Idle;
  // Outside an event the spin still turns the zone, which pays and counts nothing.
  Park();
  Seconds(13.0);
  game::GameEntryPoint::levelManager = nullptr;
  donut->OnDonutCompleted();
  spin->OnSpinZoneCompleted();
  EXPECT_TRUE(Logged("No event runs: the donut pays nothing"));
  EXPECT_TRUE(Logged("No event runs: the spin zone pays nothing"));
  EXPECT_EQ(Notices(Kind::Donut), 0);
  EXPECT_EQ(Stat(game::GameStatNames::DonutCount), 0);
}

}  // namespace
