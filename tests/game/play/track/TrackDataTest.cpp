// The track-data reader's refusals and what the builder makes of a small valid file.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "game/play/track/DirectionChecker.h"
#include "game/play/track/FinishLine.h"
#include "game/play/track/TrackBuilder.h"
#include "game/play/track/TrackData.h"
#include "game/play/track/rules/EndOfRunRules.h"
#include "game/play/track/rules/OutOfBoundsReset.h"

namespace {

using game::ReadTrackData;
using game::TrackError;

// A small valid drift circuit: a 40 m by 80 m loop of four points.
std::string Circuit(const std::string& extra = "", const std::string& event = "Drift_Track_1",
                    const std::string& spacing = "10") {
  // Unlike the loop of the authoring tests, this text spells out surfaces, start and waypoints, so
  // a test can remove or spoil any one of them. The spacing is inserted without quotes and becomes
  // a JSON number. The extra text has to begin with a comma.
  return R"({"format": 1, "event": ")" + event + R"(",
    "road": {"points": [[0, 0, 10], [40, 0, 10], [40, 80, 10], [0, 80, 10]]},
    "surfaces": {"road": "Asphalt", "verge": "Grass"},
    "start": {"finish_s": 0, "grid": 4},
    "waypoints": {"spacing": )" + spacing + "}" + extra + "}";
}

