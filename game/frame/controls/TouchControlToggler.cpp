/*
 * Stores the scheme in use per world and passes it on to the ControlSchemeSelector. Start applies
 * the stored value as it is; Update looks for input of the other kind and calls Apply only when
 * the scheme has changed.
 */
#include "game/frame/controls/TouchControlToggler.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "game/frame/controls/ControlSchemeSelector.h"

namespace game {

TouchControlToggler::ControlScheme TouchControlToggler::Initial() {
  engine::World* world = engine::World::CurrentOrNull();
  auto* input = world ? world->FindSystem<engine::InputSystem>() : nullptr;
  return input && input->touchDeviceCount() > 0 ? ControlScheme::Touch : ControlScheme::Controller;
}

void TouchControlToggler::Start() { Apply(); }

void TouchControlToggler::Update() {
  auto* input = world().FindSystem<engine::InputSystem>();
  if (!input) return;
  engine::Player& player = input->player(0);
  ControlScheme before = scheme;
  if (before == ControlScheme::Touch) {
    // Only input that can end the current scheme is checked, so a button and a finger in one frame
    // switch it once.
    std::vector<engine::Joystick*> pads = player.joysticks();
    if (!pads.empty() && pads.front()->GetAnyButtonDown()) scheme = ControlScheme::Controller;
  } else if (input->touchCount() > 0) {
    scheme = ControlScheme::Touch;
  }
  if (scheme != before) Apply();
}

void TouchControlToggler::Apply() {
  ControlSchemeSelector* selector = ControlSchemeSelector::i.get();
  if (!selector) return;
  selector->usingController = scheme == ControlScheme::Controller;
  selector->handleControls();
}

}  // namespace game
