// Every event scene, built headless from its track file as the game builds it: the objects,
// names, tags and layers its kind needs, and the least counts of its elements. A scene whose
// track file is not written yet is skipped (and named in the skip message).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Light.h"
#include "engine/render/TextMesh.h"
#include "game/frame/FrameFixture.h"
#include "game/frame/controls/DefaultControls.h"
#include "game/frame/platform/Leaderboard.h"
#include "game/frame/platform/Platform.h"
#include "game/play/course/lines/DriftLine.h"
#include "game/play/car/PlayerManager.h"
#include "game/play/session/GameEntryPoint.h"
#include "game/play/session/LevelManager.h"
#include "game/play/track/DirectionChecker.h"
#include "game/play/track/FinishLine.h"
#include "game/play/track/TrackBuilder.h"
#include "game/play/track/TrackData.h"
#include "game/play/track/rules/EndOfRunRules.h"
#include "game/play/track/rules/OutOfBoundsReset.h"
#include "game/scenes/GameScenes.h"

namespace {

using engine::Vec3;
using game::EventKind;

// The least count of each element type per kind (and per tutorial lesson).
struct Least {
  const char* type;
  int count;
};

std::vector<Least> LeastOf(int board, EventKind kind) {
  switch (kind) {
    case EventKind::Drift: return {{"DriftLine", 2}, {"ClippingPoint", 2}};
    case EventKind::Mountain:
    case EventKind::Night: return {{"DriftLine", 2}};
    case EventKind::ObstacleCourse: return {{"ClippingPoint", 1}, {"BonusBlock", 1}};
    case EventKind::Tutorial: {
      // One lesson each, in order: drifting, bonus blocks, clipping points, donut zones, spin zones.
      static const char* lessons[] = {"DriftLine", "BonusBlock", "ClippingPoint", "Donut", "SpinZone"};
      return {{lessons[std::clamp(board, 0, 4)], 1}};
    }
  }
  return {};
}

class EventScenesTable : public testsupport::FrameTest, public ::testing::WithParamInterface<int> {
 protected:
  std::vector<engine::GameObject*> Children(const char* group) {
    std::vector<engine::GameObject*> out;
    if (engine::GameObject* g = world->Find(group)) {
      for (engine::Transform* t : g->transform().children()) out.push_back(t->gameObject());
    }
    return out;
  }
  int Count(const char* type) {
    int n = 0;
    for (engine::GameObject* o : Children("Elements")) n += o->name.rfind(std::string(type) + "_", 0) == 0;
    for (engine::GameObject* o : Children("Volumes")) n += o->name.rfind(std::string(type) + "_", 0) == 0;
    return n;
  }
  // A root object by name, shown or hidden (the HUD is hidden before the run).
  engine::GameObject* Root(const char* name) {
    for (engine::GameObject* o : world->RootObjects()) {
      if (o->name == name) return o;
    }
    return nullptr;
  }
  // Objects with a tag on a layer.
  int Tagged(const char* tag, const char* layer) {
    int n = 0;
    for (engine::GameObject* o : world->FindGameObjectsWithTag(tag)) n += engine::Layers::Name(o->layer) == layer;
    return n;
  }
};

TEST_P(EventScenesTable, BuildsWithItsKindsObjects) {
  int board = GetParam();
  auto leaderboard = static_cast<game::Leaderboard>(board);
  std::filesystem::path file = game::TrackFileOf(leaderboard);
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no track file yet: " << file.filename().string();
  game::TrackError error;
  auto track = game::LoadTrackFile(file, error);
  ASSERT_TRUE(track.has_value()) << error.Text();
  EventKind kind = game::KindOf(leaderboard);
  ASSERT_EQ(track->kind, kind);

  world->MakeCurrent();
  game::InstallControls(*world);
  game::Platform::Get()->Initialize(nullptr);
  game::RegisterGameScenes(world->scenes());
  ASSERT_TRUE(world->LoadSceneNow(board + 7));
  testsupport::Step(*world, 2);

  // The shared frame and the level's own objects.
  for (const char* name : {"LevelInitializer", "GameEntryPoint", "PreGame", "CountdownOverlay", "InGameOverlay",
                           "LevelPauseOverlay", "Main Camera", "Directional Light"}) {
    EXPECT_NE(Root(name), nullptr) << name;
  }
  // The marker placed the car (and went, as a used marker does) on the road or the arena's
  // ground, facing along the road.
  game::LevelManager* level = game::GameEntryPoint::levelManager;
  ASSERT_NE(level, nullptr);
  ASSERT_NE(level->playerManager, nullptr);
  engine::GameObject* car = level->playerManager->PlayerObject.get();
  ASSERT_NE(car, nullptr);
  Vec3 marker = car->transform().position();
  if (game::HasRoad(kind)) {
    game::RoadPath::Sample at = game::TrackBuilder::NearestOnRoad(track->road, marker);
    EXPECT_LE(std::hypot(marker.x - at.position.x, marker.z - at.position.z), at.width * 0.5f - 1.0f);
    EXPECT_NEAR(marker.y, at.position.y, 1.5f);
    EXPECT_GT(glm::dot(car->transform().forward(), at.tangent), 0.9f);
  } else {
    EXPECT_LE(std::fabs(marker.x), track->arenaSize.x * 0.5f - 2.0f);
    EXPECT_LE(std::fabs(marker.z), track->arenaSize.y * 0.5f - 2.0f);
  }
  // Ground, barriers, cones, near-miss objects.
  EXPECT_GE(world->FindGameObjectsWithTag("EventGround").size(), 1u);
  EXPECT_GE(Tagged("Wall", "Wall"), 1);
  EXPECT_GE(Tagged("Cone", "IgnoreCollisions"), 1);
  EXPECT_GE(Tagged("SolidObject", "SolidObject"), 1);
  for (engine::GameObject* o : world->FindGameObjectsWithTag("ClippingPoint")) {
    EXPECT_EQ(engine::Layers::Name(o->layer), "ClippingPoint") << o->name;
  }
  for (engine::GameObject* o : world->FindGameObjectsWithTag("TracksideTire")) {
    EXPECT_EQ(engine::Layers::Name(o->layer), "IgnoreCollisions") << o->name;
  }
  for (const Least& least : LeastOf(board, kind)) EXPECT_GE(Count(least.type), least.count) << least.type;

  // Water puts the car back where it can drive: on the road, or on the arena's ground.
  for (engine::GameObject* v : Children("Volumes")) {
    auto* reset = v->GetComponent<game::OutOfBoundsReset>();
    if (!reset) continue;
    ASSERT_GE(v->transform().childCount(), 1) << v->name;
    Vec3 point = v->transform().GetChild(0)->position();
    if (game::HasRoad(kind)) {
      game::RoadPath::Sample at = game::TrackBuilder::NearestOnRoad(track->road, point);
      EXPECT_LE(std::hypot(point.x - at.position.x, point.z - at.position.z), at.width * 0.5f) << v->name;
    } else {
      EXPECT_LE(std::fabs(point.x), track->arenaSize.x * 0.5f) << v->name;
      EXPECT_LE(std::fabs(point.z), track->arenaSize.y * 0.5f) << v->name;
    }
  }

  engine::GameObject* finish = world->Find("FinishLine");
  engine::GameObject* waypoints = world->Find("Waypoints");
  if (game::HasRoad(kind)) {
    ASSERT_NE(finish, nullptr);
    ASSERT_NE(waypoints, nullptr);
    ASSERT_NE(waypoints->GetComponent<game::DirectionChecker>(), nullptr);
    EXPECT_GE(world->FindGameObjectsWithTag("Waypoint").size(), 3u);
    bool open = kind != EventKind::Drift;
    EXPECT_EQ(finish->GetComponent<game::FinishLine>()->isMountainDriftTrack, open);
    auto* checker = waypoints->GetComponent<game::DirectionChecker>();
    checker->InitWaypoints();
    if (open) {
      // The run ends far from the start, and a fall ends it.
      EXPECT_GE(glm::distance(finish->transform().position(), marker), 100.0f);
      int endOfRun = 0;
      for (engine::GameObject* v : Children("Volumes")) endOfRun += v->GetComponent<game::GameOverOnOutOfBounds>() != nullptr;
      EXPECT_GE(endOfRun, 1);
      // One lap: drift lines come back by time.
      int autoReset = 0;
      for (engine::GameObject* o : Children("Elements")) {
        auto* line = o->GetComponent<game::DriftLine>();
        autoReset += line && line->autoReset;
      }
      EXPECT_GE(autoReset, 1);
    } else {
      // The grid behind the finish, nearest waypoint 0.
      EXPECT_EQ(checker->FindClosestWaypoint(marker), 0);
    }
  } else {
    EXPECT_EQ(finish, nullptr);
    EXPECT_EQ(waypoints, nullptr);
  }

  bool night = kind == EventKind::Night;
  EXPECT_EQ(world->Find("TheDarkKnightManager") != nullptr, night);
  if (night) {
    for (const char* path : {"PreGameScreens/DirectionalLightNight", "PreGameScreens/Camera/DirectionalLightNight2",
                             "PreGameScreens/Camera/SpotLightNight"}) {
      engine::GameObject* root = world->Find("PreGameScreens");
      ASSERT_NE(root, nullptr);
      engine::Transform* t = root->transform().Find(std::string(path).substr(std::string("PreGameScreens/").size()));
      ASSERT_NE(t, nullptr) << path;
      EXPECT_NE(t->gameObject()->GetComponent<engine::Light>(), nullptr) << path;
    }
  }
  // A night scene is dark: a dim sun.
  float sun = world->Find("Directional Light")->GetComponent<engine::Light>()->intensity;
  if (night) {
    EXPECT_LT(sun, 0.3f);
  } else {
    EXPECT_GE(sun, 0.5f);
  }

  if (kind == EventKind::Tutorial) {
    engine::GameObject* display = world->Find("ChallengeDisplayInWorld");
    ASSERT_NE(display, nullptr);
    for (int i = 1; i <= 5; ++i) {
      for (const char* part : {"Label", "Progress"}) {
        std::string path = "Challenge" + std::to_string(i) + "/" + part;
        engine::Transform* t = display->transform().Find(path);
        ASSERT_NE(t, nullptr) << path;
        EXPECT_NE(t->gameObject()->GetComponent<engine::TextMesh>(), nullptr) << path;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllEvents, EventScenesTable, ::testing::Range(0, game::kLeaderboardCount),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return std::string(game::LeaderboardValueName(static_cast<game::Leaderboard>(param.param)));
                         });

}  // namespace
