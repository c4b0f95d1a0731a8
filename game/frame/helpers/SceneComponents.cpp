/*
 * Turns one object steadily and hides another at its start.
 */
#include "game/frame/helpers/SceneComponents.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace game {

void SpinObject::Update() {
  // Scaling by deltaTime makes a 0.02 s frame turn 2 degrees.
  transform().Rotate(engine::Vectors::up, kDegreesPerSecond * engine::Time::deltaTime(), engine::Space::World);
}

void StartInActive::Start() { gameObject()->SetActive(false); }

}  // namespace game
