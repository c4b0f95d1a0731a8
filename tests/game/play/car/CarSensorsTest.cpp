// The car's collision and motion sensors: crashes, sparks, sounds and rumble on impacts, the
// slide rumble, the near-miss slow motion and the overworld's airborne control.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Player.h"
#include "engine/input/VirtualPad.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/frame/platform/GameStatNames.h"
#include "game/frame/platform/StatsAndAchievements.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/play/SessionFixture.h"
#include "game/play/car/prefabs/PlayerCarPrefabs.h"
#include "game/play/car/sensors/AirborneController.h"
#include "game/play/car/sensors/PlayerCollider.h"
#include "game/play/car/sensors/PlayerVibration.h"
#include "game/play/car/sensors/ProximitySensor.h"
#include "game/play/track/TrackTypes.h"
#include "game/progression/WorldManager.h"
#include "game/scenes/DriveTestScene.h"

namespace {

using game::AudioManagerIndices;
using game::GameStates;
using testsupport::EventSoundTest;
using Kind = game::EventChallengeManager::Notice::Kind;
using Pulse = game::VibrationSingleton::Pulse;

// Puts a simple box car with a PlayerCollider into an event scene, together with the things it can
// hit, and reads the effects from the challenge notices, the spark particles, the rumble pulses
// and the sound sources. Most impacts are built by hand with Hit and passed straight to the
// sensor, so their speed and contact points are exact. The near-miss and airborne fixtures below
// build on it.
class Sensors : public EventSoundTest {
 protected:
  // The world manager's pointer is static and some tests aim it at a manager owned by the test. It
  // is cleared before the world goes, so nothing later can follow it to a destroyed object.
  void TearDown() override {
    game::WorldManager::playerManager = nullptr;
    EventSoundTest::TearDown();
  }

  // An event with the sound object, a box car with the sensor (the player's) and the things it
  // can hit.
  game::LevelManager* Start() {
    // The scene is built anew at every call, so a test with several rows gets a new car, new
    // targets and an empty notice list each time. Pointers into the earlier scene must not be used
    // after it.
    game::LevelManager* level = StartEvent(0, SpyParts(), [](engine::World& w) {
      // The layers need their names before the loop below looks them up with FromName.
      game::TrackTypes::NameLayers();
      game::BuildSoundObject(w);
      engine::GameObject* body = w.CreateObject("PlayerCar");
      body->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
      // Two colliders, because the sensor judges a hit by which one was touched: the body and the
      // wall collider have different crash rules.
      for (const char* part : {"Collider", "ColliderWall"}) {
        engine::GameObject* o = w.CreateObject(part, &body->transform());
        o->tag = "Car";
        o->AddComponent<engine::BoxCollider>();
      }
      body->AddComponent<game::PlayerCollider>();
      struct Thing {
        const char* name;
        const char* tag;
        const char* layer;
      };
      for (const Thing& t : {Thing{"Barrier", "Wall", nullptr}, Thing{"Ground", "EventGround", nullptr},
                             Thing{"Tyre", "TracksideTire", "IgnoreCollisions"}, Thing{"Block", "BonusBlock", nullptr},
                             Thing{"Target", "ClippingPoint", "ClippingPoint"}, Thing{"Cone", "Untagged", "IgnoreCollisions"},
                             Thing{"FixedBlock", "BonusBlock", nullptr}}) {
        engine::GameObject* o = w.CreateObject(t.name);
        o->tag = t.tag;
        if (t.layer) o->layer = engine::Layers::FromName(t.layer);
        // Far below and ahead of the car, so that no real contact adds to the collisions that the
        // tests pass in by hand.
        o->transform().SetPosition({0.0f, -100.0f, 100.0f});
        o->AddComponent<engine::BoxCollider>();
        // Tyres and blocks are loose things; they stand still here.
        if (std::string(t.name) == "Tyre" || std::string(t.name) == "Block") {
          o->AddComponent<engine::Rigidbody>()->SetKinematic(true);
        }
      }
    });
    car = world->Find("PlayerCar");
    // SpyParts' factory set player during StartEvent; its manager has no car of its own, so the
    // box car is handed to it here.
    player->PlayerObject = car;
    GameStates::currentState = GameStates::RUNNING;
    return level;
  }
  // Looks in the scene first and then under the car, so one name serves for targets and for the
  // car's own colliders. The name must exist in one of the two places.
  engine::Collider* Of(const char* path) {
    engine::GameObject* o = world->Find(path);
    if (!o) o = car->transform().Find(path)->gameObject();
    return o->GetComponent<engine::Collider>();
  }
  // A collision of the car's `own` collider with `other` at `relative` m/s, with `points`
  // contact points.
  engine::Collision Hit(const char* own, const char* other, engine::Vec3 relative, int points = 1) {
    engine::Collision c;
    c.collider = Of(other);
    c.gameObject = c.collider->gameObject();
    // Null for a thing without a body, such as the barrier or the fixed block; the rows use this
    // to tell a fixed block from a loose one.
    c.rigidbody = c.collider->attachedRigidbody();
    c.relativeVelocity = relative;
    for (int i = 0; i < points; ++i) {
      engine::ContactPoint p;
      // The points lie 0.5 m apart along x. The first is at (0, 0.3, 2), where the sparks are
      // expected.
      p.point = {0.5f * static_cast<float>(i), 0.3f, 2.0f};
      p.thisCollider = Of(own);
      p.otherCollider = c.collider;
      c.contacts.push_back(p);
    }
    return c;
  }
  int Notices(Kind kind) const {
    int n = 0;
    for (const auto& notice : game::EventChallengeManager::Instance()->notices) n += notice.kind == kind;
    return n;
  }
  engine::AudioSource* Sound(int k) { return game::AudioSingleton::instance()->soundEffectAudioSources.at(k).get(); }
  // Returns the indices in rising order, so a row that lists several sounds has to list them that
  // way to compare equal.
  std::vector<int> Sounding() {
    std::vector<int> out;
    for (int k = 0; k < AudioManagerIndices::NUM_AUDIO_EFFECTS; ++k) {
      if (Sound(k)->voiceCount() > 0) out.push_back(k);
    }
    return out;
  }
  engine::ParticleSystem* Sparks() { return car->GetComponent<game::PlayerCollider>()->sparks.get(); }

