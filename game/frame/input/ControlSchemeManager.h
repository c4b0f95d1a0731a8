#pragma once
// Switches the input-map categories of the one local player: driving, menus and replay viewing.
// Screens call it when they open and close.

namespace game {

struct ControlSchemeManager {
  // Driving on, menus and replay viewing off.
  static void EnableDefaultMap();
  // Menus on, driving and replay viewing off.
  static void EnableUIMap();
  // Replay viewing on or off; driving the other way round, menus off.
  static void EnableReplayMap(bool enabled);
};

}  // namespace game
