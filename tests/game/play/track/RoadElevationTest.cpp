// Roads that climb and fall: the control points' height, the smoothed centreline between them,
// the gradient, and the builder's road, verges, markers and elements on the road's height with
// the car standing on it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/play/track/TrackBuilder.h"
#include "game/play/track/TrackData.h"
#include "game/scenes/DriveTestScene.h"
#include "game/vehicle/VehicleServices.h"
#include "game/vehicle/VehicleServicesWiring.h"
#include "support/Fixtures.h"

namespace {

using engine::Vec3;

// A straight mountain road along +z of 240 m given by `points`, with a clipping point and a
// drift line on it.
std::string Road(const std::string& points) {
  return R"({"format": 1, "event": "Mountain_Drift_Track_1", "road": {"points": )" + points + R"(},
    "surfaces": {"road": "Asphalt", "verge": "Grass"}, "start": {"finish_s": 0, "grid": 30},
    "waypoints": {"spacing": 20},
    "elements": [{"type": "ClippingPoint", "s": 100, "d": 3},
                 {"type": "DriftLine", "s": 60, "d": 0, "yaw": 0, "end": [0, 0, 30], "control": [0, 0, 15]}]})";
}
// A ramp of 5 %: 12 m up over 240 m.
const char* kRamp = "[[0, 0, 10, 0], [0, 120, 10, 6], [0, 240, 10, 12]]";
const char* kFlat = "[[0, 0, 10], [0, 120, 10], [0, 240, 10]]";

game::TrackData Read(const std::string& text) {
  game::TrackError error;
  auto track = game::ReadTrackData(text, "Road.json", error);
  EXPECT_TRUE(track.has_value()) << error.Text();
  return track ? *track : game::TrackData{};
}

TEST(RoadElevation, TheCentrelineInterpolatesTheHeightAndGivesTheGradient) {
  game::TrackData ramp = Read(Road(kRamp));
  const game::RoadPath& road = ramp.road;
  EXPECT_TRUE(road.Climbs());
  // Stations count metres over the ground: the climb leaves the length at 240 m.
  EXPECT_NEAR(road.length(), 240.0f, 0.05f);
  for (float s : {0.0f, 10.0f, 57.5f, 120.0f, 199.25f, 240.0f}) {
    SCOPED_TRACE(s);
    EXPECT_NEAR(road.At(s).position.y, 0.05f * s, 2e-3f);
    EXPECT_NEAR(road.Gradient(s), 0.05f, 1e-3f);
    EXPECT_NEAR(road.Place(s, 4.0f).y, 0.05f * s, 2e-3f) << "level across the road";
    EXPECT_NEAR(road.At(s).tangent.y, 0.0f, 1e-6f);
  }

  game::TrackData flat = Read(Road(kFlat));
  EXPECT_FALSE(flat.road.Climbs());
  for (float s : {0.0f, 120.0f, 240.0f}) {
    EXPECT_EQ(flat.road.At(s).position.y, 0.0f);
    EXPECT_EQ(flat.road.Gradient(s), 0.0f);
  }

  // A crest: up 6 m and down again, smooth over the top; a point without a height is at 0.
  game::TrackData crest = Read(Road("[[0, 0, 10], [0, 120, 10, 6], [0, 240, 10]]"));
  const game::RoadPath& c = crest.road;
  EXPECT_NEAR(c.At(120.0f).position.y, 6.0f, 1e-3f);
  EXPECT_GT(c.Gradient(60.0f), 0.03f);
  EXPECT_LT(c.Gradient(180.0f), -0.03f);
  EXPECT_NEAR(c.Gradient(120.0f), 0.0f, 2e-3f);
  for (float s = 1.0f; s < 240.0f; s += 1.0f) {
    float y = c.At(s).position.y;
    ASSERT_GT(y, 0.0f) << s;
    ASSERT_LE(y, 6.0f + 1e-3f) << s;
  }
}

