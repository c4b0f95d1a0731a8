// What makes a track cheap to author: shared styles, the kinds' defaults, rows by repeat and
// every, set pieces, drift lines along the road, road heights, and what the builder derives
// (kerbs, barriers, pillars, cones, water reset points, the end-of-run volume).

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/play/track/TrackBuilder.h"
#include "game/play/track/TrackData.h"
#include "game/play/track/rules/EndOfRunRules.h"
#include "game/play/track/rules/OutOfBoundsReset.h"

namespace {

using engine::Vec3;
using game::ReadTrackData;
using game::TrackError;

// Shared files kept in memory: "styles/<name>" and "pieces/<name>".
game::TrackLibrary Library(std::map<std::string, std::string> files) {
  // The lambda captures the map by copy, so the returned library owns its files and stays usable
  // after the parameter is gone. Folder and name are joined with a slash, so "styles" and "dusk"
  // look up "styles/dusk".
  return [files](std::string_view folder, std::string_view name) -> std::optional<std::string> {
    auto it = files.find(std::string(folder) + "/" + std::string(name));
    // An unknown name gives nullopt rather than an empty string, which lets the reader tell a file
    // that does not exist from one with nothing in it.
    if (it == files.end()) return std::nullopt;
    return it->second;
  };
}

// The entries are fixtures for particular tests, so a change here moves their numbers. "dusk" sets
// a wall gap but no wall height, which lets a test show the two sources merging. "broken" has a
// red of 2, above the limit of 1. "nested" is a piece that holds another piece, which the reader
// refuses. "pair" places its gongs at x -3 and 3 and its volume 5 m down, and the placement test
// checks those offsets.
const std::map<std::string, std::string> kShared = {
    {"styles/dusk", R"({"format": 1, "surfaces": {"verge": "Asphalt"}, "walls": {"gap": 4},
                        "colours": {"sky": [0.9, 0.5, 0.4]}, "light": {"sun": 0.7, "ambient": [0.3, 0.2, 0.2]},
                        "props": {"cones": false}})"},
    {"styles/broken", R"({"format": 1, "colours": {"sky": [2, 0, 0]}})"},
    {"pieces/pair", R"({"format": 1, "elements": [{"type": "Gong", "position": [-3, 0, 0]},
                                                  {"type": "Gong", "position": [3, 0, 0], "yaw": 10}],
                        "volumes": [{"type": "DestroyBlocksBelow", "position": [0, -5, 0], "size": [10, 1, 10]}]})"},
    {"pieces/nested", R"({"format": 1, "elements": [{"piece": "pair", "position": [0, 0, 0]}]})"},
};

// A 200 m by 100 m loop whose long sides run along world x.
std::string Loop(const std::string& extra = "", const std::string& event = "Drift_Track_2") {
  // The extra text goes in just before the closing brace, so it has to start with a comma and hold
  // whole JSON keys. Surfaces, start and waypoints are left out on purpose: tests that need the
  // kind's defaults rely on their absence. The third number of each point is the road's width, 14
  // m here.
  return R"({"format": 1, "event": ")" + event + R"(",
    "road": {"points": [[0, 0, 14], [100, 0, 14], [200, 0, 14], [250, 50, 14], [200, 100, 14], [100, 100, 14],
                        [0, 100, 14], [-50, 50, 14]]})" +
         extra + "}";
}

