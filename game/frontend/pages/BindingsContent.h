#pragma once
// A controls page's contents: every binding of the game's input maps for one device, read from
// the maps themselves, in three columns (driving, menus, replays). Each row names the action and
// shows its keys (the keyboard) or the glyphs of its pad elements (the pads, in the layout the
// player chose).

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputMap.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace game {

enum class BindingsDevice { Keyboard, PadA, PadB };

// One row: an action of a map category and the elements bound to it, in map order.
struct BindingsRow {
  int category = 0;
  std::string action;
  std::vector<engine::ActionBinding> bindings;
};

// The rows of a device, by category then by the action's first binding.
std::vector<BindingsRow> BindingsRows(const engine::InputMapLibrary& library, BindingsDevice device, int padLayout);
// The text key of an action's name ("Next Song" gives "txt_action_next_song").
std::string ActionTextKey(std::string_view action);
// The text key of a map category's heading.
std::string_view CategoryTextKey(int category);
// The keys of a keyboard row as shown: a pair of opposite keys as "Left / Right", others by name.
std::string KeysText(const BindingsRow& row);

// Builds "Bindings/<category>/<n>" rows under `content`, each with "Action" (its name) and
// "Keys" (the keyboard's keys) or "Glyph<k>" images (a pad's elements). Nothing on it is
// selectable: answers nullptr.
engine::GameObject* BuildBindingsContent(engine::World& world, engine::Transform* content, BindingsDevice device);

}  // namespace game
