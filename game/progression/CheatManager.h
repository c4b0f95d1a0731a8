#pragma once
// The developers' unlock-all input on the main menu's top page. Shipped builds carry no access
// sequence: the menu's hooks reset and read nothing beyond the progress counter.

#include <cstdint>

#include "game/GameServices.h"

namespace game {

class CheatManager {
 public:
  // The main menu starts: no part of a sequence is matched.
  static void ResetMainMenuCheats();
  // Every frame on the main menu's top page.
  static void UpdateMainMenuCheats();

  static inline const WorldLocal<int32_t> currentUnlockAllSequenceProgress;
};

}  // namespace game
