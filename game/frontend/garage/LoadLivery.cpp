/*
 * Turns a livery number from the save or the running replay into visible children of this object.
 * Load chooses the number, SetLivery switches the children.
 */
#include "game/frontend/garage/LoadLivery.h"

#include <string>

#include "engine/core/Time.h"
#include "game/frame/save/SaveGame.h"
#include "game/play/ReplayManager.h"

namespace game {

void LoadLivery::Load() {
  if (isGhost) return;
  int livery = SaveGame::GetInt("SELECTED_LIVERY", 0);
  if (const ReplayManager::ReplayData* replay = ReplayManager::Instance().PlaybackData()) livery = replay->carLivery;
  SetLivery(livery);
}

void LoadLivery::SetLivery(int index) {
  // With index 2, this pass turns on liveries 1 to 3 and the next turns off 1 and 3. With index 0
  // the next pass turns off all three.
  for (int n = 1; n < kLiveries; ++n) {
    if (engine::Transform* child = transform().Find("Livery" + std::to_string(n))) child->gameObject()->SetActive(true);
  }
  for (int n = 1; n < kLiveries; ++n) {
    if (n == index) continue;
    if (engine::Transform* child = transform().Find("Livery" + std::to_string(n))) child->gameObject()->SetActive(false);
  }
}

void LoadLivery::LoadAndSaveRandomLivery() {
  int saved = SaveGame::GetInt("SELECTED_LIVERY", 0);
  int livery = saved;
  while (livery == saved) livery = engine::Random::Range(0, kLiveries);
  SaveGame::SetInt("SELECTED_LIVERY", livery);
  SaveGame::Save();
  Load();
}

}  // namespace game
