// The track's volumes and the car's own rules: the water reset, the end-of-run volume and height
// limit, the stuck-car reset, and laps counted through real trigger contacts.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/frame/fades/AutoFade.h"
#include "game/frame/platform/GameStatNames.h"
#include "game/frame/platform/StatsAndAchievements.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/play/SessionFixture.h"
#include "game/play/car/prefabs/PlayerCarPrefabs.h"
#include "game/play/track/FinishLine.h"
#include "game/play/track/rules/EndOfRunRules.h"
#include "game/play/track/rules/OutOfBoundsReset.h"
#include "game/play/track/rules/ResetCar.h"
#include "game/scenes/DriveTestScene.h"
#include "game/vehicle/control/CarController.h"

namespace {

using game::GameStates;
using testsupport::EventSoundTest;
using Kind = game::EventChallengeManager::Notice::Kind;

// A car body: a dynamic box with the counted collider and the wall collider, both tagged "Car".
engine::GameObject* BoxCar(engine::World& w, const char* name, engine::Vec3 at) {
  engine::GameObject* car = w.CreateObject(name);
  car->transform().SetPosition(at);
  car->AddComponent<engine::Rigidbody>()->SetMass(1200.0f);
  for (const char* part : {"Collider", "ColliderWall"}) {
    engine::GameObject* o = w.CreateObject(part, &car->transform());
    o->tag = "Car";
    o->AddComponent<engine::BoxCollider>()->SetSize({1.7f, 0.6f, 4.2f});
  }
  return car;
}

class Rules : public EventSoundTest {
 protected:
  // An event holding `extra`, the sound object and a box car that is the player's.
  game::LevelManager* Start(std::function<void(engine::World&)> extra = nullptr) {
    game::LevelManager* level = StartEvent(0, SpyParts(), [extra](engine::World& w) {
      game::BuildSoundObject(w);
      BoxCar(w, "PlayerCar", {0.0f, 0.5f, 0.0f})->GetComponent<engine::Rigidbody>()->SetUseGravity(false);
      if (extra) extra(w);
    });
    car = world->Find("PlayerCar");
    player->PlayerObject = car;
    GameStates::currentState = GameStates::RUNNING;
    return level;
  }
  engine::Collider& Part(engine::GameObject* o, const char* name) {
    return *o->transform().Find(name)->gameObject()->GetComponent<engine::Collider>();
  }
  int Notices(Kind kind) const {
    int n = 0;
    for (const auto& notice : game::EventChallengeManager::Instance()->notices) n += notice.kind == kind;
    return n;
  }
  engine::AudioSource* Sound(int k) { return game::AudioSingleton::instance()->soundEffectAudioSources.at(k).get(); }
  bool Ended() const { return GameStates::currentState == GameStates::GAME_OVER; }

