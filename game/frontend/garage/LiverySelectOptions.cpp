/*
 * Offers the chosen car's liveries and keeps the index in the save's SELECTED_LIVERY. A step
 * changes the index, redraws the row and then saves, which also has the "Liveries" object show the
 * result. The names are looked up again at each redraw, because they depend on the saved car.
 */
#include "game/frontend/garage/LiverySelectOptions.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/save/SaveGame.h"
#include "game/frontend/garage/LoadLivery.h"
#include "game/play/car/PlayerManager.h"

namespace game {

// The row is the car and the column the livery number, so column 0 is the plain body for each car.
const std::array<std::array<const char*, 4>, 6> LiverySelectOptions::liveryStrings = {{
    {"txt_blank", "txt_camo", "txt_rising", "txt_carbon"},
    {"txt_blank", "txt_rasta", "txt_rising", "txt_stripes"},
    {"txt_blank", "txt_das", "txt_das1", "txt_das2"},
    {"txt_blank", "txt_bash", "txt_rising", "txt_camo"},
    {"txt_blank", "txt_white", "txt_rising", "txt_camo"},
    {"txt_blank", "txt_polka", "txt_stripes", "txt_surf's"},
}};

void LiverySelectOptions::Start() {
  const int saved = SaveGame::GetInt("SELECTED_LIVERY", 0);
  // A saved 7 becomes 3 and a saved -2 becomes 0; the corrected number is stored below so that
  // other readers of the save agree with this row.
  index = std::clamp(saved, 0, LoadLivery::kLiveries - 1);
  if (index != saved) {
    BrimbleDebug::Log("The saved livery {0} is no livery: livery {1} is stored", saved, index);
    SaveGame::SetInt("SELECTED_LIVERY", index);
  }
  valueList.clear();
  // This is the highest index, not the count: four names give 3, and Next stops there.
  optionListLength = static_cast<int>(liveryStrings[0].size()) - 1;
  StartInit();
}

void LiverySelectOptions::UpdateOptionTextAndArrows() {
  // The saved car names the list; a car outside the table reads car 0's.
  const int car = std::clamp(PlayerManager::GetCarConstant(), 0, PlayerManager::kNumCars - 1);
  const auto& keys = liveryStrings[static_cast<size_t>(car)];
  stringList.assign(keys.begin(), keys.end());
  Option::UpdateOptionTextAndArrows();
}

void LiverySelectOptions::Previous() {
  if (optionListLength > 1 && index > 0) {
    --index;
    UpdateOptionTextAndArrows();
    Save();
  }
  Reselect();
}

void LiverySelectOptions::Next() {
  if (optionListLength > 1 && index < optionListLength) {
    ++index;
    UpdateOptionTextAndArrows();
    Save();
  }
  Reselect();
}

void LiverySelectOptions::Save() {
  // Stored before Load, which reads the livery back from the save.
  SaveGame::SetInt("SELECTED_LIVERY", index);
  if (engine::GameObject* liveries = world().Find("Liveries")) {
    if (auto* livery = liveries->GetComponent<LoadLivery>()) livery->Load();
  }
}

// Save is not called here: the row is redrawn, while storing and showing the livery are left to
// the caller.
void LiverySelectOptions::CarChanged() {
  index = 0;
  UpdateOptionTextAndArrows();
}

}  // namespace game
