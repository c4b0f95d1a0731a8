#pragma once
// An input player: the one local player of the game reads its named actions here.
//
// The player owns the maps loaded for its controllers (the keyboard, every connected pad and the
// virtual touch controller), at most one per controller and category. Every frame, before any
// game code runs, the input system evaluates each action from the enabled maps (see InputMap.h)
// and remembers the previous frame's buttons for the went-down and went-up queries.
//
// The processed value (GetAxis) eases keys and buttons in and out like an analog stick: it moves
// towards the pressed value at `digitalSensitivity` per second and back to 0 at
// `digitalGravity`, snapping through 0 when the direction flips. Analog sources pass unchanged.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputMap.h"

namespace engine {

class InputSystem;
class Joystick;
class CustomController;

// A loaded map: its bindings resolved to elements of one controller.
struct ControllerMap {
  enum class Element { Key, PadButton, PadAxis, CustomButton, CustomAxis };
  struct Binding {
    int action = 0;
    Element element = Element::Key;
    int index = 0;
    Pole pole = Pole::Positive;
    AxisRange range = AxisRange::Full;
    bool invert = false;
  };
  ControllerType type = ControllerType::Keyboard;
  int controllerId = 0;
  int category = 0;
  int layout = 0;
  bool enabled = true;
  std::string name;
  std::vector<Binding> bindings;
};

// An element's number on its controller, as glyph tables name it: a key's scancode, a pad
// button's SDL game-controller button, a pad axis's SDL game-controller axis plus
// kPadAxisElementBase, a virtual-controller element its index.
inline constexpr int kPadAxisElementBase = 100;
int ElementIdentifierId(const ControllerMap::Binding& binding);
// The number of a pad element by its game-controller name ("a", "leftx"); -1 for none.
int PadElementIdentifierId(const std::string& element);

class Player {
 public:
  Player(InputSystem& system, int id);

  int id() const { return id_; }
  const std::string& name() const { return name_; }                   // "Player0"
  const std::string& descriptiveName() const { return descriptiveName_; }  // "Player 0"

  // Actions; an unknown name reads 0 and false (and is logged once).
  float GetAxis(std::string_view action) const;       // Processed value
  float GetAxisRaw(std::string_view action) const;    // Value of this frame, -1..1
  bool GetButton(std::string_view action) const;
  bool GetButtonDown(std::string_view action) const;  // Went down this frame
  bool GetButtonUp(std::string_view action) const;    // Went up this frame
  bool GetNegativeButton(std::string_view action) const;
  bool GetNegativeButtonDown(std::string_view action) const;
  bool GetNegativeButtonUp(std::string_view action) const;
  bool GetAnyButton() const;
  bool GetAnyButtonDown() const;   // Any action, either direction, went down this frame

  // Controllers: every connected pad is the player's.
  std::vector<Joystick*> joysticks() const;
  int joystickCount() const;
  std::vector<CustomController*> customControllers() const;

  // Maps.
  void SetMapsEnabled(bool enabled, int category);
  void SetAllMapsEnabled(bool enabled);
  // Loads (or replaces) the controller's map of this category from the library; false when the
  // library has no such map or the controller does not exist.
  bool LoadMap(ControllerType type, int controllerId, int category, int layout, bool enabled);
  void ClearMaps(ControllerType type, int controllerId);
  // Loads every controller's maps again from the system's library (after it was replaced): each
  // keeps the layout and state it had per category; one with no map yet gets layout 0 in the
  // category's last state. Action states start again from rest.
  void ReloadMaps();
  const std::vector<ControllerMap>& maps() const { return maps_; }
  const ControllerMap* FindMap(ControllerType type, int controllerId, int category) const;
  // The first binding of an action among the enabled maps of one controller, in map order (the
  // element a button glyph shows); nullptr when there is none.
  const ControllerMap::Binding* FirstElementMap(ControllerType type, int controllerId, std::string_view action) const;
  // The state a category was last switched to; pads that connect later load it.
  bool IsCategoryEnabled(int category) const;

  // Scripted action values (the --input timeline). A scripted value counts, like a device, only
  // while an enabled map of the player holds the action.
  bool SetScriptedValue(std::string_view action, float value);

  float digitalSensitivity = 3.0f;  // 1/s, how fast a key eases the processed value in
  float digitalGravity = 3.0f;      // 1/s, how fast it eases back to 0

 private:
  friend class InputSystem;
  struct ActionState {
    float raw = 0.0f, processed = 0.0f, scripted = 0.0f;
    bool held = false, wasHeld = false, negative = false, wasNegative = false;
  };
  void ResizeActions();
  void Evaluate(float dt);
  const ActionState* State(std::string_view action) const;
  float ElementValue(const ControllerMap& map, const ControllerMap::Binding& b, bool& digital) const;
  void OnJoystickConnected(int joystickId);

  InputSystem& system_;
  int id_;
  std::string name_, descriptiveName_;
  std::vector<ControllerMap> maps_;
  std::vector<ActionState> actions_;
  bool categoryEnabled_[InputCategory::Count] = {true, true, false};
  mutable std::set<std::string, std::less<>> unknownLogged_;
};

}  // namespace engine
