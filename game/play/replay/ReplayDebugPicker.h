#pragma once
// The developer's list of replay files (debug builds only), put on the replay manager's object:
// one button per file in the debug GUI; a button loads and starts that replay, and once it
// starts the list goes. Escape closes the list at once.

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace game {

class ReplayDebugPicker : public engine::Behaviour {
 public:
  std::vector<std::string> replayFilenames;  // Names in the replay folder

  void Update() override;
  // Loads the file at `index` of the list; true when its replay started (the list then goes).
  bool Pick(size_t index);
};

}  // namespace game
