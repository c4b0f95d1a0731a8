#pragma once
// Input maps: which element of which controller drives which named action.
//
// Game code never reads a key or a pad button for driving or menus: it reads named actions of a
// player ("Throttle", "UISubmit"). A map binds the elements of one kind of controller (the
// keyboard, a game pad, the virtual touch controller) to actions, for one map category
// (gameplay, menus, replay viewing) in one layout (the pad layouts the player can choose). A
// player holds one map per controller and category; disabling a category silences every action
// that only its maps drive.
//
// Every action has a value in -1..1. A button element gives 1 (or -1 for a binding on the
// negative side of an axis action); an axis element gives its position, optionally only one half
// of it and optionally inverted. When several enabled bindings drive one action the one with the
// largest size wins. The action counts as a held button while its value is at least 0.5, and as
// its negative button while the value is at most -0.5.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ControllerType { Keyboard, Joystick, Custom };

// Map categories of the game.
namespace InputCategory {
inline constexpr int Default = 0;  // Driving
inline constexpr int UI = 1;       // Menus
inline constexpr int Replay = 2;   // Replay viewing
inline constexpr int Count = 3;
}  // namespace InputCategory

enum class ActionType { Axis, Button };

struct InputAction {
  int id = 0;
  std::string name;
  ActionType type = ActionType::Button;
};

enum class Pole { Positive, Negative };       // Which side of an axis action a button drives
enum class AxisRange { Full, Positive, Negative };  // Which half of an axis element counts

// One binding as written in map data. `element` names the controller's element: a key by its
// scancode name ("Left", "Space", "W"), a pad element by its game-controller name ("a",
// "leftshoulder", "leftx", "righttrigger"), a virtual-controller element by its own name
// ("Stick X").
struct ActionBinding {
  std::string action;
  std::string element;
  Pole pole = Pole::Positive;
  AxisRange range = AxisRange::Full;
  bool invert = false;
};

struct MapDefinition {
  ControllerType type = ControllerType::Keyboard;
  int category = 0;
  int layout = 0;
  std::string name;
  std::vector<ActionBinding> bindings;
};

// The actions and maps a player can load.
class InputMapLibrary {
 public:
  // Actions.
  const InputAction& AddAction(std::string name, ActionType type);
  const InputAction* FindAction(std::string_view name) const;
  const std::vector<InputAction>& actions() const { return actions_; }

  // Maps; a later definition for the same controller type, category and layout replaces one.
  void AddMap(MapDefinition map);
  const MapDefinition* FindMap(ControllerType type, int category, int layout) const;
  const std::vector<MapDefinition>& maps() const { return maps_; }

 private:
  std::vector<InputAction> actions_;
  std::map<std::string, int, std::less<>> actionIds_;
  std::vector<MapDefinition> maps_;
};

// The elements of the virtual touch controller: the on-screen stick and tilt write the axes,
// on-screen buttons the buttons.
namespace TouchElements {
inline const std::vector<std::string>& Axes() {
  static const std::vector<std::string> axes = {"Stick X", "Stick Y"};
  return axes;
}
inline const std::vector<std::string>& Buttons() {
  static const std::vector<std::string> buttons = {"Left",     "Right",   "Throttle",  "Brake",
                                                   "Handbrake", "ShiftUp", "ShiftDown", "Start"};
  return buttons;
}
}  // namespace TouchElements

}  // namespace engine
