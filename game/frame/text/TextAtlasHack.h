#pragma once
// Every 2 s of game time, while the pre-game or game-over screen shows, pads the label's text with
// a space for one frame (on both sides when the label is centred), which makes the text renderer
// rebuild the label's glyphs. The text comes back at the end of that frame, unless other code has
// set a new text in the meantime: that one stays.

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

namespace game {

class TextAtlasHack : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> label;         // The UI label found on the object, if any
  engine::Ref<engine::Component> textMesh;  // Else the 3D text found on the object, if any

  void Awake() override;

 private:
  engine::Routine Refresh();
  std::string Read() const;
  void Write(std::string text);
  bool Centred() const;
};

}  // namespace game
