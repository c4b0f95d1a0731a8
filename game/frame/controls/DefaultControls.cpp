/*
 * Builds the table that ties named actions to keys, pad elements and touch elements, and hands it
 * to a world's input system. Small helpers make single bindings, one function per device and use
 * makes a map, and DefaultControls first declares the actions, then adds 16 maps: three for the
 * keyboard, three for each of four pad layouts and one for touch. Bindings refer to actions by
 * name, so a name must be spelled the same in both places.
 */
#include "game/frame/controls/DefaultControls.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace game {

namespace {

using engine::AxisRange;
using engine::ControllerType;
using engine::MapDefinition;
using engine::Pole;
using B = engine::ActionBinding;
namespace Category = engine::InputCategory;

// Leaves pole, range and inversion at the binding's own defaults.
B Button(std::string action, std::string element) { return B{std::move(action), std::move(element)}; }
// For a key or button that pushes an axis towards its negative end: "Left" bound this way opposes
// "Right" on the same action.
B Negative(std::string action, std::string element) {
  return B{std::move(action), std::move(element), Pole::Negative};
}
// By default the element's full travel is used; a half range lets two actions share one stick
// axis, as the pedals of pad layout 7 do.
B Axis(std::string action, std::string element, AxisRange range = AxisRange::Full, bool invert = false) {
  return B{std::move(action), std::move(element), Pole::Positive, range, invert};
}

// Adds after the bindings already present, so a map can be built up in several steps.
void Append(std::vector<B>& to, std::initializer_list<B> more) { to.insert(to.end(), more); }

// Arrows and WASD as a pair of axes.
void KeyAxes(std::vector<B>& to, const char* horizontal, const char* vertical) {
  // Each direction gets two keys, so one call adds eight bindings: four for the horizontal action
  // and four for the vertical.
  Append(to, {Negative(horizontal, "Left"), Button(horizontal, "Right"), Negative(horizontal, "A"),
              Button(horizontal, "D"), Button(vertical, "Up"), Negative(vertical, "Down"),
              Button(vertical, "W"), Negative(vertical, "S")});
}

MapDefinition KeyboardGameplay() {
  MapDefinition m{ControllerType::Keyboard, Category::Default, 0, "Keyboard gameplay", {}};
  Append(m.bindings, {Button("Throttle", "Up"), Button("Throttle", "W"), Button("Brake", "Down"),
                      Button("Brake", "S"), Button("Handbrake", "Space"), Button("Clutch", "C"),
                      Button("ShiftUp", "E"), Button("ShiftDown", "Q"), Button("Start", "P"),
                      Button("Restart", "R"), Button("Next Song", "N")});
  // The same keys now serve twice: Up and W give Throttle and positive Vertical, Down and S give
  // Brake and negative Vertical.
  KeyAxes(m.bindings, "Horizontal", "Vertical");
  return m;
}

// Filed under the UI category, which lets Space submit here while it is the handbrake in the
// driving map.
MapDefinition KeyboardMenus() {
  MapDefinition m{ControllerType::Keyboard, Category::UI, 0, "Keyboard menus", {}};
  KeyAxes(m.bindings, "UIHorizontal", "UIVertical");
  // Menus read by either pair of names respond alike, because the same eight keys drive both
  // pairs.
  KeyAxes(m.bindings, "Horizontal", "Vertical");
  Append(m.bindings, {Button("UISubmit", "Return"), Button("UISubmit", "Keypad Enter"), Button("UISubmit", "Space"),
                      Button("UICancel", "Escape"), Button("UICancel", "Backspace"), Button("Start", "P"),
                      Button("Next Song", "N")});
  return m;
}

// Left and Right wind the replay here, so KeyAxes is not used: it would also bind those arrows to
// "Horizontal". The letters are bound by hand instead.
MapDefinition KeyboardReplay() {
  MapDefinition m{ControllerType::Keyboard, Category::Replay, 0, "Keyboard replay", {}};
  Append(m.bindings, {Button("PlayPause", "Space"), Button("Rewind", "Left"), Button("FastForward", "Right"),
                      Button("ToggleHud", "H"), Button("Exit", "Backspace"), Button("SwitchCamera", "C"),
                      Button("Zoom", "Z"), Button("FreeMoveUp", "PageUp"), Button("FreeMoveDown", "PageDown"),
                      Button("Next Song", "N")});
  Append(m.bindings, {Negative("Horizontal", "A"), Button("Horizontal", "D"), Button("Vertical", "W"),
                      Negative("Vertical", "S")});
  // The free replay camera: flown with W A S D, turned with I J K L.
  Append(m.bindings, {Negative("FreeMoveHorizontal", "A"), Button("FreeMoveHorizontal", "D"),
                      Button("FreeMoveVertical", "W"), Negative("FreeMoveVertical", "S"),
                      Negative("FreeLookHorizontal", "J"), Button("FreeLookHorizontal", "L"),
                      Button("FreeLookVertical", "I"), Negative("FreeLookVertical", "K")});
  return m;
}

// Pad layouts: 0 triggers, 6 face buttons, 7 right stick, 8 shoulder buttons for the pedals.
MapDefinition PadGameplay(int layout) {
  MapDefinition m{ControllerType::Joystick, Category::Default, layout, "Pad gameplay", {}};
  // These five bindings are common to all layouts; the switch below adds the pedals, handbrake,
  // clutch and gears. A layout must therefore avoid start, back and y for its own actions.
  Append(m.bindings, {Axis("Horizontal", "leftx"), Axis("Vertical", "lefty"), Button("Start", "start"),
                      Button("Restart", "back"), Button("Next Song", "y")});
  switch (layout) {
    case 6:
      // With a, x and b taken by the pedals and handbrake, the clutch moves to the left trigger
      // and becomes analogue.
      Append(m.bindings, {Button("Throttle", "a"), Button("Brake", "x"), Button("Handbrake", "b"),
                          Axis("Clutch", "lefttrigger"), Button("ShiftUp", "rightshoulder"),
                          Button("ShiftDown", "leftshoulder")});
      break;
    case 7:
      // Both pedals share the right stick's vertical axis, Throttle on the positive half and Brake
      // on the negative half with inversion set, so the stick alone cannot press both at once.
      Append(m.bindings, {Axis("Throttle", "righty", AxisRange::Positive),
                          Axis("Brake", "righty", AxisRange::Negative, true), Button("Handbrake", "a"),
                          Button("Clutch", "x"), Button("ShiftUp", "rightshoulder"),
                          Button("ShiftDown", "leftshoulder")});
      break;
    case 8:
      // The shoulder buttons are the pedals here, so gear changes move to b and x, and the
      // handbrake and clutch go to the triggers.
      Append(m.bindings, {Button("Throttle", "rightshoulder"), Button("Brake", "leftshoulder"),
                          Axis("Handbrake", "righttrigger"), Axis("Clutch", "lefttrigger"), Button("ShiftUp", "b"),
                          Button("ShiftDown", "x")});
      break;
    // Layout 0 arrives here, and so would an unlisted number, whose map would still carry that
    // number.
    default:
      Append(m.bindings, {Axis("Throttle", "righttrigger"), Axis("Brake", "lefttrigger"), Button("Handbrake", "a"),
                          Button("Clutch", "x"), Button("ShiftUp", "rightshoulder"),
                          Button("ShiftDown", "leftshoulder")});
      break;
  }
  return m;
}

// The bindings are the same for all layouts and only the stored number differs, so menus work
// alike whichever pedal layout is chosen. The direction pad doubles the left stick on the UI axes
// only, not on "Horizontal" and "Vertical".
MapDefinition PadMenus(int layout) {
  return {ControllerType::Joystick, Category::UI, layout, "Pad menus",
          {Axis("UIHorizontal", "leftx"), Negative("UIHorizontal", "dpleft"), Button("UIHorizontal", "dpright"),
           Axis("UIVertical", "lefty"), Button("UIVertical", "dpup"), Negative("UIVertical", "dpdown"),
           Axis("Horizontal", "leftx"), Axis("Vertical", "lefty"), Button("UISubmit", "a"),
           Button("UICancel", "b"), Button("Start", "start"), Button("Next Song", "y")}};
}

// Also independent of the layout. Some elements feed several actions: the left stick drives the
// plain and the free-move axes, and the right stick's vertical axis drives "FreeLookVertical" over
// its full range and "Zoom" over its positive half.
MapDefinition PadReplay(int layout) {
  return {ControllerType::Joystick, Category::Replay, layout, "Pad replay",
          {Button("PlayPause", "a"), Axis("Rewind", "lefttrigger"), Axis("FastForward", "righttrigger"),
           Button("ToggleHud", "y"), Button("Exit", "b"), Button("SwitchCamera", "x"),
           Axis("Zoom", "righty", AxisRange::Positive), Button("FreeMoveUp", "rightshoulder"),
           Button("FreeMoveDown", "leftshoulder"), Axis("Horizontal", "leftx"), Axis("Vertical", "lefty"),
           Axis("FreeMoveHorizontal", "leftx"), Axis("FreeMoveVertical", "lefty"),
           Axis("FreeLookHorizontal", "rightx"), Axis("FreeLookVertical", "righty")}};
}

// The stick and the Left and Right buttons both feed "Horizontal", so one map serves either set of
// controls. "Stick X" and "Stick Y" must match the names that ControlSchemeSelector zeroes on the
// touch controller.
MapDefinition TouchGameplay() {
  return {ControllerType::Custom, Category::Default, 0, "Touch gameplay",
          {Axis("Horizontal", "Stick X"), Axis("Vertical", "Stick Y"), Negative("Horizontal", "Left"),
           Button("Horizontal", "Right"), Button("Throttle", "Throttle"), Button("Brake", "Brake"),
           Button("Handbrake", "Handbrake"), Button("ShiftUp", "ShiftUp"), Button("ShiftDown", "ShiftDown"),
           Button("Start", "Start")}};
}

}  // namespace

