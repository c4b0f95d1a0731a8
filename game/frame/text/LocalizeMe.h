#pragma once
// Puts a label's text (and its language's font) in the current language. The label is authored
// with a text key; the key is kept in `id`, and the text is swapped in when the label is created
// and again whenever the language changes. The first label kind on the object wins: a UI label
// (text and font), else a 3D text mesh (text only).

#include <string>

#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace game {

class LocalizeMe : public engine::Behaviour {
 public:
  std::string id;                       // The label's text key, taken from its authored text
  engine::Ref<engine::Text> label;      // The UI label found on the object, if any
  engine::Ref<engine::Component> textMesh;  // Else the 3D text found on the object, if any

  // Re-applies text and font in the current language.
  void UpdateLanguage();

  void Awake() override;
};

// The 3D-text side of the label components (kept in its own file).
engine::Component* FindTextMesh(engine::GameObject& object);
std::string TextMeshText(engine::Component& textMesh);
void SetTextMeshText(engine::Component& textMesh, std::string text);
bool TextMeshCentred(engine::Component& textMesh);

}  // namespace game
