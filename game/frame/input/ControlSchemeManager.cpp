/*
 * Switches the input maps of player 0 on and off by category and remembers for each category
 * whether it is on. The three named wrappers go through Enable, which runs Init before anything
 * else. Init registers a connect handler that calls Enable again for the categories whose flags
 * are set, so a pad plugged in later gets its maps. LoadNewLayout reloads maps for a given layout
 * without reading or changing those flags.
 */
#include "game/frame/input/ControlSchemeManager.h"

#include <string>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"

namespace game {

namespace {

using engine::ControllerType;

// A category other than UI or replay shares the default map's flag.
const WorldLocal<bool>& FlagOf(int category) {
  switch (category) {
    case InputMapCategoryName::UIName: return ControlSchemeManager::bUIMapEnabled;
    case InputMapCategoryName::ReplayName: return ControlSchemeManager::bReplayMapEnabled;
    default: return ControlSchemeManager::bDefaultMapEnabled;
  }
}

}  // namespace

int ControlSchemeManager::SavedLayoutId() {
  // The index may come from the cloud copy: one outside the list is the first layout.
  int index = SaveGame::GetInt(PlayerPrefsConstants::GAME_SETTINGS_CONTROLLER_LAYOUT, 0);
  // The test runs on the signed value, so -1 becomes 0 before the cast to size_t could turn it
  // into a huge index.
  if (index < 0 || index >= static_cast<int>(LayoutIDList.size())) index = 0;
  return LayoutIDList[static_cast<size_t>(index)];
}

void ControlSchemeManager::Init() {
  if (initialized) return;
  engine::World* world = engine::World::CurrentOrNull();
  // Leaving before the flag is set lets a later call try again once a world exists.
  if (!world) return;
  initialized = true;
  engine::InputSystem& input = world->GetOrCreateSystem<engine::InputSystem>();
  std::vector<engine::Joystick*> pads = input.joysticks();
  BrimbleDebug::Log("Joysticks attached: {0}", pads.size());
  for (size_t i = 0; i < pads.size(); ++i) {
    const engine::Joystick& j = *pads[i];
    BrimbleDebug::Log(std::string("[") + std::to_string(i) + "] Joystick: " + j.name() +
                      "\nHardware Name: " + j.hardwareName() +
                      "\nIs Recognized: " + (j.hardwareTypeGuid().empty() ? "No" : "Yes") +
                      "\nIs Assigned: " + (j.isAssigned() ? "Yes" : "No"));
  }
  // A pad connected later gets the categories that are on, in the saved layout.
  input.AddControllerConnectedHandler([](const engine::ControllerStatusChanged&) {
    // Enable calls Init again from here, which returns at once because initialized is already
    // true.
    if (bDefaultMapEnabled) Enable(InputMapCategoryName::DefaultName, true);
    if (bUIMapEnabled) Enable(InputMapCategoryName::UIName, true);
    if (bReplayMapEnabled) Enable(InputMapCategoryName::ReplayName, true);
  });
  // A pad that goes away changes nothing here.
  input.AddControllerDisconnectedHandler([](const engine::ControllerStatusChanged&) {});
}

void ControlSchemeManager::Enable(int category, bool enabled) {
  Init();
  FlagOf(category) = enabled;
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return;
  engine::Player& player = world->GetOrCreateSystem<engine::InputSystem>().player(0);
  // Switching off needs only this step. Switching on continues and loads the category's maps
  // afresh.
  player.SetMapsEnabled(false, category);
  if (!enabled) return;
  player.LoadMap(ControllerType::Keyboard, 0, category, 0, true);
  // The saved layout is read again for each pad, so a changed setting takes effect at the next
  // Enable. The keyboard and custom controllers use layout 0.
  for (engine::Joystick* j : player.joysticks()) player.LoadMap(ControllerType::Joystick, j->id(), category, SavedLayoutId(), true);
  if (category == InputMapCategoryName::DefaultName) {
    for (engine::CustomController* c : player.customControllers()) {
      player.LoadMap(ControllerType::Custom, c->id(), category, 0, true);
    }
  }
}

void ControlSchemeManager::EnableDefaultMap(bool enabled) { Enable(InputMapCategoryName::DefaultName, enabled); }
void ControlSchemeManager::EnableUIMap(bool enabled) { Enable(InputMapCategoryName::UIName, enabled); }
void ControlSchemeManager::EnableReplayMap(bool enabled) { Enable(InputMapCategoryName::ReplayName, enabled); }

// The id goes to the joysticks as given: it is a layout id, not an index into LayoutIDList like
// the saved setting. Nothing is saved here.
void ControlSchemeManager::LoadNewLayout(int layoutId) {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return;
  engine::Player& player = world->GetOrCreateSystem<engine::InputSystem>().player(0);
  player.SetAllMapsEnabled(false);
  constexpr int categories[] = {InputMapCategoryName::DefaultName, InputMapCategoryName::UIName,
                                InputMapCategoryName::ReplayName};
  for (engine::Joystick* j : player.joysticks()) {
    for (int c : categories) player.LoadMap(ControllerType::Joystick, j->id(), c, layoutId, true);
  }
  for (int c : categories) player.LoadMap(ControllerType::Keyboard, 0, c, 0, true);
  // Custom controllers get a map for the default category only, as in Enable.
  for (engine::CustomController* c : player.customControllers()) {
    player.LoadMap(ControllerType::Custom, c->id(), InputMapCategoryName::DefaultName, 0, true);
  }
}

}  // namespace game
