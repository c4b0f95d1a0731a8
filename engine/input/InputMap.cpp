/*
 * Stores actions and maps for lookup. An action's id is its index in actions_, and maps are
 * searched in turn by controller type, category and layout, a combination AddMap keeps unique.
 */
#include "engine/input/InputMap.h"

namespace engine {

const InputAction& InputMapLibrary::AddAction(std::string name, ActionType type) {
  if (auto it = actionIds_.find(name); it != actionIds_.end()) {
    // A name added again keeps its id; only its type changes.
    actions_[it->second].type = type;
    return actions_[it->second];
  }
  int id = static_cast<int>(actions_.size());
  // The name is copied here because the next line moves it away.
  actionIds_.emplace(name, id);
  actions_.push_back(InputAction{id, std::move(name), type});
  return actions_.back();
}

const InputAction* InputMapLibrary::FindAction(std::string_view name) const {
  auto it = actionIds_.find(name);
  return it == actionIds_.end() ? nullptr : &actions_[it->second];
}

void InputMapLibrary::AddMap(MapDefinition map) {
  for (MapDefinition& m : maps_) {
    if (m.type == map.type && m.category == map.category && m.layout == map.layout) {
      m = std::move(map);
      return;
    }
  }
  maps_.push_back(std::move(map));
}

const MapDefinition* InputMapLibrary::FindMap(ControllerType type, int category, int layout) const {
  for (const MapDefinition& m : maps_) {
    if (m.type == type && m.category == category && m.layout == layout) return &m;
  }
  return nullptr;
}

}  // namespace engine
