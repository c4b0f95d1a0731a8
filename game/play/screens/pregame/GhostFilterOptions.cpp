#include "game/play/screens/pregame/GhostFilterOptions.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"
#include "game/play/screens/PreGameScreen.h"

namespace game {

void GhostFilterOptions::OnEnable() {
  int saved = SaveGame::GetInt(PlayerPrefsConstants::SELECTED_GHOST_FILTER, 0);
  if (engine::Application::isDebugBuild()) BrimbleDebug::Log("Ghost filter save key: {0}", saved);
  // The row offers two entries; a saved value beyond them (another version, bad bytes) is
  // brought into range and not written back until the player steps.
  index = std::clamp(saved, 0, 1);
  stringList = {"txt_No", "txt_Personal"};
  valueList.clear();
  optionListLength = 1;
  if (!screen.get()) {
    if (engine::GameObject* pregame = world().Find("PreGame")) screen = pregame->GetComponent<PreGameScreen>();
  }
  StartInit();
}

void GhostFilterOptions::Save() {
  SaveGame::SetInt(PlayerPrefsConstants::SELECTED_GHOST_FILTER, index);
  SaveGame::Save();
}

void GhostFilterOptions::Previous() {
  if (index > 0) {
    --index;
    UpdateOptionTextAndArrows();
    if (PreGameScreen* s = screen.get()) s->PrevGhostFilter();
    Save();
  }
  Reselect();
}

void GhostFilterOptions::Next() {
  if (index < 1) {
    ++index;
    UpdateOptionTextAndArrows();
    if (PreGameScreen* s = screen.get()) s->NextGhostFilter();
    Save();
  }
  Reselect();
}

}  // namespace game
