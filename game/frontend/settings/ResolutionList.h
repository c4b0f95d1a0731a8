#pragma once
// A fixed table of common display sizes (nothing in the game uses it: the resolution row lists
// the device's own), and the settings page's fullscreen check.

#include <vector>

#include "engine/core/Object.h"
#include "engine/render/RenderSystem.h"

namespace game {

struct ResolutionList {
  // The 19 sizes, from 0 x 0 (auto) to 2560 x 1440; made on first use.
  static const std::vector<engine::DisplayMode>& GetList();
  // The size at `index`; 0 x 0 outside the table.
  static engine::DisplayMode GetResolution(int index);
};

// At creation asks the settings store to apply the fullscreen setting (which leaves the display
// as it is).
class CheckIfFullScreen : public engine::Behaviour {
 public:
  void Awake() override;
};

}  // namespace game
