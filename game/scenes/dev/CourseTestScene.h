#pragma once
// The course-test scene: an obstacle-course run (the event frame in obstacle-course mode) on the
// arena of "assets/tracks/course-test.json", holding one of each course element, seen by a fixed
// camera from straight above. It scores on a board that names no event, so the run keeps no
// personal best and writes no replay file.

namespace engine {
class World;
}

namespace game {

namespace CourseTest {
inline constexpr int kSceneNumber = 104;
inline constexpr const char* kSceneName = "course-test";
inline constexpr int kBoard = 99;   // Outside the 33 events
inline constexpr int kGameMode = 1; // "Gymkhana"
void Build(engine::World& world);
}  // namespace CourseTest

}  // namespace game
