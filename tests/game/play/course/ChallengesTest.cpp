// The bell, the block and the donut and spin rings, the per-world challenge records and the
// small maths helper.

#include <gtest/gtest.h>

#include "engine/render/TextMesh.h"
#include "game/frame/save/SaveGame.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/play/course/CourseFixture.h"
#include "game/play/course/challenges/ChallengeManager.h"
#include "game/play/course/challenges/MathHelper.h"
#include "game/play/course/challenges/RingChallenges.h"
#include "game/play/course/challenges/TouchChallenges.h"

namespace {

using game::AudioManagerIndices;
using game::RingChallenge;
using engine::Vec3;

// Tests the ring, bell and block challenges by feeding them a test car, then checks the world
// unlock records and the maths helper without a car. SetUp starts a run with the car 40 m behind
// the origin. The ring tests build a ring, hold the car on one spot inside it with Circle and let
// Steps run the physics, so the ring's own trigger handling measures the turn. The bell, block,
// cone and hard-hit checks call the collision and trigger handlers directly. Park takes the car
// out again, but a ring notices that only once physics steps have run.
class ChallengesTest : public testsupport::CourseTest {
 protected:
  void SetUp() override {
    CourseTest::SetUp();
    Run();
  }
  // Ring picks the prefab at compile time. Anything but DonutChallenge gets the spin prefab, so
  // SpinChallenge is the one other type whose component the lookup at the end can be expected to
  // find. One frame runs before the ring is handed out, and the ring stays part of the world.
  template <class Ring>
  Ring* MakeRing(Vec3 at) {
    engine::GameObject* root = Element("Ring", at, [](engine::GameObject& o) {
      if constexpr (std::is_same_v<Ring, game::DonutChallenge>) {
        game::CoursePrefabs::DonutChallenge(o, 8.0f);
      } else {
        game::CoursePrefabs::SpinChallenge(o, 8.0f);
      }
    });
    testsupport::Step(*world, 1);
    return root->GetComponent<Ring>();
  }
  // Physics steps of whole frames.
  void Steps(int steps) {
    // Adding 0.5 rounds to the nearest step, because summed time can sit just under a whole
    // multiple: 0.5999 / 0.02 is 29.995, which a plain cast would cut to 29 instead of 30.
    auto now = [this] { return static_cast<long long>(world->time().fixedTime / 0.02 + 0.5); };
    long long until = now() + steps;
    while (now() < until) world->Tick(testsupport::kFrame);
  }
  // The car circles on the spot inside a ring: `v` in its own axes, `degrees` each step.
  void Circle(Vec3 at, Vec3 v, float degrees) {
    // Place resets the yaw to 0 and holds the position; the driver then adds the degrees at each
    // physics step and turns the velocity with the car. The speed in the car's own axes therefore
    // stays at `v` however far it has turned.
    Place(at, v);
    driver->yawPerStep = degrees;
  }
  void Park() {
    // Place leaves yawPerStep alone, so a parked car would go on turning without this.
    driver->yawPerStep = 0.0f;
    Place({0.0f, 0.0f, -40.0f}, Vec3(0.0f));
  }
};

TEST_F(ChallengesTest, TheRingsGatesReadSidewaysSpeedEitherWayAndForwardSpeedSigned) {
  // The gates are asked on bare objects outside any world, so the speed passed in decides the
  // answer.
  game::DonutChallenge donut;
  game::SpinChallenge spin;
  struct Row {
    const char* what;
    Vec3 v;
    bool donut, spin;
  };
  // The donut gate opens above 15 m/s sideways, in either direction. The spin gate wants a
  // sideways speed between 5 and 12, again either way, together with a forward speed above 0 and
  // below 30. The rows at 15, 5, 12, 30 and 0 show that these limits themselves are shut out.
  const Row rows[] = {
      {"sliding 15 m/s", {15.0f, 0.0f, 5.0f}, false, false},
      {"sliding 16.5 m/s", {16.5f, 0.0f, 5.0f}, true, false},
      {"sliding 16.5 m/s the other way", {-16.5f, 0.0f, 5.0f}, true, false},
      {"30 m/s forward", {8.0f, 0.0f, 30.0f}, false, false},
      {"24 m/s forward, 8 sideways", {8.0f, 0.0f, 24.0f}, false, true},
      {"the other way round", {-8.0f, 0.0f, 24.0f}, false, true},
      {"reversing", {8.0f, 0.0f, -10.0f}, false, false},
      {"standing still forward", {8.0f, 0.0f, 0.0f}, false, false},
      {"5 m/s sideways", {5.0f, 0.0f, 10.0f}, false, false},
      {"12 m/s sideways", {12.0f, 0.0f, 10.0f}, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(donut.PassesGate(row.v), row.donut);
    EXPECT_EQ(spin.PassesGate(row.v), row.spin);
  }
}

TEST_F(ChallengesTest, ASpinRingAtThirtyForwardAndADonutRingAtFifteenSidewaysTurnNothing) {
  auto* spin = MakeRing<game::SpinChallenge>(Vec3(0.0f));
  auto* donut = MakeRing<game::DonutChallenge>(Vec3(40.0f, 0.0f, 0.0f));
  // 30 steps of 5 degrees would make 150 if they counted. The ACTIVE state shows that the ring did
  // see the car, so the angle of 0 comes from the gate and not from a missed entry.
  Circle({3.0f, 0.0f, 0.0f}, {8.0f, 0.0f, 30.0f}, 5.0f);
  Steps(30);
  EXPECT_EQ(spin->currentState, RingChallenge::ACTIVE);
  EXPECT_FLOAT_EQ(spin->curAngleY, 0.0f);
  Circle({43.0f, 0.0f, 0.0f}, {15.0f, 0.0f, 5.0f}, 5.0f);
  Steps(30);
  EXPECT_EQ(donut->currentState, RingChallenge::ACTIVE);
  EXPECT_FLOAT_EQ(donut->curAngleY, 0.0f);
  EXPECT_EQ(donut->textDisplay->text, "0\u00b0");
}

TEST_F(ChallengesTest, ACircleInsideTheGatePaysAHundredAndStartsAgainFromZero) {
  auto* donut = MakeRing<game::DonutChallenge>(Vec3(0.0f));
  Circle({3.0f, 0.0f, 0.0f}, {17.0f, 0.0f, 3.0f}, 6.0f);
  Steps(31);  // The entry and 30 measured steps of 6 degrees
  EXPECT_NEAR(donut->curAngleY, 180.0f, 0.1f);
  EXPECT_EQ(donut->textDisplay->text, std::to_string(static_cast<int>(donut->curAngleY)) + "\u00b0");
  Hush();
  // 360 degrees take 60 measured steps of 6, so with the entry the circle closes at step 61. This
  // run ends at step 63, still short of any second award.
  Steps(32);
  EXPECT_EQ(points->currentDriftPoints, 100);
  EXPECT_EQ(*game::BonusDisplay::bonusAmount, "+100");
  EXPECT_TRUE(Playing(AudioManagerIndices::AUDIO_SOURCE_BOOM));
  EXPECT_TRUE(Logged("One spin completed"));
  // COMPLETE, then IDLE at the next step: the car must come in again to count.
  Steps(2);
  EXPECT_EQ(donut->currentState, RingChallenge::IDLE);
  EXPECT_LT(donut->curAngleY, 1.0f);
}

TEST_F(ChallengesTest, TheSpinRingTicksRingsTheHighBellAndFadesAfterFiveSeconds) {
  auto* spin = MakeRing<game::SpinChallenge>(Vec3(0.0f));
  Circle({3.0f, 0.0f, 0.0f}, {8.0f, 0.0f, 10.0f}, 4.0f);
  // The entry step only sets the starting direction; measuring begins with the next one.
  Steps(1);
  Hush();
  Steps(10);
  EXPECT_TRUE(Playing(AudioManagerIndices::AUDIO_SOURCE_XP_METER));
  Hush();
  // A full turn is 90 measured steps of 4 degrees, reached at step 91 of the 95 run so far.
  Steps(84);
  EXPECT_EQ(points->currentDriftPoints, 100);
  EXPECT_TRUE(Playing(AudioManagerIndices::AUDIO_SOURCE_BELL_HI));
  EXPECT_EQ(*game::BonusDisplay::bonusAmount, "");  // The spin ring shows no award
  Steps(1);
  EXPECT_TRUE(Logged("updating complete"));
  // Back in the ring (it counts again only from a new entry), then out: the progress is held
  // 5 s, then it falls 5 degrees every 0.5 s.
  EXPECT_EQ(spin->currentState, RingChallenge::IDLE);
  // The exit needs physics steps to be noticed. Without them the next Circle would be no new entry
  // and nothing would be measured.
  Park();
  Steps(2);
  Circle({3.0f, 0.0f, 0.0f}, {8.0f, 0.0f, 10.0f}, 4.0f);
  // The entry and 20 measured steps give about 80 degrees, enough to watch several falls before
  // reaching zero.
  Steps(21);
  float held = spin->curAngleY;
  ASSERT_GT(held, 40.0f);
  Park();
  Steps(1);
  EXPECT_EQ(spin->currentState, RingChallenge::FADING);
  Seconds(4.9);
  EXPECT_FLOAT_EQ(spin->curAngleY, held);
  // About 6.1 s after the exit, two falls have happened, near 5.5 s and 6 s, which makes 10
  // degrees.
  Seconds(1.2);
  EXPECT_FLOAT_EQ(spin->curAngleY, held - 10.0f);
  // The remaining 70 degrees or so need 14 falls, about 7 s. The rest of the time shows that the
  // angle stops at exactly 0.
  Seconds(10.0);
  EXPECT_EQ(spin->currentState, RingChallenge::IDLE);
  EXPECT_FLOAT_EQ(spin->curAngleY, 0.0f);
  EXPECT_TRUE(Logged("idle"));
}

TEST_F(ChallengesTest, AConeInTheRingAddsNothing) {
  auto* donut = MakeRing<game::DonutChallenge>(Vec3(0.0f));
  // The speed passes the gate but the car does not turn, so any angle that appears must come from
  // the cone.
  Circle({3.0f, 0.0f, 0.0f}, {17.0f, 0.0f, 3.0f}, 0.0f);
  Steps(3);
  ASSERT_EQ(donut->currentState, RingChallenge::ACTIVE);
  // A cone facing the other way slides in: neither the remembered direction nor the state move.
  engine::GameObject* cone = world->CreateObject("Cone");
  // Had the ring remembered the cone's direction, the car's next step would measure a jump of 180
  // degrees.
  cone->transform().SetRotation(engine::Euler(0.0f, 180.0f, 0.0f));
  auto* coneCollider = cone->AddComponent<engine::BoxCollider>();
  donut->OnTriggerEnter(*coneCollider);
  donut->OnTriggerStay(*coneCollider);
  donut->OnTriggerExit(*coneCollider);
  EXPECT_TRUE(Logged("Cone left the ring"));
  EXPECT_EQ(donut->currentState, RingChallenge::ACTIVE);
  Steps(3);
  EXPECT_FLOAT_EQ(donut->curAngleY, 0.0f);
}

TEST_F(ChallengesTest, AHardHitResetsTheDonutRing) {
  auto* donut = MakeRing<game::DonutChallenge>(Vec3(0.0f));
  Circle({3.0f, 0.0f, 0.0f}, {17.0f, 0.0f, 3.0f}, 6.0f);
  Steps(11);
  ASSERT_GT(donut->curAngleY, 30.0f);
  // No step follows, so the ring sees neither further turning nor an exit, and the 60 degrees
  // gathered can change only through the hits below.
  Park();
  // The limit itself is harmless: a relative speed of 7 keeps the progress, and 7.5 clears it.
  donut->OnCollisionEnter(Hit(7.0f));
  EXPECT_GT(donut->curAngleY, 30.0f);
  donut->OnCollisionEnter(Hit(7.5f));
  EXPECT_FLOAT_EQ(donut->curAngleY, 0.0f);
  EXPECT_TRUE(Logged("Donut Collision 7.5"));
}

TEST_F(ChallengesTest, ABellPaysOnceInTwoSecondsAndABlockOnce) {
  engine::GameObject* bellRoot = Element("Bell", Vec3(20.0f, 0.0f, 0.0f), [](engine::GameObject& o) {
    game::CoursePrefabs::BellChallenge(o, 3);
  });
  auto* bell = bellRoot->GetComponent<game::BellChallenge>();
  Place({0.0f, 0.0f, -40.0f}, {0.0f, 0.0f, 20.0f});
  // A hit must be faster than 1 m/s to ring the bell, so 1.0 pays nothing and 1.1 pays 10.
  bell->OnCollisionEnter(Hit(1.0f));
  EXPECT_EQ(points->currentDriftPoints, 0);
  Hush();
  bell->OnCollisionEnter(Hit(1.1f));
  EXPECT_EQ(points->currentDriftPoints, 10);
  EXPECT_EQ(*game::BonusDisplay::bonusAmount, "+10");
  EXPECT_TRUE(Playing(AudioManagerIndices::AUDIO_SOURCE_BELL_HI));
  auto pulse = testsupport::Rumble().pulses.back();
  EXPECT_FLOAT_EQ(pulse.seconds, 0.6f);  // A fast car
  EXPECT_FLOAT_EQ(pulse.strength, 0.2f);
  Seconds(1.9);
  bell->OnCollisionEnter(Hit(5.0f));
  EXPECT_EQ(points->currentDriftPoints, 10);
  // This is 2.1 s after the paid hit but only 0.2 s after the refused one. The payment shows that
  // a refused hit does not start the wait again.
  Seconds(0.2);
  bell->OnCollisionEnter(Hit(5.0f));
  EXPECT_EQ(points->currentDriftPoints, 20);

  engine::GameObject* blockRoot = Element("Block", Vec3(-20.0f, 0.0f, 0.0f), [](engine::GameObject& o) {
    game::CoursePrefabs::BlockChallenge(o);
  });
  auto* block = blockRoot->GetComponent<game::BlockChallenge>();
  Place({0.0f, 0.0f, -40.0f}, {0.0f, 0.0f, 5.0f});
  Hush();
  block->OnTriggerEnter(Body());
  // The second touch is delivered by hand although the first has switched the collider off, so the
  // block itself must refuse it: 20 + 1 stays 21.
  block->OnTriggerEnter(Body());
  EXPECT_EQ(points->currentDriftPoints, 21);
  EXPECT_EQ(*game::BonusDisplay::bonusAmount, "+1");
  EXPECT_TRUE(Playing(AudioManagerIndices::AUDIO_SOURCE_BOOM));
  EXPECT_FALSE(blockRoot->GetComponent<engine::Collider>()->enabled());
  pulse = testsupport::Rumble().pulses.back();
  EXPECT_FLOAT_EQ(pulse.seconds, 0.3f);  // A slow car
  EXPECT_FLOAT_EQ(pulse.strength, 0.5f);
  // Outside an event: no payment, no crash.
  game::GameEntryPoint::levelManager = nullptr;
  // The bell's wait has to be over, or the hit would be refused for that reason before the missing
  // event mattered.
  Seconds(2.1);
  bell->OnCollisionEnter(Hit(5.0f));
  EXPECT_TRUE(Logged("No event runs: the bell pays nothing"));
}

TEST_F(ChallengesTest, ChallengeRecordsUnlockOnlyTheWorldsThatHaveARecord) {
  engine::GameObject* world2 = world->CreateObject("World2");
  world2->SetActive(false);
  game::ChallengeManager manager;
  EXPECT_FALSE(manager.isChallengeUnlocked(1));
  manager.UnlockChallenge(1);  // No records yet: nothing, no crash
  EXPECT_TRUE(Logged("No challenge record for track 1"));
  // Tracks are numbered from 1, so the second record belongs to track 2, while 0 and 4 have no
  // record and read as locked.
  manager.ChallengeTrackList = {{"CHALLENGE_WORLD_1", 0}, {"CHALLENGE_WORLD_2", 0}};
  manager.UnlockChallenge(2);
  EXPECT_TRUE(manager.isChallengeUnlocked(2));
  EXPECT_FALSE(manager.isChallengeUnlocked(1));
  EXPECT_FALSE(manager.isChallengeUnlocked(0));
  EXPECT_FALSE(manager.isChallengeUnlocked(4));
  // The default of -1 tells a stored value from a missing key. World 1 reading 0 means its locked
  // state was written as well.
  EXPECT_EQ(game::SaveGame::GetInt("CHALLENGE_WORLD_2", -1), 1);
  EXPECT_EQ(game::SaveGame::GetInt("CHALLENGE_WORLD_1", -1), 0);
  EXPECT_TRUE(world2->activeSelf());
  EXPECT_TRUE(Logged("challenge unlocked"));
  // Numbers outside the list must simply return; reaching the next line is the check.
  manager.UnlockChallenge(-3);
  manager.UnlockChallenge(7);

  EXPECT_EQ(game::ChallengeManager::GetChallengeUnlockedString(game::Leaderboard::Drift_Track_1),
            "Drift_Track_1_IS_UNLOCKED");
  EXPECT_EQ(game::ChallengeManager::GetChallengeUnlockedString(static_cast<game::Leaderboard>(40)), "");
  EXPECT_FALSE(game::ChallengeManager::isWorldObstacleUnlocked(game::Leaderboard::Drift_Track_1));
  game::SaveGame::SetInt("Drift_Track_1_IS_PASSED", 1);
  EXPECT_TRUE(game::ChallengeManager::isWorldObstacleUnlocked(game::Leaderboard::Drift_Track_1));
  EXPECT_FALSE(game::ChallengeManager::isWorldObstacleUnlocked(static_cast<game::Leaderboard>(-1)));

  EXPECT_FLOAT_EQ(game::MathHelper::Lerp(2.0f, 4.0f, 0.25f), 2.5f);
  // Floats near 1e8 lie 8 apart, so the midpoint cannot be held exactly and rounds to one of the
  // ends. The comparison allows four such steps.
  EXPECT_FLOAT_EQ(game::MathHelper::Lerp(1e8f, 1e8f + 8.0f, 0.5f), 1e8f + 4.0f);
  EXPECT_FLOAT_EQ(game::MathHelper::HalfPi * 2.0f, game::MathHelper::Pi);
}

}  // namespace
