#pragma once
// The loading-screen hint picker's gameplay half: play arms a circumstance (too many spin-outs,
// crashes, a difficulty too low for the score, no drifting) and it stays armed until the next
// hint is picked. Picking the hint itself comes with the loading screen's hints.

#include <array>

#include "game/GameServices.h"

namespace game {

class HintManager {
 public:
  enum class HintSpecialType { Undefined = 0, Spinnouts = 1, Crashes = 2, DifficultyTooLow = 3, NoDrifting = 4 };
  static constexpr int kTypeCount = 5;

  // Arms one circumstance; a value outside the enumeration is ignored.
  static void ActivateSpecialCircumstance(HintSpecialType type);
  static void ClearSpecialCircumstances();
  static bool IsActive(HintSpecialType type);

  // One flag per type, all false after each pick; each world keeps its own.
  static inline const WorldLocal<std::array<bool, kTypeCount>> specialCircumstancesActive;
};

}  // namespace game
