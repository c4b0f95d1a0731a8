/*
 * Handles a one-time smash: the counted car's first touch shows the bonus, pays it, switches the
 * block off, records the hit and rumbles the controller.
 */
#include "game/play/course/pieces/BonusBlock.h"

#include "engine/physics/Collider.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/input/VibrationSingleton.h"
#include "game/frame/platform/GameStatNames.h"
#include "game/play/course/CourseRun.h"
#include "game/play/hud/BonusDisplay.h"
#include "game/play/scoring/PointsManager.h"
#include "game/progression/EventChallengeManager.h"

namespace game {

void BonusBlock::RumbleFor(float speed, float& seconds, float& strength) {
  // A speed of exactly 15 m/s counts as fast and gets the longer, weaker pulse.
  if (speed < kFastCar) {
    seconds = 0.3f;
    strength = 0.5f;
  } else {
    seconds = 0.6f;
    strength = 0.2f;
  }
}

void BonusBlock::OnTriggerEnter(engine::Collider& other) {
  if (!isActive || !CourseRun::IsCountedCar(other)) return;
  // The display comes before AddPoints on purpose of order: a payment that changes the multiplier
  // does not affect the number shown.
  BonusDisplay::AddBonus(CourseRun::Multiplier() * POINTS);
  if (PointsManager* points = CourseRun::Points()) {
    points->AddPoints(POINTS);
  } else {
    BrimbleDebug::Log("No event runs: the bonus block pays nothing");
  }
  isActive = false;
  if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
  // The stat, the challenge and the rumble follow even when no event runs; only the payment
  // depends on the points manager.
  CourseRun::IncrementStat(GameStatNames::BlocksSmashedCount);
  EventChallengeManager::Instance()->NotifyBonusBlock();
  float seconds = 0.0f, strength = 0.0f;
  RumbleFor(CourseRun::BodySpeed(other), seconds, strength);
  VibrationSingleton::VibrateRightMotor(seconds, strength);
}

}  // namespace game
