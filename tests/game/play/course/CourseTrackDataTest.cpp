// Course elements in track data: each type's own fields and their ranges, a debug scene's track
// that names no event, and the test course, which holds one of each element.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/play/course/challenges/RingChallenges.h"
#include "game/play/course/challenges/TouchChallenges.h"
#include "game/play/course/lines/DriftLine.h"
#include "game/play/course/obstacles/ClippingPoint.h"
#include "game/play/course/pieces/Gong.h"
#include "game/play/track/TrackBuilder.h"
#include "game/play/track/TrackData.h"
#include "game/play/track/TrackTypes.h"

namespace {

using game::ReadTrackData;
using game::TrackError;

// Checks track data from both sides: small JSON texts that the reader must refuse, and the test
// course file, which must load and build into a world. Arena wraps the elements under test in an
// otherwise complete track, so a refusal can be traced to the one field a row spoils. Both
// arguments are pasted in as raw JSON: `elements` is a comma-separated list that may be empty, and
// `event` is a run of fields without a comma at either end. Replacing `event` lets a row drop or
// change the kind.
std::string Arena(const std::string& elements, const std::string& event = R"("event": "none", "kind": "obstacle_course")") {
  return R"({"format": 1, )" + event + R"(, "arena": {"size": [100, 100]},
             "surfaces": {"road": "Asphalt", "verge": "Grass"}, "elements": [)" + elements + "]}";
}

TEST(CourseTrackData, ElementFieldsOutsideTheirRangesAreRefused) {
  struct Row {
    const char* what;
    std::string text;
    const char* path;
  };
  // The expected path leads to the exact value at fault, with list positions counted from 0:
  // "/elements/0/end/0" is the x of the first element's end, and "/elements/0/size/1" is the
  // height of its box. A missing kind and an unknown one are both reported at "/kind".
  const Row rows[] = {
      {"a clipping trigger past 8 m", Arena(R"({"type": "ClippingPoint", "position": [0, 0, 0], "reach": 8.5})"),
       "/elements/0/reach"},
      {"a donut of 1 m", Arena(R"({"type": "Donut", "position": [0, 0, 0], "radius": 1})"), "/elements/0/radius"},
      {"a spin zone of 41 m", Arena(R"({"type": "SpinZone", "position": [0, 0, 0], "radius": 41})"), "/elements/0/radius"},
      {"autoReset 2", Arena(R"({"type": "DriftLine", "position": [0, 0, 0], "autoReset": 2})"), "/elements/0/autoReset"},
      {"a curve 300 m long", Arena(R"({"type": "DriftLine", "position": [0, 0, 0], "end": [300, 0, 0]})"),
       "/elements/0/end/0"},
      {"song -1", Arena(R"({"type": "Gong", "position": [0, 0, 0], "song": -1})"), "/elements/0/song"},
      {"a flat speed trap", Arena(R"({"type": "SpeedTrap", "position": [0, 0, 0], "size": [1, 0, 12]})"),
       "/elements/0/size/1"},
      {"no event without a kind", Arena("", R"("event": "none")"), "/kind"},
      {"no event of an unknown kind", Arena("", R"("event": "none", "kind": "rally")"), "/kind"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A fresh error for each row keeps a path left by the row before from passing for this one's.
    TrackError error;
    EXPECT_FALSE(ReadTrackData(row.text, "Test.json", error).has_value());
    EXPECT_EQ(error.path, row.path) << error.Text();
  }
}

TEST(CourseTrackData, TheTestCourseHoldsOneOfEachElement) {
  TrackError error;
  auto track = game::LoadTrackFile(engine::Resources::AssetRoot() / "tracks" / "course-test.json", error);
  // The track is dereferenced from here on, so a failed load has to end the test, with the
  // reader's message.
  ASSERT_TRUE(track.has_value()) << error.Text();
  EXPECT_TRUE(track->noEvent);
  EXPECT_EQ(track->kind, game::EventKind::ObstacleCourse);
  // Elements and volumes are kept in separate lists, and a type may stand in either, so both go
  // into one set. Repeats collapse, which means the check asks for at least one of each type, not
  // exactly one.
  std::set<std::string> types;
  for (const game::TrackItem& item : track->elements) types.insert(item.type);
  for (const game::TrackItem& item : track->volumes) types.insert(item.type);
  for (const char* type : {"ClippingPoint", "DriftLine", "Donut", "SpinZone", "BonusBlock", "SpeedTrap", "Gong",
                           "BoxLanding", "DestroyBlocksBelow", "BellChallenge", "BlockChallenge", "DonutChallenge",
                           "SpinChallenge"}) {
    EXPECT_TRUE(types.count(type)) << type;
  }

  engine::World world;
  world.MakeCurrent();
  world.BeginBuild();
  game::TrackBuilder::Build(world, *track, false);
  world.EndBuild();
  EXPECT_NE(world.FindObjectOfType<game::LevelClippingPoint>(), nullptr);
  EXPECT_NE(world.FindObjectOfType<game::Gong>(), nullptr);
  EXPECT_NE(world.FindObjectOfType<game::BellChallenge>(), nullptr);
  EXPECT_NE(world.FindObjectOfType<game::SpinChallenge>(), nullptr);
  auto* line = world.FindObjectOfType<game::DriftLine>();
  // The child count below goes through this pointer, so a missing line must stop the test here.
  ASSERT_NE(line, nullptr);
  EXPECT_GE(line->gameObject()->transform().childCount(), 3);
  // Every clipping trigger reaches at most 8 m.
  for (auto* point : world.FindObjectsOfType<game::LevelClippingPoint>()) {
    // This looks at the built collider and not at the data, so a builder that enlarged the trigger
    // would be caught even though the reader already refuses a reach of 8.5.
    EXPECT_LE(point->GetComponent<engine::SphereCollider>()->radius(), 8.0f);
  }
}

}  // namespace
