// A night road is dark but for the car's headlights: the scene's ambient light and sun are turned
// down, and the two spot lights at the front of the car (the first two lights under it, which
// the night lights manager switches on) shine down the road ahead. The same road by day has
// neither. The two track files in tests/data/night are one straight road, once at night and once
// by day.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "game/frame/FrameFixture.h"
#include "game/play/car/PlayerManager.h"
#include "game/play/car/prefabs/PlayerCarPrefabs.h"
#include "game/play/session/GameEntryPoint.h"
#include "game/play/session/LevelManager.h"
#include "game/play/session/TheDarkKnightManager.h"
#include "game/scenes/EventScene.h"
#include "support/Fixtures.h"

namespace {

using engine::Vec3;

const engine::FrameLight* LampNamed(const engine::RenderFrame& f, const std::string& name) {
  for (const engine::FrameLight& l : f.lights) {
    if (l.objectName == name) return &l;
  }
  return nullptr;
}

// Where the line from `from` along `direction` meets the ground (y = 0), in m along the ground;
// negative when it never does.
float GroundReach(const Vec3& from, const Vec3& direction) {
  if (direction.y >= 0.0f) return -1.0f;
  Vec3 hit = from + direction * (-from.y / direction.y);
  return glm::length(Vec3(hit.x - from.x, 0.0f, hit.z - from.z));
}

class NightLook : public testsupport::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    world->MakeCurrent();
    game::PlayerCarPrefabs::Register();
  }
};

TEST_F(NightLook, TheNightRoadIsDarkAndTheHeadlightsShineDownTheRoadAhead) {
  struct Row {
    const char* file;
    game::Leaderboard board;
    bool night;
  };
  const std::vector<Row> rows = {{"Mountain_Drift_Track_1.json", game::Leaderboard::Mountain_Drift_Track_1, false},
                                 {"Night_Drift_Track_1.json", game::Leaderboard::Night_Drift_Track_1, true}};
  engine::Vec3 dayAmbient(0.0f), daySun(0.0f);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    Fresh();
    world->MakeCurrent();
    world->BeginBuild();
    ASSERT_TRUE(game::EventScene::BuildFromFile(*world, row.board,
                                                std::filesystem::path(COUNTERSTEER_TEST_DATA) / "night" / row.file));
    world->EndBuild();
    // Half a second of the pre-game screen.
    testsupport::Step(*world, 32);
    game::LevelManager* level = game::GameEntryPoint::levelManager;
    ASSERT_NE(level, nullptr);
    engine::GameObject* car = level->playerManager->PlayerObject.get();
    ASSERT_NE(car, nullptr);
    const engine::RenderFrame& f = world->GetOrCreateSystem<engine::RenderSystem>().frame();
    ASSERT_FALSE(f.passes.empty());
    if (!row.night) {
      EXPECT_EQ(LampNamed(f, "HeadlightL"), nullptr);
      EXPECT_EQ(LampNamed(f, "HeadlightR"), nullptr);
      dayAmbient = f.ambient;
      daySun = f.lightColor;
      continue;
    }
    // Darker than the day: every channel of the ambient light and of the sun under half the day's.
    for (int c = 0; c < 3; ++c) {
      EXPECT_LT(f.ambient[c], dayAmbient[c] * 0.5f) << "ambient channel " << c;
      EXPECT_LT(f.lightColor[c], daySun[c] * 0.5f) << "sun channel " << c;
    }
    auto* manager = world->Find("TheDarkKnightManager")->GetComponent<game::TheDarkKnightManager>();
    ASSERT_EQ(manager->PlayerHeadlights.size(), 2u);
    const Vec3 forward = car->transform().forward();
    for (const char* name : {"HeadlightL", "HeadlightR"}) {
      SCOPED_TRACE(name);
      engine::Transform* lamp = car->transform().Find(name);
      ASSERT_NE(lamp, nullptr);
      const engine::FrameLight* l = LampNamed(f, name);
      ASSERT_NE(l, nullptr) << "the lamp is on and in the frame";
      EXPECT_EQ(l->type, engine::LightType::Spot);
      // Where the lamp is drawn: with the car, between its physics steps.
      engine::Vec3 drawn = lamp->position();
      if (auto* body = car->GetComponent<engine::Rigidbody>()) {
        drawn = engine::Vec3(body->drawCorrection() * engine::Vec4(drawn, 1.0f));
      }
      EXPECT_LT(glm::length(l->position - drawn), 1e-3f);
      // In front of the car's middle, aimed along the car and a little down: the middle of the
      // beam meets the road 5 to 20 m ahead, well inside the lamp's reach.
      EXPECT_GT(glm::dot(l->position - car->transform().position(), forward), 1.0f);
      EXPECT_GT(glm::dot(l->direction, forward), 0.99f);
      float reach = GroundReach(l->position, l->direction);
      EXPECT_GT(reach, 5.0f);
      EXPECT_LT(reach, 20.0f);
      EXPECT_GT(l->range, reach * 1.5f);
      // The camera above the car draws it.
      bool chosen = false;
      for (int i : f.passes[0].lights) chosen = chosen || f.lights[static_cast<size_t>(i)].objectName == name;
      EXPECT_TRUE(chosen);
    }
  }
}