// The circuit with one piece of its text replaced.
std::string With(const std::string& from, const std::string& to) {
  std::string text = Circuit();
  size_t at = text.find(from);
  // A fragment that is not in the circuit fails the test and is named in the output. EXPECT is
  // used because ASSERT returns without a value, which does not compile in a function that returns
  // a string.
  EXPECT_NE(at, std::string::npos) << from;
  // Only the first match is replaced, so a fragment has to be long enough to single out its place
  // in the text.
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(TrackData, RefusesBadTextsWithFileAndPath) {
  struct Row {
    const char* what;
    std::string text;
    const char* path;
    const char* message;  // A part of the reason
  };
  // Texts that cannot be parsed have an empty path. 1e999 is beyond a double and fails as JSON,
  // while 1e300 parses and is refused at its own key. Renaming "start" to "begin" is reported as
  // an unknown key, not as a missing one, so unknown keys win there. A spacing of 100 m on a loop
  // of 240 to 270 m leaves 2 waypoints, one short of the least allowed.
  const std::vector<Row> rows = {
      {"not JSON", "{\"format\": 1,", "", "not JSON"},
      {"a list", "[1, 2]", "", "expected an object"},
      {"no format", R"({"event": "Drift_Track_1"})", "/format", "missing key"},
      {"format 2", With("\"format\": 1", "\"format\": 2"), "/format", "format 1"},
      {"no event", R"({"format": 1})", "/event", "missing key"},
      {"unknown event", Circuit("", "Drift_Track_99"), "/event", "unknown event"},
      {"unknown key", Circuit(R"(, "weather": "rain")"), "/weather", "unknown key"},
      {"unknown road key", With("\"points\"", "\"curves\""), "/road/curves",
       "unknown key"},
      {"missing start", With("\"start\"", "\"begin\""), "/begin", "unknown key"},
      {"missing grid", With(", \"grid\": 4", ""), "/start/grid", "missing key"},
      {"overflowing number", With("\"grid\": 4", "\"grid\": 1e999"), "", "not JSON"},
      {"huge number", With("\"grid\": 4", "\"grid\": 1e300"), "/start/grid",
       "out of range"},
      {"text for a number", With("\"grid\": 4", "\"grid\": \"4\""), "/start/grid",
       "expected a number"},
      {"short point", With("[40, 0, 10]", "[40, 0]"), "/road/points/1",
       "three numbers"},
      {"zero width", With("[40, 0, 10]", "[40, 0, 0]"), "/road/points/1/2",
       "width above 0"},
      {"a road wider than 100 m", With("[40, 0, 10]", "[40, 0, 500]"), "/road/points/1/2", "at most 100 m"},
      {"waypoints closer than a metre", Circuit("", "Drift_Track_1", "0.5"), "/waypoints/spacing", "at least 1 m"},
      {"a road longer than 50 km",
       With("[[0, 0, 10], [40, 0, 10], [40, 80, 10], [0, 80, 10]]", "[[0, 0, 10], [40000, 0, 10], [40000, 40000, 10]]"),
       "/road/points", "longer than 50 km"},
      {"two points in a circuit",
       With(", [40, 80, 10], [0, 80, 10]", ""), "/road/points", "at least 3"},
      {"under 3 waypoints", Circuit("", "Drift_Track_1", "100"), "/waypoints/spacing", "at least 3"},
      {"a kind against the event", Circuit(R"(, "kind": "mountain")"), "/kind", "drift event"},
      {"unknown surface", With("\"Grass\"", "\"Ice\""), "/surfaces/verge",
       "no car knows"},
      {"unknown element type", Circuit(R"(, "elements": [{"type": "Ramp", "s": 5, "d": 0}])"), "/elements/0/type",
       "unknown type"},
      {"unknown element key", Circuit(R"(, "elements": [{"type": "Gong", "s": 5, "d": 0, "colour": 3}])"),
       "/elements/0/colour", "unknown key"},
      {"element without a place", Circuit(R"(, "elements": [{"type": "Gong"}])"), "/elements/0", "s and d or position"},
      {"element with both places", Circuit(R"(, "elements": [{"type": "Gong", "s": 1, "d": 0, "position": [0, 0, 0]}])"),
       "/elements/0", "s and d or position"},
      {"s without d", Circuit(R"(, "elements": [{"type": "Gong", "s": 1}])"), "/elements/0/d", "missing key"},
      {"volume without its size", Circuit(R"(, "volumes": [{"type": "GameOverOnOutOfBounds", "position": [0, 0, 0]}])"),
       "/volumes/0/size", "missing key"},
      {"volume among elements", Circuit(R"(, "elements": [{"type": "OutOfBoundsReset", "position": [0, 0, 0]}])"),
       "/elements/0/type", "volume"},
      {"arena with a road",
       R"({"format": 1, "event": "Driftkhana_Track_1", "road": {"points": []},
           "surfaces": {"road": "Asphalt", "verge": "Grass"}, "arena": {"size": [50, 50]}})",
       "/road", "unknown key"},
      {"arena item on a station",
       R"({"format": 1, "event": "Driftkhana_Track_1", "surfaces": {"road": "Asphalt", "verge": "Grass"},
           "arena": {"size": [50, 50]}, "elements": [{"type": "Gong", "s": 3, "d": 1}]})",
       "/elements/0/s", "no road"},
      {"a splash flag that is a number",
       Circuit(R"(, "volumes": [{"type": "OutOfBoundsReset", "position": [0, 0, 0], "size": [4, 2, 4],
                                 "playSplashSound": 1}])"),
       "/volumes/0/playSplashSound", "true or false"},
      {"a water volume without its size",
       Circuit(R"(, "volumes": [{"type": "OutOfBoundsReset", "position": [0, 0, 0], "reset": [0, 1, 0]}])"),
       "/volumes/0/size", "missing key"},
      {"a near-miss object with a size of two numbers",
       Circuit(R"(, "elements": [{"type": "SolidObject", "s": 10, "d": 8, "size": [2, 2]}])"),
       "/elements/0/size", "three numbers"},
      {"mountain road of one point",
       R"({"format": 1, "event": "Mountain_Drift_Track_1", "road": {"points": [[0, 0, 8]]},
           "surfaces": {"road": "Asphalt", "verge": "Grass"}, "start": {"finish_s": 0, "grid": 4},
           "waypoints": {"spacing": 10}})",
       "/road/points", "at least 2"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TrackError error;
    // These texts name no style or piece, so the library argument is left at its default.
    EXPECT_FALSE(ReadTrackData(row.text, "tracks/Test.json", error).has_value());
    // The file name is handed through exactly as the caller gave it, so the reader needs no such
    // file to exist.
    EXPECT_EQ(error.file, "tracks/Test.json");
    EXPECT_EQ(error.path, row.path);
    EXPECT_NE(error.message.find(row.message), std::string::npos) << error.message;
    // A find from the end limited to position 0 tests for a prefix: the full text of an error
    // starts with the file name and a colon.
    EXPECT_EQ(error.Text().rfind("tracks/Test.json: ", 0), 0u) << error.Text();
  }
}

