/*
 * Rates a car's slide past a marker and pays for the best moment of the pass. OnTriggerStay turns
 * speed and distance into a rating and keeps the highest; OnTriggerExit rounds it, pays through
 * the subclass and starts the cooldown. The marker's child collider reaches up to its parent to
 * clear validBonus, which blocks both rating and payment until the car's exit resets it.
 */
#include "game/play/course/obstacles/ClippingPoint.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Application.h"
#include "engine/physics/Collider.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/play/course/CourseRun.h"
#include "game/play/hud/BonusDisplay.h"
#include "game/play/scoring/PointsManager.h"
#include "game/progression/EventChallengeManager.h"

namespace game {

void ClippingPoint::Start() {
  StartObstacle();
  Reset();
}

void ClippingPoint::Reset() {
  currentBonus = 0;
  bestBonus = 0;
  validBonus = true;
}

int32_t ClippingPoint::Rating(const engine::Vec3& v, float distance) {
  if (!(std::fabs(v.x) > kSidewaysForBonus && std::fabs(v.z) > kForwardForBonus)) return 0;
  // Nearer means a larger factor, with a floor of 2. At 6 m/s sideways, 3 m away gives factor 5
  // and a rating of 300, while 7 m gives factor 2, not 1, and a rating of 120.
  float factor = std::clamp(MAX_DIST - distance, kMinFactor, MAX_DIST);
  return static_cast<int32_t>(std::trunc(std::fabs(v.x) * factor * 10.0f));
}

void ClippingPoint::OnTriggerStay(engine::Collider& other) {
  if (!CourseRun::IsCountedCar(other)) return;
  if (!validBonus || currentState == COOLDOWN) return;
  if (!player) player = CourseRun::PlayerCar();
  engine::GameObject* car = player.get();
  engine::Vec3 v = CourseRun::LocalVelocity();
  // With no player car found, the distance counts as 8 m, which yields the lowest factor.
  float distance = car ? glm::distance(transform().position(), car->transform().position()) : MAX_DIST;
  currentBonus = Rating(v, distance);
  bestBonus = std::max(bestBonus, currentBonus);
}

void ClippingPoint::OnTriggerExit(engine::Collider& other) {
  if (!CourseRun::IsCountedCar(other)) return;
  if (validBonus && currentState != COOLDOWN && bestBonus > 0) {
    if (IsPlayerTravellingInCorrectDirection()) {
      // Integer division drops the tens before the bell is chosen, so 678 becomes 600 and rings
      // the middle bell; the high one needs at least 700.
      bestBonus = bestBonus / 100 * 100;
      if (bestBonus >= 100) {
        OnClippingPointCompleted(bestBonus);
        int bell = bestBonus > 600   ? AudioManagerIndices::AUDIO_SOURCE_BELL_HI
                   : bestBonus > 350 ? AudioManagerIndices::AUDIO_SOURCE_BELL_MED
                                     : AudioManagerIndices::AUDIO_SOURCE_BELL_LOW;
        AudioSingleton::PlaySoundEffect(bell);
        // The award as paid: read after the payment, so a payment that raised the multiplier
        // shows the new one.
        BonusDisplay::AddBonus(std::abs(bestBonus * CourseRun::Multiplier()));
      }
    }
    // A pass in the wrong direction or one rated below 100 also starts the cooldown, but a spoilt
    // pass does not, so the car may try again at once.
    StartRoutine(CooldownWithoutText());
  }
  Reset();
}

void ClippingPoint::InvalidBonus() {
  validBonus = false;
  if (engine::Application::isDebugBuild()) BrimbleDebug::Log("HIT CLIPPING OBJECT!");
}

bool LevelClippingPoint::IsPlayerTravellingInCorrectDirection() { return CourseRun::CorrectDirection(); }

void LevelClippingPoint::OnClippingPointCompleted(int32_t best) {
  PointsManager* points = CourseRun::Points();
  if (!points) {
    BrimbleDebug::Log("No event runs: the clipping point pays nothing");
    return;
  }
  points->AddPoints(best);
  EventChallengeManager::Instance()->NotifyClippingPoint(best * points->GetMultiplier());
}

void ClippingPointCollider::Start() {
  if (engine::Transform* up = transform().parent()) parent = up->gameObject();
}

void ClippingPointCollider::OnTriggerEnter(engine::Collider& other) {
  if (!CourseRun::IsCountedCar(other)) return;
  if (engine::GameObject* p = parent.get()) {
    if (auto* point = p->GetComponent<ClippingPoint>()) point->InvalidBonus();
  }
  AudioSingleton::PlaySoundEffect(AudioManagerIndices::AUDIO_SOURCE_CLIPPINGPOINT);
}

}  // namespace game