engine::InputMapLibrary DefaultControls() {
  using engine::ActionType;
  engine::InputMapLibrary lib;
  // The pedals, handbrake and clutch are axes although keys can drive them, because in some pad
  // layouts a trigger or stick supplies a partial value.
  for (const char* axis : {"Throttle", "Brake", "Horizontal", "Vertical", "Handbrake", "Clutch", "UIHorizontal",
                           "UIVertical", "Rewind", "FastForward", "Zoom", "FreeMoveHorizontal", "FreeMoveVertical",
                           "FreeLookHorizontal", "FreeLookVertical"}) {
    lib.AddAction(axis, ActionType::Axis);
  }
  for (const char* button : {"ShiftUp", "ShiftDown", "Start", "Restart", "Next Song", "UISubmit", "UICancel",
                             "PlayPause", "ToggleHud", "Exit", "SwitchCamera", "FreeMoveUp", "FreeMoveDown"}) {
    lib.AddAction(button, ActionType::Button);
  }
  lib.AddMap(KeyboardGameplay());
  lib.AddMap(KeyboardMenus());
  lib.AddMap(KeyboardReplay());
  // A new pad layout needs its number here as well as a case in PadGameplay; without the entry
  // here its maps are not added.
  for (int layout : {0, 6, 7, 8}) {
    lib.AddMap(PadGameplay(layout));
    lib.AddMap(PadMenus(layout));
    lib.AddMap(PadReplay(layout));
  }
  lib.AddMap(TouchGameplay());
  return lib;
}

// The input system is created if the world has none yet, so no earlier set-up of it is needed.
void InstallControls(engine::World& world) {
  world.GetOrCreateSystem<engine::InputSystem>().UseLibrary(DefaultControls());
}

}  // namespace game