// The loop with one piece of its text replaced.
std::string LoopWith(const std::string& from, const std::string& to) {
  // Only the first match is replaced. When nothing matches, the valid loop comes back unchanged,
  // so a refusal row with a mistyped fragment fails because the text is then accepted.
  std::string text = Loop();
  size_t at = text.find(from);
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::optional<game::TrackData> Read(const std::string& text, TrackError& error) {
  return ReadTrackData(text, "Test.json", error, Library(kShared));
}

TEST(TrackAuthoring, RefusesBadNewKeysWithTheirPath) {
  struct Row {
    const char* what;
    std::string text;
    const char* path;
    const char* message;
  };
  // Each row spoils one thing in an otherwise valid text, so the path has a single place to name.
  // For a shared file the path has two halves: "/style (styles/broken.json)/colours/sky/0" gives
  // the key that pulled the file in, then the spot inside that file. The repeat rows use 0 and
  // 201, the values just outside the accepted range of 1 to 200.
  const std::vector<Row> rows = {
      {"a style name that is a path", Loop(R"(, "style": "../secrets")"), "/style", "letters, digits"},
      {"an unknown style", Loop(R"(, "style": "noon")"), "/style", "no style \"noon\""},
      {"a colour out of range", Loop(R"(, "style": "broken")"), "/style (styles/broken.json)/colours/sky/0",
       "from 0 to 1"},
      {"an unknown piece", Loop(R"(, "elements": [{"piece": "ramp", "s": 5, "d": 0}])"), "/elements/0/piece",
       "no piece \"ramp\""},
      {"a piece in a piece", Loop(R"(, "elements": [{"piece": "nested", "s": 5, "d": 0}])"),
       "/elements/0 (pieces/nested.json)/elements/0/piece", "cannot hold pieces"},
      {"a piece with a type", Loop(R"(, "elements": [{"piece": "pair", "type": "Gong", "s": 5, "d": 0}])"),
       "/elements/0", "type or piece"},
      {"repeat without every", Loop(R"(, "elements": [{"type": "Gong", "s": 5, "d": 0, "repeat": 3}])"),
       "/elements/0/every", "repeat needs it"},
      {"repeat of none", Loop(R"(, "elements": [{"type": "Gong", "s": 5, "d": 0, "repeat": 0, "every": 2}])"),
       "/elements/0/repeat", "1 to 200"},
      {"repeat past 200", Loop(R"(, "elements": [{"type": "Gong", "s": 5, "d": 0, "repeat": 201, "every": 2}])"),
       "/elements/0/repeat", "1 to 200"},
      {"every of a placed item as a number",
       Loop(R"(, "elements": [{"type": "Gong", "position": [0, 0, 0], "repeat": 2, "every": 2}])"),
       "/elements/0/every", "three numbers"},
      {"a drift line to a station without d",
       Loop(R"(, "elements": [{"type": "DriftLine", "s": 5, "d": 0, "to_s": 30}])"), "/elements/0/to_d",
       "missing key"},
      {"a drift line to a station, placed by position",
       Loop(R"(, "elements": [{"type": "DriftLine", "position": [0, 0, 0], "to_s": 30, "to_d": 0}])"),
       "/elements/0/to_s", "follow the road"},
      {"a height out of range", LoopWith("[0, 0, 14]", "[0, 0, 14, 9000]"), "/road/points/0/3",
       "within 2000"},
      {"a point of five numbers", LoopWith("[0, 0, 14]", "[0, 0, 14, 0, 1]"), "/road/points/0",
       "three numbers"},
      {"arena walls as a number",
       R"({"format": 1, "event": "Driftkhana_Track_2", "arena": {"size": [100, 100], "walls": 1}})",
       "/arena/walls", "true or false"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A fresh error for each row keeps the path and message of one refusal from being taken for
    // those of the next.
    TrackError error;
    EXPECT_FALSE(Read(row.text, error).has_value());
    // The path must match exactly, while the message only has to contain the given fragment, so
    // the wording around it may change without touching the table.
    EXPECT_EQ(error.path, row.path);
    EXPECT_NE(error.message.find(row.message), std::string::npos) << error.message;
  }
}

TEST(TrackAuthoring, KindDefaultsAndAStyleLeaveOnlyTheRoad) {
  TrackError error;
  // No surfaces, start or waypoints: the kind's defaults.
  auto plain = Read(Loop(), error);
  // The assertion stops the test before the empty optional would be dereferenced, and prints the
  // reader's reason for the refusal.
  ASSERT_TRUE(plain.has_value()) << error.Text();
  EXPECT_EQ(plain->roadSurface, "Asphalt");
  EXPECT_EQ(plain->vergeSurface, "Grass");
  EXPECT_EQ(plain->finishStation, 0.0f);
  // The default grid distance depends on the kind of event: 10 m for this drift loop, 15 m for the
  // night road at the end of this test.
  EXPECT_EQ(plain->grid, 10.0f);
  EXPECT_EQ(plain->waypointSpacing, 20.0f);
  EXPECT_EQ(plain->style, "drift");
  EXPECT_TRUE(plain->look.cones);

  // A style sets what the track leaves out; the track's own keys win.
  auto styled = Read(Loop(R"(, "style": "dusk", "walls": {"height": 2})"), error);
  ASSERT_TRUE(styled.has_value()) << error.Text();
  EXPECT_EQ(styled->vergeSurface, "Asphalt");
  // The merge goes key by key inside "walls": the gap of 4 comes from the style although the track
  // has a "walls" object too, and the height of 2 comes from the track. Replacing the whole object
  // would lose the gap.
  EXPECT_EQ(styled->wallGap, 4.0f);
  EXPECT_EQ(styled->wallHeight, 2.0f);
  EXPECT_EQ(styled->look.sky, Vec3(0.9f, 0.5f, 0.4f));
  EXPECT_FLOAT_EQ(styled->look.sun, 0.7f);
  // The plain loop above has cones, so this false can only have come from the style's "props".
  EXPECT_FALSE(styled->look.cones);

  // A night event is dark without any style file.
  auto night = Read(R"({"format": 1, "event": "Night_Drift_Track_1",
                        "road": {"points": [[0, 0, 11], [0, 300, 11], [100, 500, 11]]}})",
                    error);
  ASSERT_TRUE(night.has_value()) << error.Text();
  // Upper bounds rather than exact values leave room to tune the night look as long as it stays
  // dark.
  EXPECT_LT(night->look.sun, 0.3f);
  EXPECT_LT(night->look.ambient.x, 0.1f);
  EXPECT_EQ(night->grid, 15.0f);
}