TEST(TrackData, KindsFollowTheEvent) {
  struct Row {
    int board;
    game::EventKind kind;
  };
  // The rows hold the first and last number of each kind's range, so a boundary moved by one shows
  // up: 13 is still an obstacle course and 14 is already a drift event.
  for (const Row& row : std::vector<Row>{{0, game::EventKind::Tutorial},
                                         {4, game::EventKind::Tutorial},
                                         {5, game::EventKind::ObstacleCourse},
                                         {13, game::EventKind::ObstacleCourse},
                                         {14, game::EventKind::Drift},
                                         {23, game::EventKind::Drift},
                                         {24, game::EventKind::Mountain},
                                         {27, game::EventKind::Mountain},
                                         {28, game::EventKind::Night},
                                         {32, game::EventKind::Night}}) {
    SCOPED_TRACE(row.board);
    // The numbers are cast straight to the enum, so the test also depends on the order of its
    // entries. Inserting one in the middle shifts those after it.
    EXPECT_EQ(game::KindOf(static_cast<game::Leaderboard>(row.board)), row.kind);
  }
}

TEST(TrackData, ASmallCircuitGivesTheNamedTaggedObjects) {
  TrackError error;
  auto track = ReadTrackData(Circuit(R"(, "elements": [{"type": "ClippingPoint", "s": 20, "d": 3},
                                                        {"type": "TracksideTire", "position": [100, 0, 5], "yaw": 90}],
                                        "volumes": [{"type": "GameOverOnOutOfBounds", "position": [0, -5, 0],
                                                     "size": [10, 2, 10]}])"),
                             "Test.json", error);
  // Going on without a track would dereference an empty optional, so the test stops here and
  // prints the reason.
  ASSERT_TRUE(track.has_value()) << error.Text();
  EXPECT_EQ(track->event, game::Leaderboard::Drift_Track_1);
  // The text never says that the road closes. That follows from the event, and the night road in
  // the last test stays open.
  EXPECT_TRUE(track->road.closed());
  // A smooth loop through the corners of a 40 m by 80 m rectangle: a little over its 240 m outline.
  EXPECT_GT(track->road.length(), 240.0f);
  EXPECT_LT(track->road.length(), 270.0f);
  int waypoints = track->WaypointCount();
  // The count is the length divided by the spacing, rounded down: a loop of 247 m at 10 m would
  // have 24 waypoints. The remainder goes into the gap between the last one and the first.
  EXPECT_EQ(waypoints, static_cast<int>(track->road.length() / 10.0f));

  engine::World world;
  // Objects are looked up only after EndBuild, once the whole track has been put together.
  world.MakeCurrent();
  world.BeginBuild();
  game::TrackBuilder::Build(world, *track, false);
  world.EndBuild();

  for (const char* name : {"Road", "Verge"}) {
    SCOPED_TRACE(name);
    engine::GameObject* o = world.Find(name);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->tag, "EventGround");
    // Road and verge both need a mesh collider of their own, since each is ground to drive on and
    // carries the same tag.
    EXPECT_NE(o->GetComponent<engine::MeshCollider>(), nullptr);
  }
  for (const char* name : {"Walls/WallLeft", "Walls/WallRight"}) {
    SCOPED_TRACE(name);
    engine::GameObject* o = world.Find(name);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->tag, "Wall");
  }
  engine::GameObject* finish = world.Find("FinishLine");
  ASSERT_NE(finish, nullptr);
  ASSERT_NE(finish->GetComponent<game::FinishLine>(), nullptr);
  // The flag marks a finish on an open road, so it is false on a circuit. The night test below
  // expects true.
  EXPECT_FALSE(finish->GetComponent<game::FinishLine>()->isMountainDriftTrack);
  ASSERT_NE(finish->GetComponent<engine::BoxCollider>(), nullptr);
  // The finish has to notice the car without stopping it, so its box is a trigger and not a solid.
  EXPECT_TRUE(finish->GetComponent<engine::BoxCollider>()->isTrigger());
  // The line spans the road (10 m) and both walls' gaps.
  EXPECT_GE(finish->GetComponent<engine::BoxCollider>()->size().x, 10.0f + 2.0f * track->wallGap);

  ASSERT_NE(world.Find("Waypoints"), nullptr);
  EXPECT_NE(world.Find("Waypoints")->GetComponent<game::DirectionChecker>(), nullptr);
  std::vector<engine::GameObject*> tagged = world.FindGameObjectsWithTag("Waypoint");
  // Counting by tag checks two things at once: each waypoint has the tag, and no other object in
  // the world uses it.
  EXPECT_EQ(static_cast<int>(tagged.size()), waypoints);
  ASSERT_NE(world.Find("Waypoints/Waypoint_000"), nullptr);
  // Names are padded to three digits. With 24 waypoints the last index is 23, which gets one zero
  // and gives "Waypoint_023". The padding written here covers indices up to 99.
  EXPECT_NE(world.Find("Waypoints/Waypoint_" + std::string(waypoints - 1 < 10 ? "00" : "0") +
                       std::to_string(waypoints - 1)),
            nullptr);
  // Waypoint 0 at the finish, the grid 4 m behind it.
  engine::Vec3 w0 = world.Find("Waypoints/Waypoint_000")->transform().position();
  engine::Vec3 grid = world.Find("PlayerPrefabPosition")->transform().position();
  // Heights are set to 0 on both sides so that only the distance on the ground counts. The 4 m are
  // measured along a curved road, and the straight line between the points is slightly shorter,
  // hence the tolerance.
  EXPECT_NEAR(glm::distance(engine::Vec3(w0.x, 0.0f, w0.z), engine::Vec3(grid.x, 0.0f, grid.z)), 4.0f, 0.2f);

  // Elements share one running number whatever their type, so the clipping point is 000 and the
  // tyre after it is 001.
  engine::GameObject* clip = world.Find("Elements/ClippingPoint_000");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->tag, "ClippingPoint");
  EXPECT_EQ(engine::Layers::Name(clip->layer), "ClippingPoint");
  engine::GameObject* tyre = world.Find("Elements/TracksideTire_001");
  ASSERT_NE(tyre, nullptr);
  EXPECT_EQ(tyre->tag, "TracksideTire");
  // Unlike the clipping point, whose layer has the same name as its tag, the tyre is put on the
  // layer whose contacts are ignored.
  EXPECT_EQ(engine::Layers::Name(tyre->layer), "IgnoreCollisions");
  // An item placed by position stays at its world coordinates, even 60 m outside this loop.
  EXPECT_NEAR(tyre->transform().position().x, 100.0f, 1e-4f);
  engine::GameObject* volume = world.Find("Volumes/GameOverOnOutOfBounds_000");
  ASSERT_NE(volume, nullptr);
  ASSERT_NE(volume->GetComponent<engine::BoxCollider>(), nullptr);
  // A volume only detects what enters it, so its box must not be solid.
  EXPECT_TRUE(volume->GetComponent<engine::BoxCollider>()->isTrigger());
  // Not a night event: no night objects.
  EXPECT_EQ(world.Find("TheDarkKnightManager"), nullptr);
}

