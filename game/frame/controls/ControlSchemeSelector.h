#pragma once
// Shows the touch controls the player chose (GAME_SETTINGS_CONTROL_SCHEME: 0 left/right
// buttons, 1 on-screen stick, 2 tilt, 3 the other tilt set; any other value the buttons), scales
// the on-screen buttons by the screen's physical size, and hides every set while a pad is in use
// (the toggler decides) or while a cutscene hides them.
//
// Screen size: the diagonal in inches from the screen's pixels and the display's dpi; above
// 12 in the buttons move up 40 units and shrink to 0.6, above 9 in to 0.8, under 5 in they grow
// to 1.5. A display whose dpi is unknown leaves them as they are.

#include <vector>

#include "engine/core/Object.h"
#include "game/GameServices.h"

namespace game {

class ControlSchemeSelector : public engine::Behaviour {
 public:
  using Objects = std::vector<engine::Ref<engine::GameObject>>;

  // The last selector made.
  static inline const WorldLocal<engine::Ref<ControlSchemeSelector>> i;

  Objects joystick;        // The on-screen stick set (scheme 1)
  Objects accelerometer;   // The tilt set of scheme 3
  Objects accelerometer2;  // The tilt set of scheme 2
  Objects buttons;         // The left/right buttons set (scheme 0 and any other value)
  Objects controlButtons;  // The on-screen buttons resized by screen size
  Objects startButtons;    // Not used
  bool hidden = false;
  bool usingController = false;  // Recorded only

  // Hide the touch controls (cutscenes) and show them again; nothing without a selector.
  static void hide();
  static void show();
  void setTouchControls();
  void setJoystickControls();

  // The screen's diagonal in inches; 0 when the display's dpi is unknown.
  static float DeviceDiagonalSizeInInches();

  // The chosen set on (the stick axes zeroed first); the other sets are left as they are.
  void selectControls();
  // The chosen set when touch is in use and nothing hides it; otherwise every set off.
  void handleControls();

  void Awake() override;
  void Start() override;

 private:
  void ScaleForScreen();
};

}  // namespace game
