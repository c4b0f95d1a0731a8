#include "game/GameServices.h"

namespace game {

GameServices::GameServices() {
  // A world is about to keep state: whatever was done without one must not outlive this moment.
  StandIn().Clear();
}

GameServices::~GameServices() { Clear(); }

GameServices& GameServices::StandIn() {
  // Never destroyed: a value's destructor may reach engine statics that end before it at exit.
  static GameServices* standIn = new GameServices(StandInTag{});
  return *standIn;
}

GameServices& GameServices::Current() {
  if (engine::World* world = engine::World::CurrentOrNull()) return Of(*world);
  return StandIn();
}

GameServices& GameServices::Of(engine::World& world) { return world.GetOrCreateSystem<GameServices>(); }

void GameServices::Clear() {
  while (!boxes_.empty()) {
    // Taken out before it is destroyed, so a value made meanwhile is kept and cleared in turn.
    std::unique_ptr<Box> box = std::move(boxes_.back().second);
    index_.erase(boxes_.back().first);
    boxes_.pop_back();
    box.reset();
  }
}

}  // namespace game