TEST(TrackData, VolumesAndNearMissObjectsGetTheirRules) {
  TrackError error;
  auto track = ReadTrackData(
      Circuit(R"(, "elements": [{"type": "SolidObject", "s": 30, "d": 8, "size": [3, 4, 3]}],
                 "volumes": [{"type": "OutOfBoundsReset", "position": [60, -1, 40], "size": [20, 2, 20],
                              "reset": [-15, 1.5, 0]},
                             {"type": "OutOfBoundsReset", "position": [-60, -1, 40], "size": [20, 2, 20],
                              "playSplashSound": false},
                             {"type": "GameOverOnOutOfBounds", "position": [0, -20, 0], "size": [100, 2, 100]}])"),
      "Test.json", error);
  // The two waters mirror each other at x 60 and -60. The first has a reset and leaves out the
  // splash flag, the second has no reset and turns the splash off, so each default is seen next to
  // a value that was set.
  ASSERT_TRUE(track.has_value()) << error.Text();
  engine::World world;
  world.MakeCurrent();
  world.BeginBuild();
  game::TrackBuilder::Build(world, *track, false);
  world.EndBuild();
  // One step of 1/64 s runs before the checks, so they look at objects that have been through an
  // update and not only at freshly built ones.
  world.Tick(1.0f / 64.0f);

  engine::GameObject* rock = world.Find("Elements/SolidObject_000");
  ASSERT_NE(rock, nullptr);
  EXPECT_EQ(rock->tag, "SolidObject");
  EXPECT_EQ(engine::Layers::Name(rock->layer), "SolidObject");
  auto* solid = rock->GetComponent<engine::BoxCollider>();
  ASSERT_NE(solid, nullptr);
  // This box has to be solid, unlike the volumes' boxes further down, which are triggers.
  EXPECT_FALSE(solid->isTrigger());
  // The "size" key becomes the collider's size unchanged. Exact comparison is fine because 3 and 4
  // have exact float values.
  EXPECT_EQ(solid->size(), engine::Vec3(3.0f, 4.0f, 3.0f));

  struct Row {
    const char* path;
    bool splash;
    engine::Vec3 point;
  };
  // Without a reset of its own, water on a road track puts the car on the road's centre nearest it.
  engine::Vec3 onRoad = game::TrackBuilder::NearestOnRoad(track->road, {-60.0f, -1.0f, 40.0f}).position;
  // The nearest part of the road is the left side, between the corners (0, 80) and (0, 0). The
  // smooth curve bulges outwards there, so x is a little below 0, and halfway up the side z is
  // near 40.
  EXPECT_LT(onRoad.x, 0.0f);
  EXPECT_GT(onRoad.x, -15.0f);
  EXPECT_NEAR(onRoad.z, 40.0f, 4.0f);
  // A reset is an offset from the volume's centre, not a world position: (60, -1, 40) plus (-15,
  // 1.5, 0) gives (45, 0.5, 40).
  for (const Row& row : {Row{"Volumes/OutOfBoundsReset_000", true, {45.0f, 0.5f, 40.0f}},
                         Row{"Volumes/OutOfBoundsReset_001", false, onRoad}}) {
    SCOPED_TRACE(row.path);
    engine::GameObject* water = world.Find(row.path);
    ASSERT_NE(water, nullptr);
    EXPECT_TRUE(water->GetComponent<engine::BoxCollider>()->isTrigger());
    auto* reset = water->GetComponent<game::OutOfBoundsReset>();
    ASSERT_NE(reset, nullptr);
    // The first volume does not mention the splash, so its true shows the default.
    EXPECT_EQ(reset->playSplashSound, row.splash);
    // The water collider comes and goes with the splash flag: present on the first volume and
    // absent from the second, although both still reset the car.
    EXPECT_EQ(water->GetComponent<game::WaterCollider>() != nullptr, row.splash);
    // The pointer has to be checked before the next line reads a position through it.
    ASSERT_NE(reset->placeToPutPlayer, nullptr);
    EXPECT_LT(glm::distance(reset->placeToPutPlayer->position(), row.point), 1e-4f);
  }
  // The volumes too are numbered in one sequence across types, so the cliff is 002 after the two
  // waters and not 000 of its own type.
  engine::GameObject* cliff = world.Find("Volumes/GameOverOnOutOfBounds_002");
  ASSERT_NE(cliff, nullptr);
  EXPECT_NE(cliff->GetComponent<game::GameOverOnOutOfBounds>(), nullptr);
}

