#pragma once
// Shows which button does an action: the glyph of the pad element the action is mapped to on a
// pad, or the key's name on the keyboard, in the display's own image and its first child label.

#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/input/InputMap.h"

namespace engine {
class Image;
class Player;
class Text;
}  // namespace engine

namespace game {

class ControllerButtonDisplay : public engine::Behaviour {
 public:
  std::string inputActionName;                 // Scene value: the action shown
  engine::Ref<engine::Image> displayImage;     // Its own image
  engine::Ref<engine::Text> displayText;       // The first label among its children
  int currentControllerGlyphType = 0;          // The controller kind last shown (ControllerType)
  std::string currentInputAction;

  // Shows the first element the action is mapped to on the controller (enabled maps only).
  // Nothing changes when the player or the action is missing, or the action has no element there.
  void SetupGlpyh(const engine::Player* player, engine::ControllerType controllerType, int controllerId,
                  std::string_view action);
  void UpdateGlyph() {}

  void Awake() override;
};

}  // namespace game
