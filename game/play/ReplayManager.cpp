#include "game/play/ReplayManager.h"

#include "engine/core/World.h"
#include "game/GameServices.h"

namespace game {

namespace {
const WorldLocal<engine::Ref<ReplayManager>> instance;
}  // namespace

ReplayManager& ReplayManager::Instance() {
  engine::World& world = engine::World::Current();
  ReplayManager* manager = instance.get();
  if (!manager) {
    engine::GameObject* object = world.CreateObject("ReplayManager");
    world.DontDestroyOnLoad(object);
    manager = object->AddComponent<ReplayManager>();
    instance = manager;
  }
  return *manager;
}

void ReplayManager::UpdatePlayerInputs(CarController* /*car*/, float /*throttle*/, float /*steering*/,
                                       float /*brake*/, float /*handbrake*/, int32_t /*gear*/) {
  // Nothing is recorded yet.
}

bool ReplayManager::OverrideInputForPlayback(float& /*throttle*/, float& /*brake*/, float& /*steering*/,
                                             float& /*handbrake*/, int32_t& /*gear*/) {
  return false;  // No replay is ever current yet
}

void ReplayManager::NotifyEventEnded(bool storeRecording) { eventsEnded.push_back(storeRecording); }

}  // namespace game
