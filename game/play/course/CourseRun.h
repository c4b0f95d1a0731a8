#pragma once
// What the course elements read of the running event and its player car, in one place: the
// level manager (none outside events), the player car and its speed in its own axes, which
// contacts come from the player car, the run's multiplier, the play statistics (not counted while
// a replay plays back) and the player's direction on a waypoint track.

#include <cstdint>

#include "engine/math/Math.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game {

class LevelManager;
class PointsManager;

namespace CourseRun {
// The running event's level manager and its points manager; nullptr outside events.
LevelManager* Level();
PointsManager* Points();
// The player car's object; nullptr outside events or before it is spawned.
engine::GameObject* PlayerCar();
// The player car body's velocity in the car's own axes (x sideways, z forward, m/s); zero
// outside events and without a body.
engine::Vec3 LocalVelocity();
// The same velocity in world axes.
engine::Vec3 WorldVelocity();
// The run's multiplier; 1 outside events.
int32_t Multiplier();
// A collider of a car: tagged "Car" (the wall collider included).
bool IsCarTagged(const engine::Collider& other);
// The player car's counted collider: tagged "Car" and not the wall collider "ColliderWall".
bool IsCountedCar(const engine::Collider& other);
// The speed of the body the collider moves with (m/s); 0 with a log line for a collider with no
// body.
float BodySpeed(const engine::Collider& other);
// True while a replay plays back.
bool Playback();
// Adds one to a play statistic unless a replay plays back; true when counted.
bool IncrementStat(const char* stat);
// The bell sound of a gong's or landing's song number (1 low, 2 middle, 3 high); -1 for none.
int BellSound(int32_t index);
// Plays the bell of a song number; other numbers are silent.
void PlayBell(int32_t index);
// The direction checker reads the right way (scenes without one always do).
bool CorrectDirection();
}  // namespace CourseRun

}  // namespace game
