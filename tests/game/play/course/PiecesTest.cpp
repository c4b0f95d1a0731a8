// The small course pieces: bonus blocks, speed traps, gongs, the fallen-block sleeper and the
// landing bell.

#include <gtest/gtest.h>

#include "game/frame/platform/GameStatNames.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/play/course/CourseFixture.h"
#include "game/play/course/pieces/BonusBlock.h"
#include "game/play/course/pieces/Gong.h"
#include "game/play/course/pieces/SmallPieces.h"
#include "game/play/course/pieces/SpeedTrap.h"

namespace {

using game::AudioManagerIndices;
using Kind = game::EventChallengeManager::Notice::Kind;
using engine::Vec3;

// Checks what each small course piece does when the car or another object touches it. The tests
// build a piece, set the car's velocity with Place where the speed matters, and call the piece's
// trigger or collision method directly with a collider or a hit. They then read the shared points,
// bonus text, stats, notices, sounds, rumble pulses and log. That state carries on within a test,
// so loops over rows keep running totals and silence earlier sounds with Hush.
class PiecesTest : public testsupport::CourseTest {
 protected:
  void SetUp() override {
    CourseTest::SetUp();
    Run();
  }
  // With no pulse recorded this returns a zero pulse, because back() on an empty vector is
  // undefined. A test that expects a rumble then fails on its numbers.
  game::VibrationSingleton::Pulse LastPulse() {
    const auto& pulses = testsupport::Rumble().pulses;
    return pulses.empty() ? game::VibrationSingleton::Pulse{false, 0.0f, 0.0f} : pulses.back();
  }
};

TEST_F(PiecesTest, ABonusBlockPaysOnceShowsTheMultiplierBeforeItsPaymentAndRumbles) {
  struct Row {
    const char* what;
    int comboBefore;
    int multiplierBefore;
    float speed;
    const char* shown;
    int multiplierAfter;
    float seconds, strength;
  };
  const Row rows[] = {
      {"fast, at x2", 0, 2, 15.0f, "+200", 2, 0.6f, 0.2f},
      {"slow, the payment raises the multiplier", 2950, 1, 14.9f, "+100", 2, 0.3f, 0.5f},
  };
  // Runs on across the rows, since the stat and the notices are not cleared between them.
  int blocks = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Each row needs a new block, because a block pays just once.
    engine::GameObject* root = Element("BonusBlock", Vec3(0.0f), [](engine::GameObject& o) { game::CoursePrefabs::BonusBlock(o); });
    auto* block = root->GetComponent<game::BonusBlock>();
    points->currentDriftPoints = row.comboBefore;
    points->multiplier = row.multiplierBefore;
    Place({0.0f, 0.0f, -40.0f}, {0.0f, 0.0f, row.speed});
    block->OnTriggerEnter(Body());
    // The text uses the multiplier from before the payment. The first row shows 100 * 2 = 200; in
    // the second, 2950 + 100 = 3050 lifts the multiplier to 2, but the text stays at +100.
    EXPECT_EQ(*game::BonusDisplay::bonusAmount, row.shown);
    // The combo grows by the plain 100, whatever the multiplier.
    EXPECT_EQ(points->currentDriftPoints, row.comboBefore + 100);
    EXPECT_EQ(points->GetMultiplier(), row.multiplierAfter);
    EXPECT_FALSE(block->isActive);
    EXPECT_FALSE(root->GetComponent<engine::Collider>()->enabled());
    // EXPECT_EQ evaluates each argument once, so blocks goes up by one here and the notice checks
    // below use the new count.
    EXPECT_EQ(Stat(game::GameStatNames::BlocksSmashedCount), ++blocks);
    EXPECT_EQ(Notices(Kind::BonusBlock), blocks);
    game::VibrationSingleton::Pulse pulse = LastPulse();
    EXPECT_FALSE(pulse.left);
    // A speed of 15 gives a long, weak pulse (0.6 s at 0.2) and 14.9 a short, strong one (0.3 s at
    // 0.5).
    EXPECT_FLOAT_EQ(pulse.seconds, row.seconds);
    EXPECT_FLOAT_EQ(pulse.strength, row.strength);
    // Once per scene load.
    block->OnTriggerEnter(Body());
    EXPECT_EQ(points->currentDriftPoints, row.comboBefore + 100);
    EXPECT_EQ(Notices(Kind::BonusBlock), blocks);
  }
}

