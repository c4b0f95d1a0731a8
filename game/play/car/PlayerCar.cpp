/*
 * Finds the player's car through the managers of the running scene, and offers helpers that tell
 * its colliders apart and set it upright. The lookups ask the managers afresh on each call and
 * keep nothing, so a replaced car is seen at once.
 */
#include "game/play/car/PlayerCar.h"

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/play/car/LoadingManager.h"
#include "game/play/car/PlayerManager.h"
#include "game/play/session/GameEntryPoint.h"
#include "game/play/session/LevelManager.h"
#include "game/progression/WorldManager.h"

namespace game {

engine::GameObject* PlayerCar::Object() {
  // An overworld manager settles the answer even when its car is null; the event is not asked
  // then.
  if (PlayerManager* overworld = WorldManager::playerManager) return overworld->PlayerObject.get();
  LevelManager* level = GameEntryPoint::levelManager;
  if (level && level->playerManager) return level->playerManager->PlayerObject.get();
  return nullptr;
}

engine::GameObject* PlayerCar::ObjectOrDriveScene() {
  if (engine::GameObject* car = Object()) return car;
  if (PlayerManager* drive = LoadingManager::playerManager) return drive->PlayerObject.get();
  return nullptr;
}

engine::Rigidbody* PlayerCar::Body(engine::GameObject* car) {
  if (!car) return nullptr;
  if (auto* body = car->GetComponent<engine::Rigidbody>()) return body;
  return car->GetComponentInChildren<engine::Rigidbody>(true);
}

bool PlayerCar::Owns(const engine::Collider& collider) {
  engine::GameObject* car = Object();
  if (!car || !collider.gameObject()) return false;
  return collider.transform().IsChildOf(&car->transform());
}

engine::Quat PlayerCar::Heading(const engine::Quat& rotation) {
  engine::Vec3 forward = rotation * engine::Vectors::forward;
  // When the forward axis is nearly vertical its yaw is meaningless. Nose up, the roof points
  // backwards, and nose down it points forwards; multiplying by -forward.y gives the old heading
  // in both cases.
  if (forward.x * forward.x + forward.z * forward.z < 1e-6f) forward = rotation * engine::Vectors::up * -forward.y;
  // Yaw is measured from +z towards +x, so a forward of (1, 0, 0) gives 90 degrees.
  float yaw = glm::degrees(std::atan2(forward.x, forward.z));
  return engine::Euler(engine::Vec3(0.0f, yaw, 0.0f));
}

void PlayerCar::PlaceUpright(engine::GameObject& car, const engine::Vec3& position) {
  engine::Rigidbody* body = Body(&car);
  engine::Quat rotation = Heading(car.transform().rotation());
  if (body) {
    body->SetPosition(position);
    body->SetRotation(rotation);
    // Without this the car would carry its old motion on from the new place.
    body->SetVelocity(engine::Vec3(0.0f));
    body->SetAngularVelocity(engine::Vec3(0.0f));
  } else {
    car.transform().SetPositionAndRotation(position, rotation);
  }
}

}  // namespace game
