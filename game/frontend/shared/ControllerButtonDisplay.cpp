/*
 * Shows an action's button as a pad picture or a key name. Awake finds the image and the label;
 * SetupGlpyh then looks up the action's element, hides the part the controller kind does not use
 * and fills the other.
 */
#include "game/frontend/shared/ControllerButtonDisplay.h"

#include <SDL2/SDL_keyboard.h>

#include "engine/input/Player.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/frontend/shared/ControllerGlyphs.h"

namespace game {

namespace {

// Depth first: a child's own label wins, then everything below that child, then the next sibling.
// The starting object itself is not checked.
engine::Text* FirstLabelBelow(engine::Transform& t) {
  for (engine::Transform* child : t.children()) {
    if (auto* label = child->gameObject()->GetComponent<engine::Text>()) return label;
    if (engine::Text* deeper = FirstLabelBelow(*child)) return deeper;
  }
  return nullptr;
}

}  // namespace

void ControllerButtonDisplay::Awake() {
  displayImage = GetComponent<engine::Image>();
  displayText = FirstLabelBelow(transform());
}

void ControllerButtonDisplay::SetupGlpyh(const engine::Player* player, engine::ControllerType controllerType,
                                         int controllerId, std::string_view action) {
  if (!player || action.empty()) return;
  const engine::ControllerMap::Binding* element = player->FirstElementMap(controllerType, controllerId, action);
  if (!element) return;
  // Recorded only once an element is found, so an early return keeps the previous action and kind.
  currentInputAction = std::string(action);
  currentControllerGlyphType = static_cast<int>(controllerType);
  engine::Image* image = displayImage.get();
  engine::Text* label = displayText.get();
  switch (controllerType) {
    case engine::ControllerType::Joystick: {
      if (label) label->SetEnabled(false);
      // Family A stands when none of the player's joysticks has this id.
      engine::PadFamily family = engine::PadFamily::A;
      for (const engine::Joystick* pad : player->joysticks()) {
        if (pad->id() == controllerId) family = pad->family();
      }
      const engine::Sprite* glyph = ControllerGlyphs::GetGlyph(ControllerGlyphs::IdentifierOf(family),
                                                               engine::ElementIdentifierId(*element), element->range);
      if (glyph && image) {
        image->sprite = *glyph;
        image->SetEnabled(true);
      }
      return;
    }
    case engine::ControllerType::Keyboard: {
      if (image) image->SetEnabled(false);
      // Only a key element's index is a scancode; another kind of element leaves the label as it
      // was.
      if (label && element->element == engine::ControllerMap::Element::Key) {
        label->SetText(SDL_GetScancodeName(static_cast<SDL_Scancode>(element->index)));
        label->SetEnabled(true);
      }
      return;
    }
    default:
      return;
  }
}

}  // namespace game