TEST(TrackAuthoring, RowsPiecesAndDriftLinesFollowTheRoad) {
  TrackError error;
  auto track = Read(Loop(R"(, "elements": [
      {"type": "TracksideTire", "s": 40, "d": -10, "repeat": 4, "every": 5},
      {"type": "BonusBlock", "position": [100, 0, 50], "yaw": 90, "repeat": 3, "every": [2, 0, 0]},
      {"piece": "pair", "s": 150, "d": 0},
      {"type": "DriftLine", "s": 210, "d": -3, "to_s": 245, "to_d": 3}])"),
                    error);
  ASSERT_TRUE(track.has_value()) << error.Text();
  // This is a reference into the track, so it is valid only while the optional above holds its
  // value.
  const game::RoadPath& road = track->road;
  // 4 tyres + 3 blocks + 2 gongs + 1 line; the piece's volume among the volumes.
  ASSERT_EQ(track->elements.size(), 10u);
  ASSERT_EQ(track->volumes.size(), 1u);
  // Repeats and pieces are expanded in place and in file order, so the indices are fixed: tyres at
  // 0 to 3, blocks at 4 to 6, the piece's gongs at 7 and 8, the drift line at 9. Adding an element
  // to the text shifts the ones after it.
  for (int k = 0; k < 4; ++k) {
    EXPECT_TRUE(track->elements[static_cast<size_t>(k)].onRoad);
    // For an item placed by station, "every" is a distance along the road and d stays put. The
    // last tyre, k = 3, is at 40 + 5 * 3 = 55 m.
    EXPECT_FLOAT_EQ(track->elements[static_cast<size_t>(k)].s, 40.0f + 5.0f * static_cast<float>(k));
    EXPECT_FLOAT_EQ(track->elements[static_cast<size_t>(k)].d, -10.0f);
  }
  // Yaw 90 turns the row's x steps onto world -z.
  for (int k = 0; k < 3; ++k) {
    // For an item placed by position, "every" is a step in the item's own turned axes. The third
    // block, k = 2, has moved 4 m along its own x, which takes z from 50 to 46 and leaves x at
    // 100.
    Vec3 p = track->elements[static_cast<size_t>(4 + k)].position;
    EXPECT_NEAR(p.x, 100.0f, 1e-3f);
    EXPECT_NEAR(p.z, 50.0f - 2.0f * static_cast<float>(k), 1e-3f);
  }
  // The piece stands at its station with its axes along the road (+x here): its gongs 3 m either
  // side of the road's middle, the second turned by the road's heading plus its own 10 degrees.
  game::RoadPath::Sample at = road.At(150.0f);
  const game::TrackItem& left = track->elements[7];
  const game::TrackItem& right = track->elements[8];
  // The piece was placed by station, yet its items come out with world positions and no longer
  // count as on the road.
  EXPECT_FALSE(left.onRoad);
  EXPECT_NEAR(glm::distance(left.position, at.position - at.right * 3.0f), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(right.position, at.position + at.right * 3.0f), 0.0f, 1e-3f);
  // Heading is measured from +z towards +x, hence atan2 with x first. With the tangent along +x
  // the heading is 90 degrees, so the second gong ends at about 100.
  EXPECT_NEAR(right.yaw, glm::degrees(std::atan2(at.tangent.x, at.tangent.z)) + 10.0f, 1e-3f);
  // The loop has no heights, so its road lies at y 0 and the volume keeps the -5 of the piece's
  // own file.
  EXPECT_NEAR(track->volumes[0].position.y, -5.0f, 1e-4f);

  // Built, the drift line's dots run along the road from one offset to the other, 5 m apart.
  engine::World world;
  // The world is made current first, and Build then runs between BeginBuild and EndBuild. The
  // other tests here that build a track keep the same order.
  world.MakeCurrent();
  world.BeginBuild();
  game::TrackBuilder::Build(world, *track, false);
  world.EndBuild();
  // The number in the name is the index in the expanded element list, padded to three digits, not
  // the item's place in the JSON text, where the line is the fourth entry.
  engine::GameObject* line = world.Find("Elements/DriftLine_009");
  ASSERT_NE(line, nullptr);
  int dots = 0;
  for (engine::Transform* dot : line->transform().children()) {
    // A search with start position 0 matches only at the beginning of the name, so this is a
    // prefix test that skips children other than dots.
    if (dot->gameObject()->name.rfind("Dot_", 0) != 0) continue;
    ++dots;
    game::RoadPath::Sample near = game::TrackBuilder::NearestOnRoad(road, dot->position());
    // Only x and z are measured, so the height of a dot does not count. The offset runs from -3 to
    // 3, which puts a dot at most 3 m from the centre, and the limit of 4 leaves a metre of slack.
    EXPECT_LT(std::hypot(dot->position().x - near.position.x, dot->position().z - near.position.z), 4.0f);
  }
  // From station 210 to 245 is 35 m, which at 5 m apart gives 8 dots counting both ends. The range
  // allows for the line being a little longer or shorter than the centre line in the bend.
  EXPECT_GE(dots, 6);
  EXPECT_LE(dots, 9);
  // The first dot belongs at the line's own s and d. Its height is dropped because the flat road's
  // point is at y 0.
  engine::Vec3 first = line->transform().Find("Dot_00")->position();
  EXPECT_LT(glm::distance(Vec3(first.x, 0.0f, first.z), road.Place(210.0f, -3.0f)), 0.1f);
}

