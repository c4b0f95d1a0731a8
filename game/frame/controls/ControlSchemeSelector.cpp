/*
 * Switches groups of touch-control objects on and off, and resizes the on-screen buttons once at
 * start. Waking turns on the saved scheme's set; after that hide, show and the two set methods go
 * through handleControls, which either selects that set again or turns all four off.
 */
#include "game/frame/controls/ControlSchemeSelector.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/controls/TouchControlToggler.h"
#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"

namespace game {

namespace {

void Activate(const ControlSchemeSelector::Objects& objects, bool active) {
  for (const auto& o : objects) {
    // Entries whose object no longer resolves are skipped, so a set may have gaps.
    if (engine::GameObject* object = o.get()) object->SetActive(active);
  }
}

}  // namespace

void ControlSchemeSelector::hide() {
  if (ControlSchemeSelector* s = i.get()) {
    s->hidden = true;
    s->handleControls();
  }
}

void ControlSchemeSelector::show() {
  if (ControlSchemeSelector* s = i.get()) {
    s->hidden = false;
    s->handleControls();
  }
}

void ControlSchemeSelector::setTouchControls() {
  // The flag does not affect the outcome here: handleControls goes by the toggler's scheme and the
  // hidden flag.
  usingController = false;
  handleControls();
}

void ControlSchemeSelector::setJoystickControls() {
  usingController = true;
  handleControls();
}

void ControlSchemeSelector::selectControls() {
  // A stick hidden while deflected would otherwise leave its last value on the axes and keep
  // steering under the new scheme.
  if (auto* input = world().FindSystem<engine::InputSystem>()) {
    input->touchController().SetAxisValue("Stick X", 0.0f);
    input->touchController().SetAxisValue("Stick Y", 0.0f);
  }
  // The tilt sets are crossed: scheme 2 uses accelerometer2 and scheme 3 uses accelerometer. With
  // nothing saved the value is 0, which lands on the buttons.
  switch (SaveGame::GetInt(PlayerPrefsConstants::GAME_SETTINGS_CONTROL_SCHEME, 0)) {
    case 1: Activate(joystick, true); break;
    case 2: Activate(accelerometer2, true); break;
    case 3: Activate(accelerometer, true); break;
    default: Activate(buttons, true); break;
  }
}

void ControlSchemeSelector::handleControls() {
  if (TouchControlToggler::scheme == TouchControlToggler::ControlScheme::Touch && !hidden) {
    selectControls();
    return;
  }
  Activate(accelerometer, false);
  Activate(accelerometer2, false);
  Activate(buttons, false);
  Activate(joystick, false);
}

float ControlSchemeSelector::DeviceDiagonalSizeInInches() {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return 0.0f;
  const engine::RenderSystem& screen = world->GetOrCreateSystem<engine::RenderSystem>();
  float dpi = screen.screenDpi();
  // Written as a negation so that a NaN dpi is rejected along with zero and negative ones. For a
  // real dpi, 1920 x 1080 at 160 gives 12 by 6.75 inches, a diagonal of about 13.8.
  if (!(dpi > 0.0f)) return 0.0f;
  float w = static_cast<float>(screen.screenWidth()) / dpi;
  float h = static_cast<float>(screen.screenHeight()) / dpi;
  return std::sqrt(w * w + h * h);
}

void ControlSchemeSelector::Awake() {
  i = this;
  selectControls();
}

void ControlSchemeSelector::Start() { ScaleForScreen(); }

void ControlSchemeSelector::ScaleForScreen() {
  float d = DeviceDiagonalSizeInInches();
  // Unknown size: the layout stays as made.
  if (d <= 0.0f) return;
  float scale = 1.0f;
  bool raise = false;
  // The limits are exclusive at the top: exactly 12 inches takes the 0.8 branch, while exactly 9
  // and exactly 5 leave the layout alone.
  if (d > 12.0f) {
    scale = 0.6f;
    raise = true;
  } else if (d > 9.0f) {
    scale = 0.8f;
    raise = true;
  } else if (d >= 5.0f) {
    return;
  } else {
    scale = 1.5f;
  }
  for (const auto& o : controlButtons) {
    engine::GameObject* object = o.get();
    if (!object) continue;
    if (raise) {
      if (auto* rect = object->GetComponent<engine::RectTransform>()) {
        // The offset is added to the current position, whereas the scale below is set outright, so
        // a second run would raise the buttons another 40 units without shrinking them further.
        rect->SetAnchoredPosition(rect->anchoredPosition() + engine::Vec2(0.0f, 40.0f));
      } else {
        engine::Vec3 p = object->transform().localPosition();
        object->transform().SetLocalPosition(p + engine::Vec3(0.0f, 40.0f, 0.0f));
      }
    }
    object->transform().SetLocalScale(engine::Vec3(scale));
  }
}

}  // namespace game
