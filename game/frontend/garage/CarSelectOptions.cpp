/*
 * Fills the garage's car row from the save's unlock flags, shows the chosen car's model and stores
 * each change. The row index counts offered cars only; CarIndexList and carModels, filled together
 * in Start, map it to the car number and the model. A step that moves the index goes through
 * Stepped, which saves the car before it tells the livery row.
 */
#include "game/frontend/garage/CarSelectOptions.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"
#include "game/frontend/garage/LiverySelectOptions.h"
#include "game/frontend/garage/LoadCarColor.h"
#include "game/frontend/garage/LoadLivery.h"
#include "game/play/car/PlayerManager.h"

namespace game {

namespace {

bool IsSet(std::string_view key) { return SaveGame::GetInt(key, 0) == 1; }

bool Completed() { return IsSet(PlayerPrefsConstants::HAS_COMPLETED_GAME); }

// World n (2..5) is open.
bool WorldOpen(int n) {
  static constexpr std::array<std::string_view, 4> keys = {
      PlayerPrefsConstants::WORLD_2_IS_UNLOCKED, PlayerPrefsConstants::WORLD_3_IS_UNLOCKED,
      PlayerPrefsConstants::WORLD_4_IS_UNLOCKED, PlayerPrefsConstants::WORLD_5_IS_UNLOCKED};
  // World 2 reads entry 0. `n` isn't checked, so it must be 2 to 5.
  return Completed() || IsSet(keys[static_cast<size_t>(n - 2)]);
}

}  // namespace

int CarSelectOptions::HighestAllowedCar() {
  if (Completed()) return PlayerManager::kNumCars - 1;
  // Searches from the top, so the highest open world decides even when one below it is closed:
  // world 5 gives car 4.
  for (int n = 5; n >= 2; --n) {
    if (WorldOpen(n)) return n - 1;
  }
  return 0;
}

bool CarSelectOptions::IsCarOffered(int car) {
  if (car == 0) return true;
  // Tested before the world rule below, because the last car depends on completion alone. Under
  // that rule car 1 needs world 2, car 2 needs world 3.
  if (car == PlayerManager::kNumCars - 1) return Completed();
  return car > 0 && car < PlayerManager::kNumCars && WorldOpen(car + 1);
}

void CarSelectOptions::Start() {
  const int saved = SaveGame::GetInt("SELECTED_CAR", 0);
  engine::World& w = world();
  for (size_t car = 0; car < kModelNames.size(); ++car) allModels_[car] = w.Find(kModelNames[car]);
  CarIndexList.clear();
  carModels.clear();
  stringList.clear();
  valueList.clear();
  for (int car = 0; car < PlayerManager::kNumCars; ++car) {
    if (!IsCarOffered(car)) continue;
    CarIndexList.push_back(car);
    carModels.push_back(allModels_[static_cast<size_t>(car)]);
    stringList.push_back(PlayerManager::GetCurrentCarString(car));
  }
  // The saved car, else the best offered car below it (car 0 at least).
  const int wanted = std::clamp(saved, 0, HighestAllowedCar());
  index = 0;
  // The list ascends, so the last match is the nearest offered car. With 0, 1 and 3 listed and 2
  // wanted, the index ends at 1, which is car 1.
  for (size_t i = 0; i < CarIndexList.size(); ++i) {
    if (CarIndexList[i] <= wanted) index = static_cast<int>(i);
  }
  // Covers the cars not offered too; later updates switch only the models in carModels.
  for (const auto& model : allModels_) {
    if (engine::GameObject* m = model.get()) m->SetActive(false);
  }
  optionListLength = static_cast<int>(CarIndexList.size()) - 1;
  StartInit();
  // Car 0 is always offered, so the list has an entry to read. A corrected car is written back,
  // and the livery row is told only if its list is already filled.
  if (CarIndexList[static_cast<size_t>(index)] != saved) {
    BrimbleDebug::Log("FIXING EXPLOIT: player has a car they shouldn't have yet");
    SaveCar();
    if (LiverySelectOptions* livery = liveryOptions.get(); livery && !livery->stringList.empty()) livery->CarChanged();
  }
}

void CarSelectOptions::UpdateOptionTextAndArrows() {
  for (size_t i = 0; i < carModels.size(); ++i) {
    if (engine::GameObject* m = carModels[i].get()) m->SetActive(static_cast<int>(i) == index);
  }
  Option::UpdateOptionTextAndArrows();
}

void CarSelectOptions::Previous() {
  // The base class decides whether the step happens; comparing the index before and after tells
  // Stepped.
  const int before = index;
  Option::Previous();
  Stepped(before);
}

void CarSelectOptions::Next() {
  const int before = index;
  Option::Next();
  Stepped(before);
}

void CarSelectOptions::Stepped(int before) {
  // Pressing on at either end changes no car, so the chosen livery stays.
  if (index == before) return;
  SaveCar();
  if (LiverySelectOptions* livery = liveryOptions.get()) livery->CarChanged();
}

// The livery is reset before the model's colour and livery load, and the new car is selected last.
// A car whose model wasn't found is still selected.
void CarSelectOptions::SaveCar() {
  if (index < 0 || index >= static_cast<int>(CarIndexList.size())) return;
  PlayerManager::ResetLivery();
  if (engine::GameObject* model = carModels[static_cast<size_t>(index)].get()) {
    if (auto* color = model->GetComponentInChildren<LoadCarColor>(true)) color->Load();
    if (auto* livery = model->GetComponentInChildren<LoadLivery>(true)) livery->Load();
  }
  PlayerManager::SetSelectedCar(CarIndexList[static_cast<size_t>(index)]);
}

}  // namespace game