TEST(TrackAuthoring, TheBuilderDerivesTheCommonSceneContents) {
  TrackError error;
  // The water lies between the long sides, at z 50 to 70, and has no "reset" key, so the builder
  // has to work out the reset point itself.
  auto track = Read(Loop(R"(, "volumes": [{"type": "OutOfBoundsReset", "position": [100, -1, 60], "size": [20, 2, 20]}])"),
                    error);
  ASSERT_TRUE(track.has_value()) << error.Text();
  engine::World world;
  world.MakeCurrent();
  world.BeginBuild();
  game::TrackBuilder::Build(world, *track, false);
  world.EndBuild();

  // Barriers on the "Wall" layer.
  for (const char* name : {"Walls/WallLeft", "Walls/WallRight"}) {
    ASSERT_NE(world.Find(name), nullptr) << name;
    // The layer is compared by name, so the test does not depend on how the layers are numbered.
    EXPECT_EQ(engine::Layers::Name(world.Find(name)->layer), "Wall") << name;
  }
  // Pillars beside the long run along world x, near the road's edge, in its second half.
  engine::GameObject* pillars = world.Find("Pillars");
  ASSERT_NE(pillars, nullptr);
  ASSERT_GE(pillars->transform().childCount(), 2);
  for (engine::Transform* t : pillars->transform().children()) {
    EXPECT_EQ(t->gameObject()->tag, "SolidObject");
    EXPECT_EQ(engine::Layers::Name(t->gameObject()->layer), "SolidObject");
    game::RoadPath::Sample near = game::TrackBuilder::NearestOnRoad(track->road, t->position());
    // The cosine of 15 degrees is about 0.966, so the road beside a pillar may turn at most 15
    // degrees away from world x. The absolute value accepts both directions, since the loop runs
    // its long sides opposite ways.
    EXPECT_GT(std::fabs(near.tangent.x), std::cos(glm::radians(15.0f)));
    // Half the road's width of 14 m is 7 m, so 8 m from the centre puts a pillar about one metre
    // beyond the edge.
    EXPECT_NEAR(std::hypot(t->position().x - near.position.x, t->position().z - near.position.z), 8.0f, 0.5f);
    EXPECT_FALSE(t->gameObject()->GetComponent<engine::BoxCollider>()->isTrigger());
  }
  // Cones beside the grid, on the layer collisions with which are no crash.
  engine::GameObject* cones = world.Find("Cones");
  ASSERT_NE(cones, nullptr);
  EXPECT_EQ(cones->transform().childCount(), 6);
  for (engine::Transform* t : cones->transform().children()) {
    EXPECT_EQ(engine::Layers::Name(t->gameObject()->layer), "IgnoreCollisions");
  }
  // Water without a reset of its own puts the car on the road's centre.
  engine::GameObject* water = world.Find("Volumes/OutOfBoundsReset_000");
  ASSERT_NE(water, nullptr);
  ASSERT_NE(water->GetComponent<game::OutOfBoundsReset>(), nullptr);
  // The reset point is the volume's first child.
  ASSERT_GE(water->transform().childCount(), 1);
  // The point is compared with the road's nearest sample to it. A point on the centre line is its
  // own nearest sample, so the distance, height included, must come out at almost nothing.
  Vec3 point = water->transform().GetChild(0)->position();
  game::RoadPath::Sample near = game::TrackBuilder::NearestOnRoad(track->road, point);
  EXPECT_LT(glm::distance(point, near.position), 1e-3f);
  // A fall ends the run under the road.
  engine::GameObject* fall = world.Find("Volumes/FallOut");
  // The track's text lists only the water, so this volume is one the builder adds of its own
  // accord.
  ASSERT_NE(fall, nullptr);
  EXPECT_NE(fall->GetComponent<game::GameOverOnOutOfBounds>(), nullptr);
  // The road is at height 0 here, so the volume lies more than 20 m beneath it.
  EXPECT_LT(fall->transform().position().y, -20.0f);
}

