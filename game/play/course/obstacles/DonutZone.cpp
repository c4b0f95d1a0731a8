/*
 * Supplies the donut's own rules to the shared spinning logic: when a step counts, what breaks the
 * circle and what a full one pays.
 */
#include "game/play/course/obstacles/DonutZone.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/physics/Physics.h"
#include "engine/render/TextMesh.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/platform/GameStatNames.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/play/course/CourseRun.h"
#include "game/play/scoring/PointsManager.h"
#include "game/progression/EventChallengeManager.h"

namespace game {

bool Donut::Qualifies() {
  engine::Vec3 v = CourseRun::LocalVelocity();
  // The two speeds are summed, not combined as a vector length, so 7 m/s sideways and 6 m/s
  // forward make 13 and pass the 12 m/s limit.
  return std::fabs(v.x) + std::fabs(v.z) > kSpeedForProgress && AnyWheelSlipsAbove(kSlipForProgress);
}

void Donut::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.gameObject || !collision.gameObject->CompareTag("Car")) return;
  if (!(glm::length(collision.relativeVelocity) > kHardHit)) return;
  // Reset clears the angle but leaves currentState alone, so a car still circling goes on from
  // zero without having to enter again.
  Reset();
  AudioSingleton::PlaySoundEffect(AudioManagerIndices::AUDIO_SOURCE_CLIPPINGPOINT);
}

void LevelDonut::OnDonutCompleted() {
  PointsManager* points = CourseRun::Points();
  if (!points) {
    BrimbleDebug::Log("No event runs: the donut pays nothing");
    return;
  }
  points->AddPoints(POINTS);
  // The multiplier is read after AddPoints, so the text uses whatever value holds once the payment
  // is made.
  if (engine::TextMesh* text = scoreDisplay.get()) text->text = std::to_string(POINTS * points->GetMultiplier());
  if (CourseRun::IncrementStat(GameStatNames::DonutCount)) BrimbleDebug::Log("Increment Donut Stat");
  EventChallengeManager::Instance()->NotifyDonut();
}

}  // namespace game
