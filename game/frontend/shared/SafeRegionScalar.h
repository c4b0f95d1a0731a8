#pragma once
// Pulls a screen panel in from the edges, for displays whose corners or borders are hidden: with
// a factor below 1 the rectangle loses (1 - factor) / 2 of its width and height on every side.
// A factor of 1 or more leaves it as it is.

#include "engine/core/Object.h"

namespace game {

class SafeRegionScalar : public engine::Behaviour {
 public:
  float scaleFactor = 1.0f;
  bool testExtremeSafeRegion = false;  // Not read

  void Start() override;
};

}  // namespace game