TEST(TrackAuthoring, AClimbingRoadCarriesItsElementsAndShoulders) {
  TrackError error;
  auto track = Read(R"({"format": 1, "event": "Mountain_Drift_Track_1",
      "road": {"points": [[0, 0, 11, 0], [0, 200, 11, 10], [100, 400, 11, 20], [100, 600, 11, 30]]},
      "elements": [{"type": "Gong", "s": 300, "d": 0}]})",
                    error);
  ASSERT_TRUE(track.has_value()) << error.Text();
  const game::RoadPath& road = track->road;
  EXPECT_NEAR(road.At(0.0f).position.y, 0.0f, 1e-3f);
  // The fourth number of a point is its height. The last point is at 30 and the road's full length
  // is the station where it ends.
  EXPECT_NEAR(road.At(road.length()).position.y, 30.0f, 0.1f);
  engine::World world;
  world.MakeCurrent();
  world.BeginBuild();
  game::TrackBuilder::Build(world, *track, false);
  world.EndBuild();
  engine::GameObject* gong = world.Find("Elements/Gong_000");
  ASSERT_NE(gong, nullptr);
  EXPECT_NEAR(gong->transform().position().y, road.At(300.0f).position.y, 1e-3f);
  // Comparing the gong with the road would also pass if both lay at 0. This bound shows that the
  // road really has climbed by station 300.
  EXPECT_GT(gong->transform().position().y, 5.0f);
  // A climbing road has a separate shoulder on each side as well as the wide ground below, and
  // each of the three needs the ground tag.
  for (const char* name : {"VergeLeft", "VergeRight", "Verge"}) {
    ASSERT_NE(world.Find(name), nullptr) << name;
    EXPECT_EQ(world.Find(name)->tag, "EventGround") << name;
  }
  // The valley floor under the road, and the end-of-run volume above it.
  EXPECT_LT(world.Find("Verge")->transform().position().y, -25.0f);
  // The order of heights matters: a falling car has to meet the volume before it reaches the
  // valley floor.
  EXPECT_GT(world.Find("Volumes/FallOut")->transform().position().y, world.Find("Verge")->transform().position().y);
}

