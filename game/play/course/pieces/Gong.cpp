/*
 * Rings a bell and awards points when a car hits hard enough, then ignores further hits until
 * Update has counted out the pause.
 */
#include "game/play/course/pieces/Gong.h"

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/play/course/CourseRun.h"
#include "game/play/hud/BonusDisplay.h"
#include "game/play/scoring/PointsManager.h"

namespace game {

void Gong::Update() {
  if (!justHit) return;
  timeSinceLastHit += engine::Time::deltaTime();
  // The timer returns to 0 here, so the next hit starts a full pause.
  if (timeSinceLastHit > TIME_BETWEEN_HITS) {
    justHit = false;
    timeSinceLastHit = 0.0f;
  }
}

void Gong::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.collider || !collision.collider->CompareTag("Car")) return;
  if (!(glm::length(collision.relativeVelocity) > kHitSpeed) || justHit) return;
  CourseRun::PlayBell(songIndex);
  justHit = true;
  BonusDisplay::AddBonus(POINTS);
  if (PointsManager* points = CourseRun::Points()) {
    // The points go straight into totalPoints instead of through AddPoints, matching the
    // unmultiplied number on the display.
    points->totalPoints += POINTS;
  } else {
    BrimbleDebug::Log("No event runs: the gong pays nothing");
  }
}

}  // namespace game
