/*
 * Looks up the running event for the course elements, starting from GameEntryPoint::levelManager
 * on every lookup, so no pointer is kept here from one event to the next. The lookups build on one
 * another: the level leads to the points manager and the player car, the car to its body, and the
 * body to the velocities. A missing link ends as nullptr, a zero vector or a multiplier of 1.
 */
#include "game/play/course/CourseRun.h"

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/platform/Platform.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/play/ReplayManager.h"
#include "game/play/car/PlayerManager.h"
#include "game/play/scoring/PointsManager.h"
#include "game/play/session/GameEntryPoint.h"
#include "game/play/session/LevelManager.h"
#include "game/play/track/DirectionChecker.h"

namespace game {

LevelManager* CourseRun::Level() { return GameEntryPoint::levelManager; }

PointsManager* CourseRun::Points() {
  LevelManager* level = Level();
  return level ? level->pointsManager.get() : nullptr;
}

engine::GameObject* CourseRun::PlayerCar() {
  LevelManager* level = Level();
  return level && level->playerManager ? level->playerManager->PlayerObject.get() : nullptr;
}

engine::Vec3 CourseRun::WorldVelocity() {
  engine::GameObject* car = PlayerCar();
  engine::Rigidbody* body = car ? car->GetComponent<engine::Rigidbody>() : nullptr;
  return body ? body->velocity() : engine::Vec3(0.0f);
}

engine::Vec3 CourseRun::LocalVelocity() {
  engine::GameObject* car = PlayerCar();
  if (!car) return engine::Vec3(0.0f);
  // Turns the world velocity into the car's axes: a car facing world x and moving along it at 20
  // m/s gives z = 20 and x = 0. A car without a body gives zero, since WorldVelocity already does.
  return car->transform().InverseTransformDirection(WorldVelocity());
}

int32_t CourseRun::Multiplier() {
  PointsManager* points = Points();
  return points ? points->GetMultiplier() : 1;
}

bool CourseRun::IsCarTagged(const engine::Collider& other) { return other.CompareTag("Car"); }

bool CourseRun::IsCountedCar(const engine::Collider& other) {
  // The wall collider carries the "Car" tag too, so only its name tells it apart.
  return IsCarTagged(other) && other.gameObject()->name != "ColliderWall";
}

float CourseRun::BodySpeed(const engine::Collider& other) {
  engine::Rigidbody* body = other.attachedRigidbody();
  if (!body) {
    BrimbleDebug::LogWarning("{0} has no body: its speed counts as 0", other.gameObject()->name);
    return 0.0f;
  }
  return glm::length(body->velocity());
}

bool CourseRun::Playback() { return ReplayManager::Instance().CurrentState() == ReplayManager::ReplayState::Playback; }

bool CourseRun::IncrementStat(const char* stat) {
  // Checked first, so that playing a run back does not count its events a second time.
  if (Playback()) return false;
  IPlatform* platform = Platform::Get();
  if (!platform) return false;
  platform->IncrementStat(stat, 1);
  return true;
}

int CourseRun::BellSound(int32_t index) {
  switch (index) {
    case 1: return AudioManagerIndices::AUDIO_SOURCE_BELL_LOW;
    case 2: return AudioManagerIndices::AUDIO_SOURCE_BELL_MED;
    case 3: return AudioManagerIndices::AUDIO_SOURCE_BELL_HI;
    // PlayBell takes a negative result as silence, so a real sound index must stay at 0 or above.
    default: return -1;
  }
}

void CourseRun::PlayBell(int32_t index) {
  if (int sound = BellSound(index); sound >= 0) AudioSingleton::PlaySoundEffect(sound);
}

bool CourseRun::CorrectDirection() { return DirectionChecker::state == DirectionChecker::CORRECT_DIRECTION; }

}  // namespace game