TEST_F(PiecesTest, ABonusBlockCountsOnlyTheCarsBodyCollider) {
  engine::GameObject* root = Element("BonusBlock", Vec3(0.0f), [](engine::GameObject& o) { game::CoursePrefabs::BonusBlock(o); });
  auto* block = root->GetComponent<game::BonusBlock>();
  // The wall collider belongs to the car too, yet it must not break the block.
  block->OnTriggerEnter(Wall());
  engine::GameObject* crate = root->transform().Find("Crate")->gameObject();
  // The block's own Crate child must not set it off either.
  block->OnTriggerEnter(*crate->GetComponent<engine::Collider>());
  EXPECT_TRUE(block->isActive);
  EXPECT_EQ(points->currentDriftPoints, 0);
}

TEST_F(PiecesTest, ACarColliderWithoutABodyCountsAsStandingStill) {
  engine::GameObject* root = Element("BonusBlock", Vec3(0.0f), [](engine::GameObject& o) { game::CoursePrefabs::BonusBlock(o); });
  engine::GameObject* loose = world->CreateObject("Collider");
  loose->tag = "Car";
  root->GetComponent<game::BonusBlock>()->OnTriggerEnter(*loose->AddComponent<engine::BoxCollider>());
  EXPECT_TRUE(Logged("has no body: its speed counts as 0"));
  // Speed 0 falls in the slow case, hence 0.3 s. LastPulse would give 0 s had there been no
  // rumble, so this also shows that the block accepted the collider.
  EXPECT_FLOAT_EQ(LastPulse().seconds, 0.3f);
}

TEST_F(PiecesTest, ASpeedTrapPaysByTheWorldXSpeedOnEveryEntry) {
  engine::GameObject* root =
      Element("SpeedTrap", Vec3(0.0f), [](engine::GameObject& o) { game::CoursePrefabs::SpeedTrap(o, {1.0f, 3.0f, 12.0f}); });
  auto* trap = root->GetComponent<game::SpeedTrap>();
  struct Row {
    float x;
    int recorded, paid;
  };
  // The pay steps up at 5, 15 and 30: it is 5 below the first, then 15, 25 and 50. The recorded
  // speed drops the sign and the fraction, so -29.9 is recorded as 29 and pays 25.
  const Row rows[] = {{4.9f, 4, 5},   {5.0f, 5, 15},   {14.9f, 14, 15}, {15.0f, 15, 25},
                      {29.9f, 29, 25}, {30.0f, 30, 50}, {-29.9f, 29, 25}};
  int total = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.x);
    // Forward speed and the car's heading do not count: only the world's x.
    Place({0.0f, 0.0f, -40.0f}, {0.0f, 0.0f, row.x}, 90.0f);
    Hush();
    trap->OnTriggerEnter(Body());
    // One trap serves all the rows, so the combo adds up: 5 + 15 + 15 + 25 + 25 + 50 + 25 = 160.
    total += row.paid;
    EXPECT_EQ(trap->recordedSpeed, row.recorded);
    EXPECT_EQ(points->currentDriftPoints, total);
    EXPECT_EQ(*game::BonusDisplay::bonusAmount, "+" + std::to_string(row.paid));
    EXPECT_TRUE(Playing(AudioManagerIndices::AUDIO_SOURCE_BELL_HI));
  }
  // The wall collider's entry pays too.
  trap->OnTriggerEnter(Wall());
  // The car still has the last row's -29.9, which pays 25 again: 185 in all.
  EXPECT_EQ(points->currentDriftPoints, total + 25);
  // A speed too large for int32_t is capped at the maximum; converting such a float directly is
  // undefined in C++.
  EXPECT_EQ(game::SpeedTrap::RecordedSpeed(1e12f), std::numeric_limits<int32_t>::max());
}

TEST_F(PiecesTest, AGongPaysTenStraightToTheTotalAtMostOnceEveryTwoSeconds) {
  engine::GameObject* root = Element("Gong", Vec3(20.0f, 0.0f, 0.0f), [](engine::GameObject& o) { game::CoursePrefabs::Gong(o, 2); });
  auto* gong = root->GetComponent<game::Gong>();
  // A hit of exactly 4 is too weak. It does not start the two-second wait either, as the 4.1 right
  // after it pays.
  gong->OnCollisionEnter(Hit(4.0f));
  EXPECT_EQ(points->totalPoints, 0);
  Hush();
  gong->OnCollisionEnter(Hit(4.1f));
  EXPECT_EQ(points->totalPoints, 10);
  EXPECT_EQ(points->currentDriftPoints, 0);  // Neither the combo nor the multiplier
  EXPECT_EQ(*game::BonusDisplay::bonusAmount, "+10");
  EXPECT_TRUE(Playing(AudioManagerIndices::AUDIO_SOURCE_BELL_MED));
  Seconds(1.9);
  // Refused 1.9 s after the paid hit. The refusal does not restart the wait: the next hit, at 2.1
  // s, pays.
  gong->OnCollisionEnter(Hit(9.0f));
  EXPECT_EQ(points->totalPoints, 10);
  Seconds(0.2);
  gong->OnCollisionEnter(Hit(9.0f));
  EXPECT_EQ(points->totalPoints, 20);
}