TEST(TrackData, ANightRoadIsOpenWithAFlaggedFinishAndTheNightLights) {
  TrackError error;
  auto track = ReadTrackData(R"({"format": 1, "event": "Night_Drift_Track_2", "kind": "night",
      "road": {"points": [[0, 0, 8], [0, 100, 8], [50, 200, 8]]},
      "surfaces": {"road": "Asphalt", "verge": "Grass"}, "start": {"finish_s": 0, "grid": 5},
      "waypoints": {"spacing": 25}})",
                             "Night.json", error);
  // The "kind" key is optional, and here it agrees with the event. One that contradicts the event
  // is refused, as a row in the table of bad texts shows.
  ASSERT_TRUE(track.has_value()) << error.Text();
  // Three points would be enough for a closed circuit, so it is the night event that keeps this
  // road open.
  EXPECT_FALSE(track->road.closed());
  engine::World world;
  world.MakeCurrent();
  world.BeginBuild();
  game::TrackBuilder::Build(world, *track, false);
  world.EndBuild();
  ASSERT_NE(world.Find("FinishLine"), nullptr);
  // An open road is finished by reaching its end and not by completing a lap, and the flag tells
  // the finish line which of the two applies.
  EXPECT_TRUE(world.Find("FinishLine")->GetComponent<game::FinishLine>()->isMountainDriftTrack);
  EXPECT_NE(world.Find("TheDarkKnightManager"), nullptr);
  // Two of the three lights are children of the camera object, so the full path matters: a light
  // built elsewhere in the tree would not be found.
  for (const char* path : {"PreGameScreens/DirectionalLightNight", "PreGameScreens/Camera/DirectionalLightNight2",
                           "PreGameScreens/Camera/SpotLightNight"}) {
    EXPECT_NE(world.Find(path), nullptr) << path;
  }
}

}  // namespace