  engine::GameObject* car = nullptr;
};

// Water: a volume 20 m to the side whose reset point is 4 m from its middle.
void Water(engine::World& w, bool splash, bool withPoint = true) {
  engine::GameObject* water = w.CreateObject("Water");
  water->transform().SetPosition({20.0f, -1.0f, 0.0f});
  auto* box = water->AddComponent<engine::BoxCollider>();
  box->SetSize({10.0f, 2.0f, 10.0f});
  box->SetTrigger(true);
  if (withPoint) w.CreateObject("ResetPoint", &water->transform())->transform().SetLocalPosition({-4.0f, 1.0f, 2.0f});
  water->AddComponent<game::OutOfBoundsReset>()->playSplashSound = splash;
}

TEST_F(Rules, WaterPutsTheCarBackOnTheRoadUnderAWhiteFlash) {
  ASSERT_NE(Start([](engine::World& w) { Water(w, true); }), nullptr);
  auto* reset = world->Find("Water")->GetComponent<game::OutOfBoundsReset>();
  auto* body = car->GetComponent<engine::Rigidbody>();
  // In the water: nose down, rolled, still moving.
  car->transform().SetPosition({21.0f, -1.5f, 1.0f});
  car->transform().SetRotation(engine::Euler(35.0f, 70.0f, 20.0f));
  body->SetVelocity({3.0f, -2.0f, 1.0f});
  // The physics step finds it in the water: the body collider counts, the wall collider does not.
  testsupport::Step(*world, 2);
  (void)reset;
  EXPECT_TRUE(Sound(game::AudioManagerIndices::AUDIO_SOURCE_WATER_SPLASH)->isPlaying());
  engine::GameObject* splash = world->Find("WaterSplash");
  ASSERT_NE(splash, nullptr);
  // Where the body collider was when it entered (the car moves on meanwhile).
  EXPECT_LT(glm::distance(splash->transform().position(), engine::Vec3(21.0f, -1.5f, 1.0f)), 0.2f);
  EXPECT_EQ(Stat(game::GameStatNames::FellIntoWaterCount), 1);
  EXPECT_EQ(Notices(Kind::FellIntoWater), 1);
  EXPECT_TRUE(game::AutoFade::Fading());
  // Not moved before the screen is white.
  testsupport::Step(*world, 60);
  EXPECT_GT(car->transform().position().x, 19.0f);
  EXPECT_GT(game::AutoFade::Instance()->overlayColor().w, 0.9f);
  testsupport::Step(*world, 5);
  engine::Vec3 p = car->transform().position();
  EXPECT_NEAR(p.x, 16.0f, 1e-3f);
  EXPECT_NEAR(p.y, 0.5f, 0.05f);  // The point 0.5 m up (gravity is off for this car)
  EXPECT_NEAR(p.z, 2.0f, 1e-3f);
  EXPECT_NEAR(car->transform().up().y, 1.0f, 1e-4f);
  EXPECT_NEAR(car->transform().eulerAngles().y, 70.0f, 0.01f);
  EXPECT_LT(glm::length(body->velocity()), 1e-4f);
  EXPECT_LT(glm::length(body->angularVelocity()), 1e-4f);
  // The flash's way back takes its second; the second request inside it was dropped.
  EXPECT_TRUE(game::AutoFade::Fading());
  testsupport::Step(*world, 64);
  EXPECT_FALSE(game::AutoFade::Fading());
  EXPECT_LT(game::AutoFade::Instance()->overlayColor().w, 0.01f);
  EXPECT_EQ(Stat(game::GameStatNames::FellIntoWaterCount), 1);
}

TEST_F(Rules, WhatEntersTheWaterDecidesWhatCounts) {
  struct Row {
    const char* what;
    const char* part;  // Of the player car; "Cone" for a loose object
    bool splash;
    bool frozen;
    bool playback;
    int stats;
    int notices;
    bool moved;
  };
  const std::vector<Row> rows = {
      {"the body collider", "Collider", true, false, false, 1, 1, true},
      {"the wall collider alone", "ColliderWall", true, false, false, 0, 0, false},
      {"a loose cone", "Cone", true, false, false, 0, 0, false},
      {"a frozen car is left where it is", "Collider", true, true, false, 1, 1, false},
      {"a drop without splash", "Collider", false, false, false, 0, 1, true},
      {"a replay counts no statistic", "Collider", true, false, true, 0, 1, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Fresh();
    bool splash = row.splash;
    ASSERT_NE(Start([splash](engine::World& w) {
                Water(w, splash);
                engine::GameObject* cone = w.CreateObject("Cone");
                cone->AddComponent<engine::BoxCollider>();
              }),
              nullptr);
    auto* body = car->GetComponent<engine::Rigidbody>();
    // Beside the water: the entry is told by hand.
    car->transform().SetPosition({30.0f, 0.5f, 0.0f});
    testsupport::Step(*world, 1);
    if (row.frozen) body->SetKinematic(true);
    if (row.playback) game::ReplayManager::Instance().replayState = game::ReplayManager::ReplayState::Playback;
    engine::Collider& entering = std::string(row.part) == "Cone" ? *world->Find("Cone")->GetComponent<engine::Collider>()
                                                                  : Part(car, row.part);
    world->Find("Water")->GetComponent<game::OutOfBoundsReset>()->OnTriggerEnter(entering);
    testsupport::Step(*world, 2 * 64);
    EXPECT_EQ(Stat(game::GameStatNames::FellIntoWaterCount), row.stats);
    EXPECT_EQ(Notices(Kind::FellIntoWater), row.notices);
    EXPECT_EQ(car->transform().position().x < 17.0f, row.moved);
    EXPECT_EQ(world->Find("WaterSplash") != nullptr, row.splash && row.notices > 0 && !row.frozen);
    game::ReplayManager::Instance().replayState = game::ReplayManager::ReplayState::Idle;
  }
}

TEST_F(Rules, WaterWithoutAResetPointSaysSoAndLeavesTheCar) {
  testsupport::LogCapture log;
  ASSERT_NE(Start([](engine::World& w) { Water(w, true, false); }), nullptr);
  EXPECT_TRUE(log.Contains("ERROR: NO OUT OF BOUNDS RESET POSITION"));
  car->transform().SetPosition({30.0f, 0.5f, 0.0f});
  auto* reset = world->Find("Water")->GetComponent<game::OutOfBoundsReset>();
  reset->OnTriggerEnter(Part(car, "Collider"));
  reset->OnTriggerEnter(Part(car, "Collider"));
  testsupport::Step(*world, 2 * 64);
  EXPECT_GT(car->transform().position().x, 20.0f);
  EXPECT_EQ(Notices(Kind::FellIntoWater), 2);
  int said = 0;
  for (const auto& line : log.lines) said += line.find("No reset point") != std::string::npos;
  EXPECT_EQ(said, 1);
}

TEST_F(Rules, OnlyThePlayerCarEndsTheRunAndOnlyWhileItIsOn) {
  struct Row {
    const char* what;
    const char* object;  // "PlayerCar", "Ghost" or "Tyre"
    GameStates::CURRENT_STATE state;
    bool ends;
  };
  const std::vector<Row> rows = {
      {"the player car while running", "PlayerCar", GameStates::RUNNING, true},
      {"the player car's slide while paused", "PlayerCar", GameStates::PAUSED, true},
      {"before the run", "PlayerCar", GameStates::PREGAME, false},
      {"in the countdown", "PlayerCar", GameStates::COUNTDOWN, false},
      {"a replay's car", "PlayerCar", GameStates::REPLAY, false},
      {"a ghost", "Ghost", GameStates::RUNNING, false},
      {"a knocked tyre", "Tyre", GameStates::RUNNING, false},
  };
  for (const char* rule : {"volume", "height"}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(rule) + ": " + row.what);
      ASSERT_NE(Start([](engine::World& w) {
                  engine::GameObject* volume = w.CreateObject("Cliff");
                  volume->transform().SetPosition({0.0f, -50.0f, 50.0f});
                  volume->AddComponent<engine::BoxCollider>()->SetTrigger(true);
                  volume->AddComponent<game::GameOverOnOutOfBounds>();
                  BoxCar(w, "Ghost", {5.0f, 0.5f, 0.0f})->GetComponent<engine::Rigidbody>()->SetUseGravity(false);
                  engine::GameObject* tyre = w.CreateObject("Tyre");
                  tyre->tag = "Car";  // Even one tagged like a car
                  tyre->AddComponent<engine::BoxCollider>();
                }),
                nullptr);
      for (const char* name : {"PlayerCar", "Ghost"}) world->Find(name)->AddComponent<game::FallingOutOfLevel>();
      GameStates::currentState = row.state;
      engine::GameObject* other = world->Find(row.object);
      if (std::string(rule) == "volume") {
        engine::Collider& collider = std::string(row.object) == "Tyre" ? *other->GetComponent<engine::Collider>()
                                                                        : Part(other, "Collider");
        world->Find("Cliff")->GetComponent<game::GameOverOnOutOfBounds>()->OnTriggerEnter(collider);
      } else {
        other->transform().SetPosition({0.0f, -150.5f, 0.0f});
        testsupport::Step(*world, 2);
      }
      EXPECT_EQ(Ended(), row.ends);
      EXPECT_EQ(Notices(Kind::EventEnded), row.ends ? 1 : 0);
    }
  }
  // Without a level manager nothing happens.
  ASSERT_NE(Start(), nullptr);
  game::GameEntryPoint::levelManager = nullptr;
  car->AddComponent<game::FallingOutOfLevel>();
  car->transform().SetPosition({0.0f, -200.0f, 0.0f});
  testsupport::Step(*world, 2);
  EXPECT_FALSE(Ended());
}

