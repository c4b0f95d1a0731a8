/*
 * Records what happens in a run as a list of notices, in the order the calls come. Each Notify
 * method appends one entry stamped with the game state at that moment, so a later change of state
 * does not alter it. Instance makes the object that holds the list, and it is kept across scene
 * loads.
 */
#include "game/progression/EventChallengeManager.h"

#include "engine/core/World.h"
#include "game/play/GameStates.h"

namespace game {

EventChallengeManager* EventChallengeManager::Instance() {
  if (!instance_) {
    // Making the instance needs a current world; later calls return the one already made.
    engine::World& world = engine::World::Current();
    engine::GameObject* object = world.CreateObject("EventChallengeManager");
    world.DontDestroyOnLoad(object);
    instance_ = object->AddComponent<EventChallengeManager>();
  }
  return instance_.get();
}

void EventChallengeManager::NotifyEventStarted() {
  // The values follow the order of Notice's fields; points is left out here and stays 0.
  notices.push_back({Notice::Kind::EventStarted, false, GameStates::currentState});
}

void EventChallengeManager::NotifyEventEnded(bool finishedEvent) {
  notices.push_back({Notice::Kind::EventEnded, finishedEvent, GameStates::currentState});
}

void EventChallengeManager::NotifyCrashed() {
  notices.push_back({Notice::Kind::Crashed, false, GameStates::currentState});
}

void EventChallengeManager::NotifyFellIntoWater() {
  notices.push_back({Notice::Kind::FellIntoWater, false, GameStates::currentState});
}

void EventChallengeManager::NotifyClippingPoint(int bonusPoints) {
  notices.push_back({Notice::Kind::ClippingPoint, false, GameStates::currentState, bonusPoints});
}

void EventChallengeManager::NotifyDonut() { notices.push_back({Notice::Kind::Donut, false, GameStates::currentState}); }

void EventChallengeManager::NotifySpinZone() {
  notices.push_back({Notice::Kind::SpinZone, false, GameStates::currentState});
}

void EventChallengeManager::NotifyBonusBlock() {
  notices.push_back({Notice::Kind::BonusBlock, false, GameStates::currentState});
}

void EventChallengeManager::NotifyDriftLine(int points, bool perfect) {
  // NotifyDriftLine(300, true) stores true in finishedEvent and 300 in points.
  notices.push_back({Notice::Kind::DriftLine, perfect, GameStates::currentState, points});
}

}  // namespace game
