/*
 * Collects the lights of a night event and switches them on request. Start looks up the three
 * pre-game lights by path and takes the headlights from the player car, which it reaches through
 * the level manager, so both must exist by then. The toggles walk the stored references and skip
 * empty ones, so a scene without some of the lights still runs.
 */
#include "game/play/session/TheDarkKnightManager.h"

#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/platform/GameAchievementNames.h"
#include "game/frame/platform/Platform.h"
#include "game/play/car/PlayerManager.h"
#include "game/play/session/GameEntryPoint.h"
#include "game/play/session/LevelManager.h"

namespace game {

namespace {
// Gives null both when the path finds no object and when the object has no light; the one warning
// covers both cases.
engine::Light* LightAt(engine::World& world, const char* path) {
  engine::GameObject* object = world.Find(path);
  engine::Light* light = object ? object->GetComponent<engine::Light>() : nullptr;
  if (!light) BrimbleDebug::LogWarning("No light {0}: skipped", path);
  return light;
}
}  // namespace

void TheDarkKnightManager::Start() {
  engine::World& world = engine::World::Current();
  PreGameDirectionalLight = LightAt(world, "PreGameScreens/DirectionalLightNight");
  PreGameDirectionalLight2 = LightAt(world, "PreGameScreens/Camera/DirectionalLightNight2");
  PreGameSpotLight = LightAt(world, "PreGameScreens/Camera/SpotLightNight");
  // Must follow the three lookups, since it acts on the references they fill.
  ToggleLights(true);
  // Without this a second Start would find two entries already there, stop at the size check below
  // and keep the old car's lights.
  PlayerHeadlights.clear();
  LevelManager* level = GameEntryPoint::levelManager;
  engine::GameObject* car = level && level->playerManager ? level->playerManager->PlayerObject.get() : nullptr;
  if (car) {
    for (engine::Light* light : car->GetComponentsInChildren<engine::Light>(true)) {
      // Only the first two lights found are kept; further lights on the car are left alone.
      if (PlayerHeadlights.size() == 2) break;
      PlayerHeadlights.emplace_back(light);
    }
  } else {
    BrimbleDebug::LogWarning("No player car: no headlights");
  }
  // Granted as soon as the night event starts, with or without a car, and not for finishing it.
  Platform::Get()->UnlockAchievement(GameAchievementNames::MidnightDrifter);
}

void TheDarkKnightManager::ToggleLights(bool on) {
  for (engine::Ref<engine::Light>* light : {&PreGameDirectionalLight, &PreGameDirectionalLight2, &PreGameSpotLight}) {
    if (engine::Light* l = light->get()) l->SetEnabled(on);
  }
}

void TheDarkKnightManager::TogglePlayerHeadlights(bool /*on*/) {
  for (const engine::Ref<engine::Light>& light : PlayerHeadlights) {
    if (engine::Light* l = light.get()) l->SetEnabled(true);
  }
}

}  // namespace game
