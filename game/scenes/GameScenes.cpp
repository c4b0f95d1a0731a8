/*
 * Pairs each entry of the scene name list with a builder and registers both in the table. Fixed
 * scenes are matched by number, event numbers get a builder that remembers its leaderboard, and
 * any other number gets one that does nothing. Registering builds no scene.
 */
#include "game/scenes/GameScenes.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/frame/fades/LoadingScreen.h"
#include "game/frame/startup/StartupHooks.h"
#include "game/frontend/menu/MainMenuScene.h"
#include "game/frontend/splash/SplashScene.h"
#include "game/scenes/EventScene.h"
#include "game/frontend/garage/GarageScene.h"
#include "game/scenes/SceneNames.h"

namespace game {

namespace {

engine::SceneBuilder BuilderOf(int number) {
  switch (number) {
    case SceneNames::kBoot: return BuildBootScene;
    case SceneNames::kEntry: return BuildEntryScene;
    case SceneNames::kSplash: return BuildSplashScene;
    case SceneNames::kLoading: return BuildLoadingScene;
    case SceneNames::kMainMenu: return BuildMainMenuScene;
    case SceneNames::kGarage: return BuildGarageScene;
    default: break;
  }
  // The event scenes build from their track data, when they have any.
  if (number >= SceneNames::kFirstEvent && number < SceneNames::kFirstEvent + SceneNames::kEventCount) {
    // The offset from the first event is the Leaderboard value, so kFirstEvent + 2 gives value 2;
    // scene numbers and enum must keep the same order.
    auto board = static_cast<Leaderboard>(number - SceneNames::kFirstEvent);
    return [board](engine::World& world) { EventScene::Build(world, board); };
  }
  return [](engine::World&) {};  // An empty stage until the scene's content exists
}

}  // namespace

void RegisterGameScenes(engine::SceneTable& table) {
  for (const SceneNames::Entry& e : SceneNames::All()) table.Register(e.number, std::string(e.name), BuilderOf(e.number));
}

}  // namespace game
