/*
 * Rewards the car for touching two course objects, a bell by collision and a block by trigger
 * entry. Both show the bonus, pay through Pay and finish with a rumble. They differ in how they
 * hold off a repeat: the bell uses justHit and a timer run by Update, the block uses isActive and
 * switches its collider off.
 */
#include "game/play/course/challenges/TouchChallenges.h"

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/input/VibrationSingleton.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/play/course/CourseRun.h"
#include "game/play/course/pieces/BonusBlock.h"
#include "game/play/hud/BonusDisplay.h"
#include "game/play/scoring/PointsManager.h"

namespace game {

namespace {

void Pay(int32_t points, const char* what) {
  // The bonus display is filled by the callers beforehand, so without an event it still appears
  // and only the points are left out.
  if (PointsManager* manager = CourseRun::Points()) {
    manager->AddPoints(points);
  } else {
    BrimbleDebug::Log("No event runs: the {0} pays nothing", what);
  }
}

}  // namespace

void ChallengeRumble(float speed) {
  float seconds = 0.0f, strength = 0.0f;
  BonusBlock::RumbleFor(speed, seconds, strength);
  VibrationSingleton::VibrateRightMotor(seconds, strength);
}

void BellChallenge::Update() {
  if (!justHit) return;
  timeSinceLastHit += engine::Time::deltaTime();
  if (timeSinceLastHit > TIME_BETWEEN_HITS) {
    justHit = false;
    timeSinceLastHit = 0.0f;
  }
}

void BellChallenge::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.collider || !collision.collider->CompareTag("Car")) return;
  // A hit during the wait is ignored and does not restart the timer.
  if (!(glm::length(collision.relativeVelocity) > kHitSpeed) || justHit) return;
  CourseRun::PlayBell(songIndex);
  justHit = true;
  BonusDisplay::AddBonus(POINTS);
  Pay(POINTS, "bell");
  // The rumble follows the car body's own speed, not the relative speed tested above.
  ChallengeRumble(CourseRun::BodySpeed(*collision.collider));
}

void BlockChallenge::OnTriggerEnter(engine::Collider& other) {
  if (!isActive || !CourseRun::IsCarTagged(other)) return;
  BonusDisplay::AddBonus(POINTS);
  Pay(POINTS, "block");
  // The flag alone closes the block, even when it has no collider of its own to switch off.
  isActive = false;
  if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
  AudioSingleton::PlaySoundEffect(AudioManagerIndices::AUDIO_SOURCE_BOOM);
  ChallengeRumble(CourseRun::BodySpeed(other));
}

}  // namespace game