TEST(RoadElevation, HeightsAreCheckedLikeEveryNumber) {
  struct Row {
    const char* what;
    const char* points;
    const char* path;
    const char* message;
  };
  const std::vector<Row> rows = {
      {"five numbers", "[[0, 0, 10, 0, 1], [0, 120, 10, 6], [0, 240, 10, 12]]", "/road/points/0", "four"},
      {"a height as text", "[[0, 0, 10], [0, 120, 10, \"6\"], [0, 240, 10]]", "/road/points/1/3", "expected a number"},
      {"a huge height", "[[0, 0, 10], [0, 120, 10, 1e300], [0, 240, 10]]", "/road/points/1/3", "out of range"},
      {"a width after the height is still the width", "[[0, 0, 10], [0, 120, 0, 6], [0, 240, 10]]", "/road/points/1/2",
       "width above 0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    game::TrackError error;
    EXPECT_FALSE(game::ReadTrackData(Road(row.points), "Road.json", error).has_value());
    EXPECT_EQ(error.path, row.path);
    EXPECT_NE(error.message.find(row.message), std::string::npos) << error.message;
  }
}

// The track built in a world of its own with the placeholder car held on its handbrake.
struct Built {
  engine::World world;
  game::ScriptedDriver pedals;
  explicit Built(const game::TrackData& track) {
    world.MakeCurrent();
    pedals.handbrake = 1.0f;
    pedals.brake = 1.0f;
    game::VehicleServicesWiring::Driven([this] { return pedals; });
    world.BeginBuild();
    game::TrackBuilder::Build(world, track, false);
    world.EndBuild();
  }
  ~Built() { game::VehicleServices::Reset(); }
  float Y(const char* path) {
    engine::GameObject* o = world.Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->transform().position().y : NAN;
  }
  // The car at the start marker, after three seconds: its height above the road under it.
  float CarAboveRoad(const game::RoadPath& road) {
    engine::GameObject* marker = world.Find("PlayerPrefabPosition");
    engine::GameObject* car = game::DriveTest::SpawnCar();
    if (!marker || !car) return NAN;
    car->transform().SetPosition(marker->transform().position());
    car->transform().SetRotation(marker->transform().rotation());
    testsupport::Step(world, 192);
    Vec3 at = car->transform().position();
    // The road runs along +z from z = 0: the station is the car's z.
    return at.y - road.At(at.z).position.y;
  }
};

TEST(RoadElevation, TheRoadMarkersAndElementsFollowTheHeightAndTheCarStandsOnIt) {
  game::TrackData track = Read(Road(kRamp));
  const game::RoadPath& road = track.road;
  Built built(track);
  EXPECT_NEAR(built.Y("PlayerPrefabPosition"), 0.05f * 30.0f + 0.55f, 2e-3f);
  EXPECT_NEAR(built.Y("FinishLine"), 0.05f * (road.length() - 5.0f) + 1.5f, 2e-3f);
  for (int i = 0; i < track.WaypointCount(); ++i) {
    std::string path = "Waypoints/Waypoint_" + std::string(i < 10 ? "00" : "0") + std::to_string(i);
    EXPECT_NEAR(built.Y(path.c_str()), 0.05f * 20.0f * static_cast<float>(i), 2e-3f) << path;
  }
  EXPECT_NEAR(built.Y("Elements/ClippingPoint_000"), 5.0f, 2e-3f);
  // Each drift-line dot on the road under it (0.5 m up), not level with the line's station.
  engine::GameObject* line = built.world.Find("Elements/DriftLine_001");
  ASSERT_NE(line, nullptr);
  ASSERT_GE(line->transform().childCount(), 4);
  for (int i = 0; i < line->transform().childCount(); ++i) {
    Vec3 dot = line->transform().GetChild(i)->position();
    EXPECT_NEAR(dot.y, 0.05f * dot.z + 0.5f, 0.02f) << i;
  }
  // The valley floor lies 30 m under the road's lowest point; the verges beside the road and the
  // road itself are met at the road's height.
  EXPECT_NEAR(built.Y("Verge"), -30.0f, 1e-4f);
  for (float x : {0.0f, -6.0f, 6.0f}) {
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({x, 50.0f, 150.0f}, {0.0f, -1.0f, 0.0f}, hit)) << x;
    EXPECT_NEAR(hit.point.y, 7.5f, 0.05f) << x;
    EXPECT_EQ(hit.collider->gameObject()->tag, "EventGround") << x;
  }
  // The walls stand on the road's height too: a level ray 0.6 m over the road meets the right wall.
  engine::RaycastHit wall;
  ASSERT_TRUE(engine::Physics::Raycast({0.0f, 7.5f + 0.6f, 150.0f}, {1.0f, 0.0f, 0.0f}, wall, 20.0f));
  EXPECT_EQ(wall.collider->gameObject()->name, "WallRight");

  // The car stands on the ramp as high above the road as on the flat road.
  float onRamp = built.CarAboveRoad(road);
  game::TrackData flat = Read(Road(kFlat));
  Built level(flat);
  EXPECT_NEAR(level.Y("Verge"), 0.0f, 1e-6f);
  EXPECT_EQ(level.world.Find("VergeLeft"), nullptr) << "a flat road keeps its one field";
  float onFlat = level.CarAboveRoad(flat.road);
  EXPECT_GT(onFlat, 0.0f);
  EXPECT_LT(onFlat, 1.5f);
  EXPECT_NEAR(onRamp, onFlat, 0.05f);
}

}  // namespace