// Every car carries its two headlights first among its lights, off, one each side of its middle.
TEST_F(NightLook, EveryCarsFirstTwoLightsAreItsHeadlightsOffUntilANightSwitchesThemOn) {
  for (int car = 0; car < static_cast<int>(game::PlayerCarPrefabs::kNames.size()); ++car) {
    SCOPED_TRACE(game::PlayerCarPrefabs::kNames[static_cast<size_t>(car)]);
    world->BeginBuild();
    engine::GameObject* root = game::PlayerCarPrefabs::Build(*world, car);
    world->EndBuild();
    ASSERT_NE(root, nullptr);
    std::vector<engine::Light*> lights = root->GetComponentsInChildren<engine::Light>(true);
    ASSERT_GE(lights.size(), 2u);
    const char* names[2] = {"HeadlightL", "HeadlightR"};
    for (int k = 0; k < 2; ++k) {
      engine::Light* l = lights[static_cast<size_t>(k)];
      EXPECT_EQ(l->gameObject()->name, names[k]);
      EXPECT_EQ(l->type, engine::LightType::Spot);
      EXPECT_FALSE(l->enabled());
      EXPECT_GE(l->spotAngle, 30.0f);
      EXPECT_LE(l->spotAngle, 70.0f);
      EXPECT_GT(l->intensity, 0.0f);
    }
    Vec3 left = lights[0]->transform().localPosition(), right = lights[1]->transform().localPosition();
    EXPECT_LT(left.x, -0.3f);
    EXPECT_FLOAT_EQ(left.x, -right.x);
    EXPECT_EQ(left.z, right.z);
    world->DestroyImmediate(root);
  }
}

}  // namespace

// The dark belongs to the night scene: the scene after it is lit as usual.
TEST_F(NightLook, TheSceneAfterANightRoadIsLitAsUsual) {
  const std::filesystem::path file = std::filesystem::path(COUNTERSTEER_TEST_DATA) / "night" / "Night_Drift_Track_1.json";
  world->scenes().Register(90, "Night", [file](engine::World& w) {
    game::EventScene::BuildFromFile(w, game::Leaderboard::Night_Drift_Track_1, file);
  });
  world->scenes().Register(91, "After", [](engine::World& w) {
    w.CreateObject("Camera")->AddComponent<engine::Camera>();
  });
  engine::RenderSystem& render = world->GetOrCreateSystem<engine::RenderSystem>();
  const engine::Vec3 usual(render.ambientLight);
  ASSERT_TRUE(world->LoadScene(90));
  testsupport::Step(*world, 8);
  for (int c = 0; c < 3; ++c) EXPECT_LT(render.frame().ambient[c], usual[c] * 0.5f) << "ambient channel " << c;
  ASSERT_TRUE(world->LoadScene(91));
  testsupport::Step(*world, 2);
  EXPECT_EQ(render.frame().ambient, usual);
}
