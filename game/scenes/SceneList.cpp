#include "game/scenes/SceneList.h"

#include "engine/core/CommandLine.h"
#include "engine/core/World.h"
#include "game/frame/controls/DefaultControls.h"
#include "game/frame/startup/StartupHooks.h"
#include "game/frontend/devscenes/FrontendTestScenes.h"
#include "game/scenes/dev/CourseTestScene.h"
#include "game/scenes/DriveTestScene.h"
#include "game/scenes/dev/FadeTestScene.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/dev/HintTestScene.h"
#include "game/scenes/dev/LanguageCheckScene.h"
#include "game/scenes/dev/RenderTestScene.h"
#include "game/scenes/dev/TrackRulesTestScene.h"
#include "game/scenes/dev/UiTestScene.h"

namespace game {

void RegisterScenes(engine::SceneTable& table) {
  // The game's own scenes, from the boot scene 0 (the first scene loaded) to the garage.
  RegisterGameScenes(table);

  // A fixed scene for the window smoke test and the render benchmark.
  table.Register(100, "render-test", BuildRenderTestScene);
  // A slow faded change for the window smoke test of the fade.
  table.Register(kFadeTestScene, "fade-test", BuildFadeTestScene);
  table.Register(102, "ui-test", BuildUiTestScene);
  // A faded change to the overworld with the hint objects up, for the loading screen's hint check.
  table.Register(kHintTestScene, "hint-test", BuildHintTestScene);
  // One localized label switched through the languages, for the window smoke test.
  table.Register(103, "language-check", BuildLanguageCheckScene);
  // The placeholder car on a test surface, to drive in the window.
  table.Register(DriveTest::kSceneNumber, DriveTest::kSceneName, DriveTest::Build);
  // A pond and a barrier, for the window checks of the water reset and the sparks.
  table.Register(TrackRulesTest::kSceneNumber, TrackRulesTest::kSceneName, TrackRulesTest::Build);
  // One of each course element in an obstacle-course run, seen from above.
  table.Register(CourseTest::kSceneNumber, CourseTest::kSceneName, CourseTest::Build);
  // The front end's pages and the store service's screens on their own, for the window checks.
  RegisterFrontendTestScenes(table);
}

void Install(engine::World& world, const engine::Options& options) {
  StartupHooks::AtRegistration();
  StartupHooks::ConfigureLocalServices(options);
  InstallControls(world);
  RegisterScenes(world.scenes());
  StartupHooks::BeforeFirstScene(world);
}

void AfterFirstScene(engine::World& world) { StartupHooks::AfterFirstScene(world); }

}  // namespace game
