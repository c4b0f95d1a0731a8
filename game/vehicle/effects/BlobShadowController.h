#pragma once
// The car's blob shadow: a holder kept above its parent, looking straight down, with the parent's
// forward as its up. Its child, a dark soft quad, lies on the ground below the car.

#include "engine/core/Object.h"

namespace game {

class BlobShadowController : public engine::Behaviour {
 public:
  static constexpr float kHeight = 8.246965f;  // m above the parent

  engine::Transform* mTranform = nullptr;  // Own transform

  void Awake() override { mTranform = &transform(); }
  void LateUpdate() override;
};

}  // namespace game
