/*
 * Holds the shadow at a fixed height along the up vector, so a tilting car does not swing it
 * sideways.
 */
#include "game/vehicle/effects/BlobShadowController.h"

namespace game {

void BlobShadowController::LateUpdate() {
  engine::Transform* parent = mTranform ? mTranform->parent() : nullptr;
  if (!parent) return;
  mTranform->SetPositionAndRotation(parent->position() + engine::Vectors::up * kHeight,
                                    engine::LookRotation(-engine::Vectors::up, parent->forward()));
}

}  // namespace game
