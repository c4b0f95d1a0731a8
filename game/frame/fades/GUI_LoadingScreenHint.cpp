#include "game/frame/fades/GUI_LoadingScreenHint.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/hints/HintManager.h"
#include "game/frame/text/Localization.h"

namespace game {

void GUI_LoadingScreenHint::OnEnable() {
  engine::GameObject* label = hintText.get();
  if (!label) return;
  if (!showHintOnLoad) {
    label->SetActive(false);
    return;
  }
  std::string text;
  if (HintManager* manager = HintManager::instance()) {
    text = Localization::getString(manager->GetNextHint());
  } else {
    // The first scene carries the manager; without it the load goes on with an empty label.
    BrimbleDebug::LogError("No hint manager in the loaded scenes; the loading screen shows no hint");
  }
  label->SetActive(true);
  if (auto* shown = label->GetComponent<engine::Text>()) shown->SetText(std::move(text));
}

}  // namespace game
