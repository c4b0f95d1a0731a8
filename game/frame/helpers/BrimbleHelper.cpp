/*
 * Creates two objects that are kept across scene loads and can host routines, and turns the
 * engine's pause callback into one of two events. Initialize builds the helper at once, while the
 * coroutine runner is built the first time it is asked for.
 */
#include "game/frame/helpers/BrimbleHelper.h"

#include "engine/core/World.h"

namespace game {

void BrimbleHelper::Initialize() {
  engine::World& world = engine::World::Current();
  engine::GameObject* object = world.CreateObject("BrimbleHelper");
  // Meant to run once per world, since a second call would make another object and point _instance
  // at it.
  _instance = object->AddComponent<BrimbleHelper>();
  world.DontDestroyOnLoad(object);
}

void BrimbleHelper::ClearSubscribers() {
  ApplicationPaused.Clear();
  ApplicationUnpaused.Clear();
}

engine::RoutineHandle BrimbleHelper::BeginCoroutine(engine::Routine routine) { return StartRoutine(std::move(routine)); }
void BrimbleHelper::EndCoroutine(engine::RoutineHandle& handle) { StopRoutine(handle); }
void BrimbleHelper::EndAllCoroutines() { StopAllRoutines(); }

void BrimbleHelper::OnApplicationPause(bool paused) {
  const BrimbleEvent<>& event = paused ? ApplicationPaused : ApplicationUnpaused;
  if (event.HasSubscribers()) event.Raise();
}

BrimbleCoroutineRunner* BrimbleCoroutineRunner::Instance() {
  // An empty reference means this world has no runner yet.
  if (!_instance) {
    engine::World& world = engine::World::Current();
    engine::GameObject* object = world.CreateObject("CoroutineRunner");
    _instance = object->AddComponent<BrimbleCoroutineRunner>();
    world.DontDestroyOnLoad(object);
  }
  return _instance.get();
}

}  // namespace game