TEST(TrackAuthoring, AnArenaHasBarriersAndTheShippedPiecesLoad) {
  TrackError error;
  // The shipped styles and pieces, from the asset folder.
  auto track = ReadTrackData(R"({"format": 1, "event": "Driftkhana_Track_3", "arena": {"size": [200, 160]},
      "elements": [{"piece": "donut_pad", "position": [40, 0, 30]}, {"piece": "block_wall", "position": [0, 0, 40]},
                   {"piece": "spin_pad", "position": [-50, 0, -20]}, {"piece": "gong_gate", "position": [0, 0, -40]},
                   {"piece": "tyre_hairpin", "position": [70, 0, -50]}]})",
                             "Arena.json", error);
  ASSERT_TRUE(track.has_value()) << error.Text();
  int donuts = 0, blocks = 0;
  for (const game::TrackItem& item : track->elements) {
    if (item.type == "Donut") {
      ++donuts;
      // The radius is doubled to check a diameter of at least 30 m. An item without the key reads
      // as 0 and so fails the check instead of passing unnoticed.
      EXPECT_GE(2.0f * item.Number("radius", 0.0f), 30.0f);
    }
    // The comparison adds 1 when true, so this counts the blocks of the five pieces together.
    blocks += item.type == "BonusBlock";
  }
  EXPECT_EQ(donuts, 1);
  EXPECT_EQ(blocks, 8);
  engine::World world;
  world.MakeCurrent();
  world.BeginBuild();
  game::TrackBuilder::Build(world, *track, false);
  world.EndBuild();
  // An arena has no left or right of a road, so its barriers are four and named by compass side.
  for (const char* name : {"Walls/WallNorth", "Walls/WallSouth", "Walls/WallEast", "Walls/WallWest"}) {
    engine::GameObject* w = world.Find(name);
    ASSERT_NE(w, nullptr) << name;
    EXPECT_EQ(w->tag, "Wall");
    EXPECT_EQ(engine::Layers::Name(w->layer), "Wall");
  }
  EXPECT_NE(world.Find("Pillars"), nullptr);
}

}  // namespace

namespace {

// Each world's track draws its water and solid pieces in materials of its own, in its style's
// colours: recolouring one world's water never reaches another's.
TEST(TrackAuthoring, EachWorldsTrackHasItsOwnLooks) {
  TrackError error;
  // The road is 14 m wide, so the object at d 9 stands 2 m outside its edge.
  const std::string text = Loop(R"(, "style": "dusk",
      "elements": [{"type": "SolidObject", "s": 30, "d": 9}],
      "volumes": [{"type": "OutOfBoundsReset", "position": [100, -1, 60], "size": [20, 2, 20]}])");
  auto track = Read(text, error);
  ASSERT_TRUE(track.has_value()) << error.Text();
  // Holding shared pointers keeps the first world's materials alive, so the second world cannot
  // reuse their addresses and the comparison by pointer means what it says.
  std::shared_ptr<engine::Material> water[2], solid[2];
  // Both worlds live until the end of the test, so the looks are compared while the two tracks
  // exist side by side.
  std::unique_ptr<engine::World> worlds[2];
  for (int k = 0; k < 2; ++k) {
    worlds[k] = std::make_unique<engine::World>();
    worlds[k]->MakeCurrent();
    worlds[k]->BeginBuild();
    game::TrackBuilder::Build(*worlds[k], *track, false);
    worlds[k]->EndBuild();
    // The visible water is a child called "Surface", apart from the volume object itself. The
    // solid object keeps its visible part in a child called "Look" in the same way.
    engine::Transform* surface = worlds[k]->Find("Volumes/OutOfBoundsReset_000")->transform().Find("Surface");
    ASSERT_NE(surface, nullptr);
    water[k] = surface->gameObject()->GetComponent<engine::MeshRenderer>()->sharedMaterial();
    engine::Transform* look = worlds[k]->Find("Elements/SolidObject_000")->transform().Find("Look");
    ASSERT_NE(look, nullptr);
    solid[k] = look->gameObject()->GetComponent<engine::MeshRenderer>()->sharedMaterial();
  }
  ASSERT_NE(water[0], nullptr);
  EXPECT_NE(water[0], water[1]);
  EXPECT_NE(solid[0], solid[1]);
  // The dusk style sets no pillar colour, so the expected value is taken from the look the reader
  // filled in rather than written out here.
  EXPECT_EQ(Vec3(solid[0]->color), track->look.pillar);
}

}  // namespace