TEST_F(PiecesTest, BellsRingBySongNumber) {
  // Indexed by song number. The -1 matches no bell, so songs 0 and 4 must stay silent.
  const int bells[] = {-1, AudioManagerIndices::AUDIO_SOURCE_BELL_LOW, AudioManagerIndices::AUDIO_SOURCE_BELL_MED,
                       AudioManagerIndices::AUDIO_SOURCE_BELL_HI, -1};
  engine::GameObject* root = Element("BoxLanding", Vec3(20.0f, 0.0f, 0.0f), [](engine::GameObject& o) { game::CoursePrefabs::BoxLanding(o, 1); });
  auto* landing = root->GetComponent<game::BoxLanding>();
  engine::GameObject* box = world->CreateObject("Box");
  auto* anything = box->AddComponent<engine::BoxCollider>();
  for (int song = 0; song <= 4; ++song) {
    SCOPED_TRACE(song);
    landing->soundIndex = song;
    Hush();
    landing->OnTriggerEnter(*anything);
    // All three bells are checked for each song, so a second bell ringing beside the right one
    // fails too.
    for (int bell : {4, 5, 6}) EXPECT_EQ(Playing(bell), bell == bells[song]) << bell;
  }
}

TEST_F(PiecesTest, FallenBlocksAndTyresArePutToSleep) {
  engine::GameObject* root = Element("DestroyBlocksBelow", Vec3(0.0f, -20.0f, 0.0f),
                                     [](engine::GameObject& o) { game::CoursePrefabs::DestroyBlocksBelow(o, {10.0f, 2.0f, 10.0f}); });
  auto* sleeper = root->GetComponent<game::DestroyBlocksBelow>();
  for (auto [tag, sleeps] : {std::pair{"BonusBlock", true}, std::pair{"TracksideTire", true}, std::pair{"Car", false}}) {
    SCOPED_TRACE(tag);
    engine::GameObject* piece = world->CreateObject(tag);
    piece->tag = tag;
    piece->transform().SetPosition({30.0f, 0.0f, 0.0f});
    auto* body = piece->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    auto* collider = piece->AddComponent<engine::BoxCollider>();
    testsupport::Step(*world, 2);
    // Set just before the call so that the body is moving; one that had already fallen asleep by
    // itself would pass for one put to sleep here.
    body->SetVelocity({0.0f, 0.0f, 1.0f});
    sleeper->OnTriggerEnter(*collider);
    EXPECT_EQ(body->IsSleeping(), sleeps);
  }
  // This one has the right tag but no Rigidbody, so the sleeper can only log it.
  engine::GameObject* loose = world->CreateObject("Loose");
  loose->tag = "BonusBlock";
  sleeper->OnTriggerEnter(*loose->AddComponent<engine::BoxCollider>());
  EXPECT_TRUE(Logged("has no body to put to sleep"));
}

TEST_F(PiecesTest, OutsideAnEventThePiecesPayNothingAndNothingBreaks) {
  // Cleared before any piece is touched. The contacts used below would pay during an event, so it
  // is the missing event that holds the payment back.
  game::GameEntryPoint::levelManager = nullptr;
  engine::GameObject* trapRoot =
      Element("SpeedTrap", Vec3(0.0f), [](engine::GameObject& o) { game::CoursePrefabs::SpeedTrap(o, {1.0f, 3.0f, 12.0f}); });
  trapRoot->GetComponent<game::SpeedTrap>()->OnTriggerEnter(Body());
  EXPECT_EQ(trapRoot->GetComponent<game::SpeedTrap>()->recordedSpeed, 0);
  engine::GameObject* gongRoot = Element("Gong", Vec3(20.0f, 0.0f, 0.0f), [](engine::GameObject& o) { game::CoursePrefabs::Gong(o, 1); });
  gongRoot->GetComponent<game::Gong>()->OnCollisionEnter(Hit(9.0f));
  engine::GameObject* blockRoot = Element("BonusBlock", Vec3(0.0f), [](engine::GameObject& o) { game::CoursePrefabs::BonusBlock(o); });
  blockRoot->GetComponent<game::BonusBlock>()->OnTriggerEnter(Body());
  for (const char* what : {"speed trap", "gong", "bonus block"}) {
    EXPECT_TRUE(Logged(std::string("No event runs: the ") + what + " pays nothing")) << what;
  }
  EXPECT_EQ(points->currentDriftPoints, 0);
  EXPECT_EQ(points->totalPoints, 0);
}

}  // namespace