  engine::GameObject* car = nullptr;
};

TEST_F(Sensors, WhatAnImpactDoes) {
  struct Row {
    const char* what;
    const char* own;
    const char* other;
    engine::Vec3 relative;
    int points;
    int crashes;
    int sparks;
    std::vector<Pulse> pulses;
    std::vector<int> sounds;
  };
  // The left pulse comes first, then the right; the comparison below goes by position.
  const auto both = [](float seconds, float strength) {
    return std::vector<Pulse>{{true, seconds, strength}, {false, seconds, strength}};
  };
  // Where an impact rumbles both motors, the time is 0.02 s and the strength 0.032 per m/s: 18 m/s
  // gives 0.36 s at 0.576. The body crashes at 18 but not at 17, the wall collider only by its
  // speed along world x above 24. Sparks come in two sizes, 5 at 15 to 20 m/s and 10 from 24 m/s
  // in these rows. Three contact points count three crashes but give one burst and one pair of
  // pulses.
  const std::vector<Row> rows = {
      {"the body into a barrier at 18 m/s", "Collider", "Barrier", {0, 0, 18}, 1, 1, 5, both(0.36f, 0.576f), {}},
      {"the body at 17 m/s", "Collider", "Barrier", {0, 0, 17}, 1, 0, 5, both(0.34f, 0.544f), {}},
      {"the wall collider at world x 24.0", "ColliderWall", "Barrier", {24.0f, 0, 0}, 1, 0, 10, both(0.48f, 0.768f), {}},
      {"the wall collider at world x 24.1", "ColliderWall", "Barrier", {24.1f, 0, 0}, 1, 1, 10, both(0.482f, 0.7712f), {}},
      {"the wall collider fast along z", "ColliderWall", "Barrier", {0, 0, 30}, 1, 0, 10, both(0.6f, 0.96f), {}},
      {"landing hard on the event's ground", "Collider", "Ground", {0, 25, 0}, 1, 0, 10, both(0.5f, 0.8f), {}},
      {"a cone on the ignored layer", "Collider", "Cone", {0, 0, 20}, 1, 0, 5, both(0.4f, 0.64f), {}},
      {"a hit at 15 m/s", "Collider", "Barrier", {0, 0, 15}, 1, 0, 5, both(0.3f, 0.48f), {}},
      {"a knock at 5 m/s", "Collider", "Barrier", {0, 0, 5}, 1, 0, 0, both(0.1f, 0.16f), {}},
      {"a touch at 1 m/s", "Collider", "Barrier", {0, 0, 1}, 1, 0, 0, {}, {}},
      {"three contact points", "Collider", "Barrier", {0, 0, 30}, 3, 3, 10, both(0.6f, 0.96f), {}},
      {"a trackside tyre above 10 m/s", "Collider", "Tyre", {0, 0, 11}, 1, 0, 0, {},
       {AudioManagerIndices::AUDIO_SOURCE_CLIPPINGPOINT}},
      {"a trackside tyre at 10 m/s", "Collider", "Tyre", {0, 0, 10}, 1, 0, 0, {{false, 0.3f, 0.5f}},
       {AudioManagerIndices::AUDIO_SOURCE_BOOM}},
      {"a bonus block", "Collider", "Block", {0, 0, 25}, 1, 0, 0, {{false, 0.3f, 0.5f}},
       {AudioManagerIndices::AUDIO_SOURCE_BOOM}},
      {"a fixed block, without a body", "Collider", "FixedBlock", {0, 0, 25}, 1, 0, 0, {},
       {AudioManagerIndices::AUDIO_SOURCE_BOOM}},
      {"a clipping point", "Collider", "Target", {0, 0, 25}, 1, 0, 0, {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_NE(Start(), nullptr);
    // The rumble service is kept across event scenes, so the pulses of the last row would
    // otherwise be counted again.
    testsupport::Rumble().ClearVibration();
    // The sound object outlives the scene: what the last row played is stopped.
    for (int k = 0; k < AudioManagerIndices::NUM_AUDIO_EFFECTS; ++k) Sound(k)->Stop();
    // No frame runs between the call and the checks, so pulses, particles and sounds are read
    // before time can end them.
    car->GetComponent<game::PlayerCollider>()->OnCollisionEnter(Hit(row.own, row.other, row.relative, row.points));
    EXPECT_EQ(Notices(Kind::Crashed), row.crashes);
    EXPECT_EQ(Sparks()->particleCount(), row.sparks);
    const auto& pulses = testsupport::Rumble().pulses;
    // The sizes must match before the loop indexes both lists.
    ASSERT_EQ(pulses.size(), row.pulses.size());
    for (size_t i = 0; i < pulses.size(); ++i) {
      EXPECT_EQ(pulses[i].left, row.pulses[i].left);
      EXPECT_NEAR(pulses[i].seconds, row.pulses[i].seconds, 1e-5f);
      EXPECT_NEAR(pulses[i].strength, row.pulses[i].strength, 1e-5f);
    }
    EXPECT_EQ(Sounding(), row.sounds);
    if (row.sparks > 0) {
      // This holds for the row with three points too: the emitter ends at the first contact point,
      // not at the last or the middle.
      EXPECT_LT(glm::distance(Sparks()->transform().position(), engine::Vec3(0.0f, 0.3f, 2.0f)), 1e-4f);
    }
  }
}

TEST_F(Sensors, CrashesCountOnlyInEventsAndABlockRumblesByItsOwnSpeed) {
  ASSERT_NE(Start(), nullptr);
  auto* sensor = car->GetComponent<game::PlayerCollider>();
  // In the overworld nothing crashes.
  game::PlayerManager overworld{game::PlayerManager::NoCar{}};
  overworld.PlayerObject = car;
  // Setting this manager is what makes the sensor take the drive for the overworld; the same 30
  // m/s hit would crash in an event.
  game::WorldManager::playerManager = &overworld;
  sensor->OnCollisionEnter(Hit("Collider", "Barrier", {0, 0, 30}));
  EXPECT_EQ(Notices(Kind::Crashed), 0);
  game::WorldManager::playerManager = nullptr;
  // A block flying at 16 m/s gives the long, light pulse.
  engine::GameObject* block = world->Find("Block");
  auto* body = block->GetComponent<engine::Rigidbody>();
  // A kinematic body is not moved by its velocity, so the block is made loose before it is given
  // one. Gravity is off to keep the speed at the 16 m/s along x.
  body->SetKinematic(false);
  body->SetUseGravity(false);
  testsupport::Step(*world, 2);
  body->SetVelocity({16.0f, 0.0f, 0.0f});
  // Drops the pulses of the barrier hit above, so the block's pulse is the one counted.
  testsupport::Rumble().ClearVibration();
  engine::Collision hit = Hit("Collider", "Block", {0, 0, 20});
  hit.rigidbody = body;
  sensor->OnCollisionEnter(hit);
  ASSERT_EQ(testsupport::Rumble().pulses.size(), 1u);
  // A block standing still gives 0.3 s at 0.5 in the impact rows. Here the block's own 16 m/s
  // decides, not the 20 m/s of the collision.
  EXPECT_FLOAT_EQ(testsupport::Rumble().pulses[0].seconds, 0.6f);
  EXPECT_FLOAT_EQ(testsupport::Rumble().pulses[0].strength, 0.2f);
}

TEST_F(Sensors, TheAmbientDustHangs25MetresAboveTheCar) {
  ASSERT_NE(Start(), nullptr);
  car->transform().SetPosition({3.0f, 1.0f, -4.0f});
  car->GetComponent<game::PlayerCollider>()->LoadAmbientDust();
  engine::Transform* dust = car->transform().Find("AmbientDust");
  ASSERT_NE(dust, nullptr);
  // The car's height of 1 plus 25 gives 26; x and z are the car's own.
  EXPECT_LT(glm::distance(dust->position(), engine::Vec3(3.0f, 26.0f, -4.0f)), 1e-4f);
  EXPECT_NE(dust->gameObject()->GetComponent<engine::ParticleSystem>(), nullptr);
  EXPECT_NE(car->transform().Find("ScrapeSparks"), nullptr);
}

TEST_F(Sensors, AScrapeThrowsASparkEveryFourthContactStepWhileTheCarMoves) {
  ASSERT_NE(Start(), nullptr);
  auto* sensor = car->GetComponent<game::PlayerCollider>();
  auto* body = car->GetComponent<engine::Rigidbody>();
  testsupport::Step(*world, 2);
  body->SetVelocity({0.0f, 0.0f, 8.0f});
  // Eight contact steps at one spark per four give two. No frame runs in this test after the
  // sparks appear, so none can die before they are counted.
  for (int i = 0; i < 8; ++i) sensor->OnCollisionStay(Hit("ColliderWall", "Barrier", {0, 0, 3}));
  EXPECT_EQ(Sparks()->particleCount(), 2);
  // Not against the ignored layer, and not while the car stands.
  for (int i = 0; i < 8; ++i) sensor->OnCollisionStay(Hit("ColliderWall", "Cone", {0, 0, 3}));
  // At 2 m/s the car counts as standing, although the contact itself still slides at 3 m/s.
  body->SetVelocity({0.0f, 0.0f, 2.0f});
  for (int i = 0; i < 8; ++i) sensor->OnCollisionStay(Hit("ColliderWall", "Barrier", {0, 0, 3}));
  EXPECT_EQ(Sparks()->particleCount(), 2);
}

// Real contacts: a body driven into a barrier at 18 m/s.
TEST_F(Sensors, ABodyHittingABarrierAt18MetresASecondCrashesThroughRealContacts) {
  ASSERT_NE(Start(), nullptr);
  engine::GameObject* barrier = world->Find("Barrier");
  barrier->transform().SetPosition({0.0f, 0.0f, 10.0f});
  // The barrier's near face is at z = 9.5 and the car's nose at 2.1, which leaves 7.4 m. At 18 m/s
  // that takes about 0.41 s, or 27 frames, well inside the limit of 64 below.
  barrier->GetComponent<engine::BoxCollider>()->SetSize({20.0f, 3.0f, 1.0f});
  auto* body = car->GetComponent<engine::Rigidbody>();
  car->transform().SetPosition({0.0f, 0.0f, 0.0f});
  // With the wall collider off, the body collider takes the hit, and its limit of 18 m/s applies
  // instead of the wall's rule for world x.
  car->transform().Find("ColliderWall")->gameObject()->SetActive(false);
  car->transform().Find("Collider")->gameObject()->GetComponent<engine::BoxCollider>()->SetSize({1.7f, 1.0f, 4.2f});
  testsupport::Step(*world, 2);
  body->SetVelocity({0.0f, 0.0f, 18.0f});
  for (int i = 0; i < 64 && Notices(Kind::Crashed) == 0; ++i) testsupport::Step(*world, 1);
  // At least one and not exactly one, because every contact point can count a crash and physics
  // decides how many there are.
  EXPECT_GE(Notices(Kind::Crashed), 1);
  EXPECT_GT(Sparks()->particleCount(), 0);
  EXPECT_FALSE(testsupport::Rumble().pulses.empty());
}

TEST_F(Sensors, TheSlideRumblesTheRightMotorAboveFourMetresASecondSideways) {
  ASSERT_NE(Start(), nullptr);
  auto* slide = car->AddComponent<game::PlayerVibration>();
  auto* body = car->GetComponent<engine::Rigidbody>();
  car->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // Facing +x: sideways is world z
  testsupport::Step(*world, 2);
  // 4.0 is still quiet, so the limit itself does not rumble. -4.2 shows that the side does not
  // matter, and 6.0 that the strength stays at 0.1 instead of growing with the slide.
  for (auto [z, rumbles] : {std::pair{4.0f, false}, std::pair{-4.2f, true}, std::pair{6.0f, true}}) {
    SCOPED_TRACE(z);
    body->SetVelocity({10.0f, 0.0f, z});
    testsupport::Rumble().ClearVibration();
    // Called directly and without a frame, so the strength is read as the slide requested it,
    // before anything else can use it up.
    slide->Update();
    EXPECT_FLOAT_EQ(testsupport::Rumble().RightMotorStrength, rumbles ? 0.1f : 0.0f);
  }
}

// End to end at an SDL virtual pad: the slide's per-frame request and a hit's pulses reach its
// motors, times the vibration setting, and stop when they end.
TEST_F(Sensors, SlidesAndHitsRumbleAPad) {
  ASSERT_NE(Start(), nullptr);
  engine::VirtualPad pad("Pad");
  ASSERT_TRUE(pad.attached());
  car->AddComponent<game::PlayerVibration>();
  auto* body = car->GetComponent<engine::Rigidbody>();
  car->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // Facing +x: sideways is world z
  testsupport::Step(*world, 2);
  // The pad reports its motors as 16-bit values; this turns them into the 0 to 1 scale of the
  // requests.
  auto level = [](uint16_t motor) { return static_cast<float>(motor) / 65535.0f; };
  // Sliding at 6 m/s sideways: the right motor at 0.1 while it lasts.
  body->SetVelocity({10.0f, 0.0f, 6.0f});
  testsupport::Step(*world, 1);
  // The right motor is the pad's high-frequency one and the left its low-frequency one, so a slide
  // must leave the low one at zero.
  EXPECT_NEAR(level(pad.highFrequencyRumble()), 0.1f, 1e-4f);
  EXPECT_EQ(pad.lowFrequencyRumble(), 0);
  body->SetVelocity({10.0f, 0.0f, 0.0f});
  // The slide asks anew each frame. One frame without a request is enough to stop the motor.
  testsupport::Step(*world, 1);
  EXPECT_EQ(pad.highFrequencyRumble(), 0);
  // A barrier at 18 m/s: both motors at 0.576 for 0.36 s, at half strength with the setting 5.
  game::SaveGame::SetInt("GAME_SETTINGS_VIBRATION", 5);
  // Makes the rumble service take up the setting saved just above; 0.576 times one half is the
  // 0.288 expected below.
  game::VibrationSingleton::Init();
  car->GetComponent<game::PlayerCollider>()->OnCollisionEnter(Hit("Collider", "Barrier", {0, 0, 18}));
  testsupport::Step(*world, 1);
  EXPECT_NEAR(level(pad.lowFrequencyRumble()), 0.288f, 1e-4f);
  EXPECT_NEAR(level(pad.highFrequencyRumble()), 0.288f, 1e-4f);
  testsupport::Step(*world, 23);  // 0.36 s is 23 frames of 1/64 s after the hit
  EXPECT_EQ(pad.lowFrequencyRumble(), 0);
  EXPECT_EQ(pad.highFrequencyRumble(), 0);
}

// The near miss: the sensor on its own trigger under the car, a near-miss object, and the time
// scale of each frame.
class NearMiss : public Sensors {
 protected:
  // Builds the sensor and the rock on the first call and returns the same sensor afterwards. A
  // test that loads another scene must set sensor_ to null first, or it gets the sensor of the old
  // scene.
  game::ProximitySensor* Sensor() {
    if (!sensor_) {
      engine::GameObject* o = world->CreateObject("ProximitySensor", &car->transform());
      auto* reach = o->AddComponent<engine::SphereCollider>();
      reach->SetTrigger(true);
      o->layer = game::ProximitySensor::kSensorLayer;
      sensor_ = o->AddComponent<game::ProximitySensor>();
      engine::GameObject* rock = world->CreateObject("Rock");
      rock->tag = "SolidObject";
      // Kept 50 m below, out of the trigger's reach, so that the tests alone decide when the rock
      // enters, stays and leaves.
      rock->transform().SetPosition({0.0f, -50.0f, 0.0f});
      rock->AddComponent<engine::BoxCollider>();
      testsupport::Step(*world, 2);
    }
    return sensor_;
  }
  engine::Collider& Rock() { return *world->Find("Rock")->GetComponent<engine::Collider>(); }
  // The sensor goes by how fast the car is, so tests may pass a negative value for driving the
  // other way.
  void Speed(float x) { car->GetComponent<engine::Rigidbody>()->SetVelocity({x, 0.0f, 0.0f}); }
  // The time scale after each of `frames` frames.
  std::vector<float> Trace(int frames) {
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
      testsupport::Step(*world, 1);
      out.push_back(engine::Time::timeScale());
    }
    return out;
  }
  game::ProximitySensor* sensor_ = nullptr;
};

TEST_F(NearMiss, PassingFastSlowsTimeDownAndLeavingBringsItBack) {
  ASSERT_NE(Start(), nullptr);
  game::ProximitySensor* sensor = Sensor();
  Speed(45.0f);
  sensor->OnTriggerEnter(Rock());
  // Entering just starts the slowdown; the first change of the time scale comes with the next
  // frame.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(game::ProximitySensor::isInProximity);
  std::vector<float> down = Trace(16);
  // 0.94, 0.88, ... 0.16 by 0.06 a frame, then it holds.
  for (int k = 1; k <= 14; ++k) EXPECT_NEAR(down[static_cast<size_t>(k - 1)], 1.0f - 0.06f * static_cast<float>(k), 1e-5f);
  // Fourteen frames take off 0.84 and reach 0.16. The next two show that it stops there.
  EXPECT_NEAR(down[14], 0.16f, 1e-5f);
  EXPECT_NEAR(down[15], 0.16f, 1e-5f);
  sensor->OnTriggerStay(Rock());
  sensor->OnTriggerExit(Rock());
  // Leaving sets the scale to 0.13 at once, below the 0.16 it was held at, and the way back starts
  // from there.
  EXPECT_NEAR(engine::Time::timeScale(), 0.13f, 1e-5f);
  std::vector<float> up = Trace(45);
  for (int k = 1; k <= 43; ++k) EXPECT_NEAR(up[static_cast<size_t>(k - 1)], 0.13f + 0.02f * static_cast<float>(k), 1e-4f);
  // The 43rd frame reaches 0.13 + 0.86 = 0.99. The 44th would pass 1 and is held at exactly 1.
  EXPECT_FLOAT_EQ(up[43], 1.0f);
  EXPECT_FALSE(game::ProximitySensor::isInProximity);
}

TEST_F(NearMiss, SlowingDownSpoilsTheBonusAndTimeComesBackAtOnce) {
  ASSERT_NE(Start(), nullptr);
  game::ProximitySensor* sensor = Sensor();
  Speed(-50.0f);
  sensor->OnTriggerEnter(Rock());
  Trace(5);
  testsupport::LogCapture log;
  // The slowdown is under way, at about 0.7 after five frames. 35 m/s is too slow for the bonus,
  // and the next stay call notices it.
  Speed(-35.0f);
  sensor->OnTriggerStay(Rock());
  EXPECT_TRUE(log.Contains("invalid proximity bonus"));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(game::ProximitySensor::isInProximity);
  // Leaving afterwards changes nothing; a slow pass never slows time.
  sensor->OnTriggerExit(Rock());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  // The car still drives at 35 m/s, so this pass is too slow from its start.
  sensor->OnTriggerEnter(Rock());
  sensor->OnTriggerStay(Rock());
  EXPECT_EQ(Trace(3), (std::vector<float>{1.0f, 1.0f, 1.0f}));
}

TEST_F(NearMiss, ThePauseAndTheEndOfTheRunKeepTheirOwnTimeScale) {
  struct Row {
    const char* what;
    GameStates::CURRENT_STATE state;
    float scale;
    bool leaving;  // The state changes while time comes back, not while it slows
  };
  const std::vector<Row> rows = {
      {"the pause while slowing", GameStates::PAUSED, 0.001f, false},
      {"game over while slowing", GameStates::GAME_OVER, 0.2f, false},
      {"a replay's speed while coming back", GameStates::REPLAY, 2.0f, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_NE(Start(), nullptr);
    // Start has just replaced the scene, and the remembered sensor went with it. Clearing the
    // pointer makes Sensor build a new one.
    sensor_ = nullptr;
    game::ProximitySensor* sensor = Sensor();
    // The time scale is static, so each row begins from normal speed.
    engine::Time::SetTimeScale(1.0f);
    Speed(45.0f);
    sensor->OnTriggerEnter(Rock());
    // Three frames bring the scale to about 0.82, so the state changes in the middle of the
    // slowdown.
    Trace(3);
    if (row.leaving) {
      sensor->OnTriggerExit(Rock());
      Trace(3);
    }
    GameStates::currentState = row.state;
    engine::Time::SetTimeScale(row.scale);
    // Twenty frames are more than the fourteen a whole slowdown takes, so a ramp still running
    // would show as a changed scale.
    for (float s : Trace(20)) EXPECT_FLOAT_EQ(s, row.scale);
    // Nothing starts outside the run either.
    sensor->OnTriggerEnter(Rock());
    sensor->OnTriggerExit(Rock());
    for (float s : Trace(5)) EXPECT_FLOAT_EQ(s, row.scale);
    engine::Time::SetTimeScale(1.0f);
  }
}

TEST_F(NearMiss, TheSensorsLayerMeetsOnlyNearMissObjects) {
  ASSERT_NE(Start(), nullptr);
  game::ProximitySensor::SetUpLayers();
  const int sensorLayer = game::ProximitySensor::kSensorLayer;
  for (int layer = 0; layer < engine::Layers::kCount; ++layer) {
    SCOPED_TRACE(layer);
    // The sensor's layer ignores every layer but the near-miss one, its own included. The car's
    // solid colliders therefore cannot set it off.
    EXPECT_EQ(engine::Physics::GetIgnoreLayerCollision(sensorLayer, layer), layer != game::ProximitySensor::kNearMissLayer);
  }
  EXPECT_EQ(engine::Layers::FromName("SolidObject"), game::ProximitySensor::kNearMissLayer);
  // The car prefabs carry the trigger on that layer.
  game::PlayerCarPrefabs::Register();
  engine::GameObject* real = game::DriveTest::SpawnCar(0);
  engine::Transform* proximity = real->transform().Find("ProximitySensor");
  ASSERT_NE(proximity, nullptr);
  EXPECT_EQ(proximity->gameObject()->layer, sensorLayer);
  EXPECT_TRUE(proximity->gameObject()->GetComponent<engine::Collider>()->isTrigger());
  for (const char* part : {"Collider", "ColliderWall"}) {
    engine::Transform* t = real->transform().Find(part);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->gameObject()->tag, "Car");
    EXPECT_FALSE(t->gameObject()->GetComponent<engine::Collider>()->isTrigger());
  }
}

// The overworld's airborne control, on a real car in the air.
class Airborne : public Sensors {
 protected:
  // Sets up free roam in place of an event: a surface, a real prefab car and a manager registered
  // as the world's. The camera with its low-pass filter is optional, and filter stays null without
  // it.
  engine::GameObject* Overworld(bool camera) {
    if (camera) {
      engine::GameObject* cam = world->CreateObject("Main Camera");
      cam->tag = "MainCamera";
      cam->AddComponent<engine::AudioListener>();
      filter = cam->AddComponent<engine::AudioLowPassFilter>();
    }
    game::PlayerCarPrefabs::Register();
    game::DriveTest::BuildSurface(*world, false);
    engine::GameObject* real = game::DriveTest::SpawnCar(0);
    overworld_.PlayerObject = real;
    game::WorldManager::playerManager = &overworld_;
    return real;
  }
  engine::AudioLowPassFilter* filter = nullptr;
  // A member and not a local in Overworld, because the world manager keeps a pointer to it for the
  // rest of the test.
  game::PlayerManager overworld_{game::PlayerManager::NoCar{}};
};

TEST_F(Airborne, TheAirTorqueIsTheSameEveryPhysicsStepAt50And200FramesASecond) {
  std::vector<float> rolls;
  for (float fps : {50.0f, 200.0f}) {
    SCOPED_TRACE(fps);
    Fresh();
    engine::GameObject* real = Overworld(false);
    // One second of falling takes about 5 m, so from 60 m the car stays in the air for the whole
    // measurement.
    real->transform().SetPosition({0.0f, 60.0f, 0.0f});
    // Both rates run the same 0.04 s before the steering starts: 2 frames at 50 a second, 8 at
    // 200.
    testsupport::Step(*world, static_cast<int>(fps) / 25, 1.0f / fps);
    engine::Input::player(0).SetScriptedValue("Horizontal", 1.0f);
    // One second of falling, steered to the right the whole time.
    testsupport::Step(*world, static_cast<int>(fps), 1.0f / fps);
    auto* body = real->GetComponent<engine::Rigidbody>();
    // Turned into the car's own axes, because the car tumbles and the world's z axis is soon no
    // longer its roll axis.
    rolls.push_back(real->transform().InverseTransformDirection(body->angularVelocity()).z);
    // The scripted input is let go, so it cannot steer the car of the next round while that one
    // settles.
    engine::Input::player(0).SetScriptedValue("Horizontal", 0.0f);
  }
  // Right rolls the car clockwise seen from behind (negative about its forward axis).
  EXPECT_LT(rolls[0], -0.5f);
  // The same steps with the same torques: the same spin, whatever the frame rate.
  EXPECT_FLOAT_EQ(rolls[1], rolls[0]);
}

TEST_F(Airborne, TheMuffleComesOnAfterTakeOffAtItsOwnCutoffAndAShortHopNeverMuffles) {
  engine::GameObject* real = Overworld(true);
  auto* air = real->GetComponent<game::AirborneController>();
  testsupport::Step(*world, 64);  // Settled on its wheels
  ASSERT_TRUE(air->enabled());
  EXPECT_FALSE(air->isAirborne);
  EXPECT_FALSE(filter->enabled());
  EXPECT_FLOAT_EQ(filter->cutoffFrequency, 1200.0f);
  // The pause left its own cutoff behind; a long flight muffles at the flight's.
  filter->cutoffFrequency = 22000.0f;
  real->transform().SetPosition({0.0f, 30.0f, 0.0f});
  testsupport::Step(*world, 20);
  // 20 frames are 0.31 s: in the air but not yet muffled. Ten more make 0.47 s and the muffle is
  // on, so its delay lies between the two.
  EXPECT_TRUE(air->isAirborne);
  EXPECT_FALSE(filter->enabled());
  testsupport::Step(*world, 10);
  EXPECT_TRUE(filter->enabled());
  EXPECT_FLOAT_EQ(filter->cutoffFrequency, 1200.0f);
  EXPECT_GT(platform()->statsAndAchievements()->GetStat_Float(game::GameStatNames::TimeAirborneInFreeRoam), 0.4f);
  // Landed, then a hop shorter than the muffle's delay.
  testsupport::Step(*world, 4 * 64);
  EXPECT_FALSE(air->isAirborne);
  EXPECT_FALSE(filter->enabled());
  // Dropping 0.25 m takes about 0.23 s, shorter than the 0.31 s that passed without a muffle
  // above.
  real->transform().SetPosition(real->transform().position() + engine::Vec3(0.0f, 0.25f, 0.0f));
  bool flew = false;
  for (int i = 0; i < 64; ++i) {
    testsupport::Step(*world, 1);
    flew = flew || air->isAirborne;
    EXPECT_FALSE(filter->enabled());
  }
  // Shows that the hop was noticed as a flight; without it the loop would also pass for a car that
  // had never left the ground.
  EXPECT_TRUE(flew);
}

TEST_F(Airborne, InAnEventTheControllerAndTheMuffleAreOff) {
  ASSERT_NE(Start(), nullptr);
  engine::GameObject* cam = world->CreateObject("Main Camera");
  cam->tag = "MainCamera";
  auto* muffle = cam->AddComponent<engine::AudioLowPassFilter>();
  game::PlayerCarPrefabs::Register();
  engine::GameObject* real = game::DriveTest::SpawnCar(0);
  real->transform().SetPosition({0.0f, 30.0f, 0.0f});
  player->PlayerObject = real;
  // A full second in the air, about twice what turned the muffle on in the overworld, so a
  // controller still at work would have shown itself.
  testsupport::Step(*world, 64);
  EXPECT_FALSE(real->GetComponent<game::AirborneController>()->enabled());
  EXPECT_FALSE(muffle->enabled());
  // The flight time is a free-roam statistic, so the second in the air must not add to it.
  EXPECT_EQ(platform()->statsAndAchievements()->GetStat_Float(game::GameStatNames::TimeAirborneInFreeRoam), 0.0f);
}

}  // namespace
