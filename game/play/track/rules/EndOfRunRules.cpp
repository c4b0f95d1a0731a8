/*
 * Two ways to end a run with GameOver(false), by volume and by height; both ask RunningLevel,
 * whose nullptr outside a run makes them do nothing.
 */
#include "game/play/track/rules/EndOfRunRules.h"

#include "engine/physics/Collider.h"
#include "game/play/GameStates.h"
#include "game/play/car/PlayerCar.h"
#include "game/play/session/GameEntryPoint.h"
#include "game/play/session/LevelManager.h"

namespace game {

namespace {

LevelManager* RunningLevel() {
  if (GameStates::currentState != GameStates::RUNNING && GameStates::currentState != GameStates::PAUSED) return nullptr;
  return GameEntryPoint::levelManager;
}

}  // namespace

void GameOverOnOutOfBounds::OnTriggerEnter(engine::Collider& other) {
  if (!PlayerCar::Owns(other)) return;
  if (LevelManager* level = RunningLevel()) level->GameOver(false);
}

void FallingOutOfLevel::Update() {
  // Exactly -150 is still in bounds. The height test comes first, so the player lookup runs only
  // far down.
  if (transform().position().y >= kLowest) return;
  if (gameObject() != PlayerCar::Object()) return;
  if (LevelManager* level = RunningLevel()) level->GameOver(false);
}

}  // namespace game
