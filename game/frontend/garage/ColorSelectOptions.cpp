/*
 * Keeps the row's index and the save's SELECTED_COLOR in step: the start step reads the one into
 * the other, and Save writes it back and has the body under "Mesh" painted.
 */
#include "game/frontend/garage/ColorSelectOptions.h"

#include "engine/core/World.h"
#include "game/frame/save/SaveGame.h"
#include "game/frontend/garage/CarColorStrings.h"
#include "game/frontend/garage/LoadCarColor.h"

namespace game {

void ColorSelectOptions::Start() {
  index = SaveGame::GetInt("SELECTED_COLOR", 0);
  // Made afresh, so a second start step never lists a colour twice.
  stringList.assign(CarColorStrings::carColorStrings.begin(), CarColorStrings::carColorStrings.end());
  valueList.clear();
  optionListLength = CarColorStrings::GetNumColors();
  StartInit();
}

void ColorSelectOptions::Save() {
  // Written first, because Load takes the colour from the save and not from this row.
  SaveGame::SetInt("SELECTED_COLOR", index);
  if (engine::GameObject* mesh = world().Find("Mesh")) {
    if (auto* color = mesh->GetComponentInChildren<LoadCarColor>(true)) color->Load();
  }
}

}  // namespace game
