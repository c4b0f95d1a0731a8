#include "game/progression/EventChallengeManager.h"

#include "engine/core/World.h"

namespace game {

engine::Ref<EventChallengeManager> EventChallengeManager::instance_;

EventChallengeManager* EventChallengeManager::Instance() {
  if (!instance_) {
    engine::World& world = engine::World::Current();
    engine::GameObject* object = world.CreateObject("EventChallengeManager");
    world.DontDestroyOnLoad(object);
    instance_ = object->AddComponent<EventChallengeManager>();
  }
  return instance_.get();
}

}  // namespace game
