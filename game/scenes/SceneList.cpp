#include "game/scenes/SceneList.h"

#include "engine/core/CommandLine.h"
#include "engine/core/World.h"
#include "game/frame/StartupHooks.h"
#include "game/scenes/RenderTestScene.h"

namespace game {

void RegisterScenes(engine::SceneTable& table) {
  // The boot scene: the first scene loaded.
  table.Register(0, "Boot", BuildBootScene);
  table.Register(1, "Entry", BuildEntryScene);
  table.Register(40, "Menu", BuildMenuPlaceholderScene);
  // A fixed scene for the window smoke test and the render benchmark.
  table.Register(100, "render-test", BuildRenderTestScene);
}

void Install(engine::World& world, const engine::Options& options) {
  StartupHooks::AtRegistration();
  StartupHooks::ConfigureLocalServices(options);
  RegisterScenes(world.scenes());
  StartupHooks::BeforeFirstScene(world);
}

void AfterFirstScene(engine::World& world) { StartupHooks::AfterFirstScene(world); }

}  // namespace game