// Stuck cars: a real car on the test surface.
class Stuck : public Rules {
 protected:
  engine::GameObject* RealCar(engine::Vec3 at, engine::Vec3 euler) {
    game::DriveTest::BuildSurface(*world, false);
    engine::GameObject* c = game::DriveTest::SpawnCar(0);
    c->transform().SetPosition(at);
    c->transform().SetEulerAngles(euler);
    return c;
  }
};

TEST_F(Stuck, ACarOnItsSideAtRestIsRightedAfterASecondAndASlowRollingOneIsNot) {
  ASSERT_NE(Start(), nullptr);
  // On its left side, a little above the ground; the spy's box car is set aside.
  car->SetActive(false);
  engine::GameObject* real = RealCar({0.0f, 0.95f, 0.0f}, {0.0f, 30.0f, 90.0f});
  player->PlayerObject = real;
  auto* reset = real->GetComponent<game::ResetCar>();
  ASSERT_NE(reset, nullptr);
  auto* controller = real->GetComponent<game::CarController>();
  int frame = 0;
  float before = 0.0f, heading = 0.0f;
  for (; frame < 3 * 64 && real->transform().up().y < 0.5f; ++frame) {
    before = real->transform().position().y;
    engine::Vec3 forward = real->transform().forward();
    heading = glm::degrees(std::atan2(forward.x, forward.z));
    testsupport::Step(*world, 1);
  }
  // Righted once it has lain still for a second (it settles in its first frames).
  EXPECT_GE(frame, 64);
  EXPECT_LE(frame, 96);
  EXPECT_GT(real->transform().up().y, 0.999f);
  EXPECT_NEAR(real->transform().position().y, before + 0.5f, 0.05f);
  // Facing where it faced as it lay (it was laid down facing 30 degrees).
  EXPECT_NEAR(real->transform().eulerAngles().y, heading, 0.01f);
  EXPECT_NEAR(heading, 30.0f, 2.0f);
  EXPECT_GT(controller->brake, 0.0f);
  EXPECT_EQ(reset->timeUpsideDown, 0.0f);

  // On its wheels and rolling at walking pace: never touched.
  real->transform().SetPosition({0.0f, 0.6f, 10.0f});
  real->transform().SetEulerAngles({0.0f, 0.0f, 0.0f});
  testsupport::Step(*world, 64);
  auto* body = real->GetComponent<engine::Rigidbody>();
  body->SetVelocity(real->transform().forward() * 0.8f);
  float highest = 0.0f;
  for (int i = 0; i < 3 * 64; ++i) {
    testsupport::Step(*world, 1);
    highest = std::max(highest, real->transform().position().y);
    EXPECT_EQ(reset->timeUpsideDown, 0.0f);
  }
  EXPECT_LT(highest, 0.9f);
}

