#pragma once
// The developer's list of replay files, put on the replay manager's object in debug builds. For
// now it holds the file names; the list with a button per file comes with the replay controls.

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace game {

class ReplayDebugPicker : public engine::Behaviour {
 public:
  std::vector<std::string> replayFilenames;
};

}  // namespace game
