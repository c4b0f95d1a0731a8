#pragma once
// Which car is the player's, for the rules and sensors that sit on every car (the ghost carries
// the same components) or beside the track: the overworld's car while the overworld runs, else
// the event's, else (for the rumble alone) the drive-only scene's.

#include "engine/math/Math.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game {

namespace PlayerCar {
// The overworld's player car, else the running event's; nullptr outside both.
engine::GameObject* Object();
// As Object, then the garage's car (the drive-test scene's included): the car the camera, the
// smoke and the wheel's force follow.
engine::GameObject* ObjectOrDriveScene();
// The body of a car object (on it or below it); nullptr without one.
engine::Rigidbody* Body(engine::GameObject* car);
// Whether the collider is part of the player car (on it or below it).
bool Owns(const engine::Collider& collider);
// The car put on its wheels at `position`, facing where it faced, at rest.
void PlaceUpright(engine::GameObject& car, const engine::Vec3& position);
// A rotation's heading alone (yaw about world up); a car pointing straight up or down keeps the
// heading of its roof.
engine::Quat Heading(const engine::Quat& rotation);
}  // namespace PlayerCar

}  // namespace game