TEST_F(Stuck, AGhostOnItsRoofNeitherResetsNorLiftsThePlayerCar) {
  ASSERT_NE(Start(), nullptr);
  car->SetActive(false);
  // Both on their roofs, where a car stays (on its side it slowly tips back by itself).
  engine::GameObject* real = RealCar({0.0f, 0.85f, 0.0f}, {0.0f, 0.0f, 180.0f});
  player->PlayerObject = real;
  engine::GameObject* ghost = game::DriveTest::SpawnCar(0);
  ghost->transform().SetPosition({10.0f, 0.85f, 0.0f});
  ghost->transform().SetEulerAngles({0.0f, 0.0f, 180.0f});
  int resets = 0;
  float lift = 0.0f;
  for (int i = 0; i < 2 * 64; ++i) {
    float y = real->transform().position().y;
    bool wasOver = real->transform().up().y < 0.0f;
    testsupport::Step(*world, 1);
    if (wasOver && real->transform().up().y > 0.99f) {
      ++resets;
      lift = real->transform().position().y - y;
    }
  }
  // One lift of 0.5 m from where it lay, not two.
  EXPECT_EQ(resets, 1);
  EXPECT_NEAR(lift, 0.5f, 0.05f);
  EXPECT_LT(ghost->transform().up().y, 0.5f);
}

// Real trigger contacts: a body driven round a small waypoint track through the finish line.
TEST_F(Rules, ABodyRoundASmallTrackCountsThreeLapsAtTheFinishLine) {
  constexpr int kPoints = 6;
  constexpr float kRadius = 30.0f;
  auto around = [](float a) { return engine::Vec3(kRadius * std::sin(a), 0.5f, kRadius * std::cos(a)); };
  game::LevelManager* level = Start([&](engine::World& w) {
    engine::GameObject* waypoints = w.CreateObject("Waypoints");
    waypoints->AddComponent<game::DirectionChecker>();
    for (int i = 0; i < kPoints; ++i) {
      engine::GameObject* o = w.CreateObject(fmt::format("Waypoint_{:03}", i), &waypoints->transform());
      o->tag = "Waypoint";
      o->transform().SetPosition(around(2.0f * 3.14159265f * static_cast<float>(i) / kPoints));
    }
    engine::GameObject* line = w.CreateObject("FinishLine");
    line->transform().SetPosition(around(0.0f));
    line->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    auto* trigger = line->AddComponent<engine::BoxCollider>();
    trigger->SetSize({12.0f, 3.0f, 1.0f});
    trigger->SetTrigger(true);
    line->AddComponent<game::FinishLine>();
  });
  ASSERT_NE(level, nullptr);
  auto* body = car->GetComponent<engine::Rigidbody>();
  body->SetKinematic(true);
  // Started a little before the line, then round at 1/50 of a lap per physics step.
  float angle = -0.2f;
  car->transform().SetPosition(around(angle));
  testsupport::Step(*world, 2);
  testsupport::LogCapture log;
  for (int step = 0; step < 4 * 50 * 4 && !Ended(); ++step) {
    angle += 2.0f * 3.14159265f / 200.0f;
    body->MovePosition(around(angle));
    world->Tick(0.02f);
  }
  EXPECT_TRUE(Ended());
  EXPECT_EQ(level->currentLap, 3);
  EXPECT_TRUE(log.Contains("Lap 2/3"));
  EXPECT_TRUE(log.Contains("Lap 3/3"));
  EXPECT_EQ(Notices(Kind::EventEnded), 1);
  EXPECT_TRUE(game::EventChallengeManager::Instance()->notices.back().finishedEvent);
  // Three laps and a little: the run ended at the third crossing after the start.
  EXPECT_GT(angle, 3.0f * 2.0f * 3.14159265f - 0.3f);
  EXPECT_LT(angle, 3.0f * 2.0f * 3.14159265f + 0.1f);
}

}  // namespace
