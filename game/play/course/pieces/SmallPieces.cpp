/*
 * Trigger handlers for two course volumes: one puts fallen tagged bodies to sleep, the other rings
 * its bell for whatever enters.
 */
#include "game/play/course/pieces/SmallPieces.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/play/course/CourseRun.h"

namespace game {

void DestroyBlocksBelow::OnTriggerEnter(engine::Collider& other) {
  // Only these two tags are handled; anything else entering is ignored.
  if (!other.CompareTag("BonusBlock") && !other.CompareTag("TracksideTire")) return;
  if (engine::Rigidbody* body = other.attachedRigidbody()) {
    body->Sleep();
  } else {
    BrimbleDebug::LogWarning("{0} has no body to put to sleep", other.gameObject()->name);
  }
}

void BoxLanding::OnTriggerEnter(engine::Collider& /*other*/) { CourseRun::PlayBell(soundIndex); }

}  // namespace game
