#include "game/frame/hints/HintManager.h"

#include <cstddef>

namespace game {

namespace {
bool InRange(HintManager::HintSpecialType type) {
  int i = static_cast<int>(type);
  return i >= 0 && i < HintManager::kTypeCount;
}
}  // namespace

void HintManager::ActivateSpecialCircumstance(HintSpecialType type) {
  if (InRange(type)) (*specialCircumstancesActive)[static_cast<std::size_t>(type)] = true;
}

void HintManager::ClearSpecialCircumstances() { specialCircumstancesActive->fill(false); }

bool HintManager::IsActive(HintSpecialType type) {
  return InRange(type) && (*specialCircumstancesActive)[static_cast<std::size_t>(type)];
}

}  // namespace game
