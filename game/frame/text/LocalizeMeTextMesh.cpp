// The 3D text side of the label components, apart from the UI label side: both label headers
// name their own anchor enumeration.

#include "engine/render/TextMesh.h"
#include "game/frame/text/LocalizeMe.h"

namespace game {

engine::Component* FindTextMesh(engine::GameObject& object) { return object.GetComponent<engine::TextMesh>(); }

std::string TextMeshText(engine::Component& textMesh) { return static_cast<engine::TextMesh&>(textMesh).text; }

void SetTextMeshText(engine::Component& textMesh, std::string text) {
  static_cast<engine::TextMesh&>(textMesh).text = std::move(text);
}

bool TextMeshCentred(engine::Component& textMesh) {
  return static_cast<engine::TextMesh&>(textMesh).alignment == engine::TextAlignment::Center;
}

}  // namespace game
