/*
 * Fills the raw inputs from the mouse, the clutch axis and the shift buttons, leaving smoothing
 * and driver aids to the base class.
 */
#include "game/vehicle/control/MouseCarController.h"

#include "game/vehicle/drivetrain/Drivetrain.h"
#include "game/vehicle/VehicleServices.h"

namespace game {

void MouseCarController::GetInput(float& throttleOut, float& brakeOut, float& steerOut, float& handbrakeOut,
                                  float& clutchOut, int& targetGear) {
  const VehicleServices& services = Services();
  throttleOut = services.MouseButton(0) ? 1.0f : 0.0f;
  brakeOut = services.MouseButton(1) ? 1.0f : 0.0f;
  handbrakeOut = services.MouseButton(2) ? 1.0f : 0.0f;
  // Pointer at the left edge -1, at the right edge 1; no screen (headless) steers straight.
  float width = services.ScreenWidth();
  // On a 1920 wide screen, x = 1440 gives 2 * 480 / 1920 = 0.5.
  steerOut = width > 0.0f ? 2.0f * (services.MouseX() - width / 2.0f) / width : 0.0f;
  clutchOut = services.RawAxis(clutchAxis);
  const Drivetrain* d = drivetrain.get();
  // The request is relative to the current gear, so pressing both shift buttons together cancels
  // out.
  targetGear = d ? d->gear : 0;
  if (services.ActionPressed(shiftUpButton)) targetGear += 1;
  if (services.ActionPressed(shiftDownButton)) targetGear -= 1;
}

}  // namespace game
