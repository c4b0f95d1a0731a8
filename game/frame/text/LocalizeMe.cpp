#include "game/frame/text/LocalizeMe.h"

#include <optional>

#include "engine/ui/Text.h"
#include "game/frame/text/FontHolder.h"
#include "game/frame/text/Localization.h"

namespace game {

void LocalizeMe::Awake() {
  if (engine::Text* text = GetComponent<engine::Text>()) {
    label = text;
    id = text->text;
  } else if (engine::Component* mesh = FindTextMesh(*gameObject())) {
    textMesh = mesh;
    id = TextMeshText(*mesh);
  }
  UpdateLanguage();
}

void LocalizeMe::UpdateLanguage() {
  if (engine::Text* text = label.get()) {
    // Without a font holder in the scene the label keeps the font it has.
    if (std::optional<std::string> font = FontHolder::getFont()) text->font = *font;
    text->SetText(Localization::getString(id));
  } else if (engine::Component* mesh = textMesh.get()) {
    SetTextMeshText(*mesh, Localization::getString(id));
  }
}

}  // namespace game
