#include "game/scenes/dev/CourseTestScene.h"

#include <filesystem>
#include <optional>

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/platform/Leaderboard.h"
#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"
#include "game/play/session/LevelInitializer.h"
#include "game/play/track/TrackBuilder.h"
#include "game/play/track/TrackData.h"
#include "game/scenes/EventScene.h"
#include "game/play/camera/CameraFollowIsometric.h"

namespace game {

namespace {

// Names the test course's run: obstacle-course mode on a board of no event.
class CourseTestInitializer final : public LevelInitializer {
 public:
  void Initialize() override {
    SaveGame::SetInt(PlayerPrefsConstants::PLAYER_PREFS_CURRENT_LEADERBOARD_ENUM, CourseTest::kBoard);
    LevelInitializers::WriteGameMode(CourseTest::kGameMode);
  }
};

}  // namespace

void CourseTest::Build(engine::World& world) {
  std::filesystem::path file = engine::Resources::AssetRoot() / "tracks" / "course-test.json";
  TrackError error;
  std::optional<TrackData> track = LoadTrackFile(file, error);
  if (!track) {
    BrimbleDebug::LogError("Track data refused: {0}", error.Text());
    return;
  }
  TrackBuilder::Build(world, *track, true);
  world.CreateObject("CourseTestInitializer")->AddComponent<CourseTestInitializer>();
  EventScene::BuildFrame(world, static_cast<Leaderboard>(kBoard), &*track, true);
  // The whole course from straight above its elements' middle, top of the picture towards +z.
  engine::Vec3 lo(0.0f), hi(0.0f);
  for (const TrackItem& item : track->elements) {
    lo = glm::min(lo, item.position);
    hi = glm::max(hi, item.position);
  }
  engine::Vec3 middle((lo.x + hi.x) * 0.5f, 0.0f, (lo.z + hi.z) * 0.5f);
  if (engine::GameObject* camera = world.Find("Main Camera")) {
    if (auto* follow = camera->GetComponent<CameraFollowIsometric>()) follow->SetEnabled(false);
    // A fixed overhead view, not the player's follow-camera setting: from its height, 50 degrees
    // frame the whole course.
    if (auto* view = camera->GetComponent<engine::Camera>()) view->fieldOfView = 50.0f;
    camera->transform().SetPosition(middle + engine::Vec3(0.0f, track->cameraHeight, 0.0f));
    camera->transform().LookAt(middle, {0.0f, 0.0f, 1.0f});
  }
}

}  // namespace game
