#include "game/frame/input/ControlSchemeManager.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace game {

namespace {
void Set(bool driving, bool menus, bool replay) {
  if (!engine::World::CurrentOrNull()) return;
  engine::Player& player = engine::Input::player();
  player.SetMapsEnabled(driving, engine::InputCategory::Default);
  player.SetMapsEnabled(menus, engine::InputCategory::UI);
  player.SetMapsEnabled(replay, engine::InputCategory::Replay);
}
}  // namespace

void ControlSchemeManager::EnableDefaultMap() { Set(true, false, false); }
void ControlSchemeManager::EnableUIMap() { Set(false, true, false); }
void ControlSchemeManager::EnableReplayMap(bool enabled) { Set(!enabled, false, enabled); }

}  // namespace game
