// The rear-axle smoke: when it emits, its prefab by day and by night, and its rate and limit by
// the quality setting.

#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"
#include "game/play/car/CarFixture.h"
#include "game/play/car/LoadingManager.h"
#include "game/play/effects/Smoke.h"
#include "game/vehicle/body/Axles.h"
#include "game/vehicle/wheel/Wheel.h"

namespace {

using engine::Vec3;
using game::Smoke;

// The rule looks at the size of the sideways part x: 2.5 either way emits, while exactly 2.0 does
// not, so the limit itself is outside. Neither 30 ahead nor 5 upward makes up for a missing slide.
TEST(SmokeRule, EmitsWhileSlidingSidewaysWithEveryWheelDown) {
  struct Row {
    Vec3 velocity;
    bool allDown, on;
  } rows[] = {{{2.5f, 0.0f, 10.0f}, true, true},
              {{-2.5f, 0.0f, 0.0f}, true, true},
              {{2.5f, 0.0f, 10.0f}, false, false},
              {{1.5f, 0.0f, 10.0f}, true, false},
              {{2.0f, 0.0f, 30.0f}, true, false},
              {{0.0f, 5.0f, 30.0f}, true, false}};
  for (const Row& r : rows) {
    EXPECT_EQ(Smoke::ShouldEmit(r.velocity, r.allDown), r.on) << r.velocity.x << " all down " << r.allDown;
  }
}

TEST(SmokeRule, QualityGivesTheRateAndLimit) {
  struct Row {
    int quality;
    bool known;
    float rate;
    int limit;
  } rows[] = {{0, true, 1.0f, 1}, {1, true, 5.0f, 200}, {2, true, 20.0f, 800}, {3, true, 30.0f, 1200}, {4, false, 0, 0},
              {-1, false, 0, 0}};
  for (const Row& r : rows) {
    Smoke::Emission e;
    // The result is asserted before the fields are read, because e is only compared for a known
    // level; for 4 and -1 nothing is claimed about its contents.
    ASSERT_EQ(Smoke::EmissionFor(r.quality, e), r.known) << r.quality;
    if (r.known) {
      EXPECT_EQ(e.rate, r.rate);
      EXPECT_EQ(e.limit, r.limit);
    }
  }
}

class SmokeTest : public testsupport::CarTest {
 protected:
  // The saved car under a garage-style manager; its wheels and gravity held still.
  engine::GameObject* Car() {
    manager = std::make_unique<game::PlayerManager>();
    game::LoadingManager::playerManager = manager.get();
    engine::GameObject* car = manager->PlayerObject.get();
    car->GetComponent<engine::Rigidbody>()->SetUseGravity(false);
    for (game::Wheel* w : car->GetComponentsInChildren<game::Wheel>(true)) {
      // A disabled wheel keeps the ground flag set by hand on the next line, so each test decides
      // which wheels are down.
      w->SetEnabled(false);
      w->onGroundDown = true;
    }
    return car;
  }
  void TearDown() override {
    // The static was set from manager.get(), so it is cleared before reset() destroys that object
    // and would leave it dangling.
    game::LoadingManager::playerManager = nullptr;
    manager.reset();
    CarTest::TearDown();
  }
  std::unique_ptr<game::PlayerManager> manager;
};

TEST_F(SmokeTest, DayAndNightPrefabsAndTheQualitysRateStayInForce) {
  struct Row {
    bool night;
    bool saved;
    // Written only when saved is true. The first row's 0 is therefore never stored, and its 20 and
    // 800 are the figures of level 2, the level in force when nothing is saved.
    int quality;
    const char* prefab;
    float rate;
    int limit;
  } rows[] = {{false, false, 0, "WhiteSmoke", 20.0f, 800},
              {true, true, 1, "WhiteSmokeNight", 5.0f, 200},
              {false, true, 3, "WhiteSmoke", 30.0f, 1200}};
  for (const Row& r : rows) {
    Fresh();
    SetUp();
    if (r.night) world->CreateObject("TheDarkKnightManager");
    if (r.saved) game::SaveGame::SetInt(game::PlayerPrefsConstants::GAME_SETTINGS_QUALITY_LEVEL, r.quality);
    engine::GameObject* car = Car();
    testsupport::Step(*world, 1);
    Smoke* smoke = car->GetComponentInChildren<Smoke>(true);
    ASSERT_NE(smoke, nullptr);
    ASSERT_TRUE(smoke->smoke);
    ASSERT_TRUE(smoke->chunks);
    EXPECT_EQ(smoke->smoke->gameObject()->name, r.prefab);
    EXPECT_EQ(smoke->chunks->gameObject()->name, "TireChunks");
    EXPECT_EQ(smoke->smoke->emission.rateOverTime, r.rate);
    EXPECT_EQ(smoke->smoke->main.maxParticles, r.limit);
    EXPECT_EQ(smoke->player.get(), car);
    // The loop pairs its own SetUp and TearDown per row, and gtest still runs TearDown after the
    // test. It must therefore bear a second call; resetting an empty manager does nothing.
    TearDown();
  }
}

TEST_F(SmokeTest, EmittersFollowTheSlideAndAWheelInTheAir) {
  engine::GameObject* car = Car();
  auto* body = car->GetComponent<engine::Rigidbody>();
  Smoke* smoke = car->GetComponentInChildren<Smoke>(true);
  testsupport::Step(*world, 1);
  EXPECT_FALSE(smoke->smoke->emission.enabled);
  // The slide is given in the car's own axes and turned into world axes, so x is 2.5 sideways
  // whatever way the car faces.
  body->SetVelocity(car->transform().TransformDirection({2.5f, 0.0f, 8.0f}));
  testsupport::Step(*world, 1);
  EXPECT_TRUE(smoke->smoke->emission.enabled);
  EXPECT_TRUE(smoke->chunks->emission.enabled);
  EXPECT_NEAR(smoke->velocityCur.x, 2.5f, 1e-3f);
  // The velocity is left as it was, so the single raised wheel is what stops both emitters.
  car->GetComponentsInChildren<game::Wheel>(true)[1]->onGroundDown = false;
  testsupport::Step(*world, 1);
  EXPECT_FALSE(smoke->smoke->emission.enabled);
  EXPECT_FALSE(smoke->chunks->emission.enabled);
}

TEST_F(SmokeTest, AnUnknownQualityIsReported) {
  // Levels 0 to 3 are known, so 9 takes the failing path of EmissionFor.
  game::SaveGame::SetInt(game::PlayerPrefsConstants::GAME_SETTINGS_QUALITY_LEVEL, 9);
  Car();
  testsupport::Step(*world, 1);
  EXPECT_TRUE(Logged("unknown quality setting"));
}

}  // namespace
