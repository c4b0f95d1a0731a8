#include "game/progression/EventChallengeDisplayer.h"

#include <string>

#include "engine/core/World.h"

namespace game {

namespace {

// The menu carries its rows on the challenges page; other screens at the root.
engine::GameObject* FindRowPart(engine::World& world, const std::string& rest) {
  for (const char* root : {"Canvas/Challenges/Content/", "Challenges/"}) {
    if (engine::GameObject* found = world.Find(root + rest)) return found;
  }
  return nullptr;
}

}  // namespace

EventChallengeDisplayer::EventChallengeDisplayer() {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return;
  for (int i = 1; i <= 5; ++i) {
    std::string row = "Challenge" + std::to_string(i) + "/";
    ChallengeList.emplace_back(FindRowPart(*world, row + "Label"));
    CompletionListON.emplace_back(FindRowPart(*world, row + "Complete"));
    CompletionListOFF.emplace_back(FindRowPart(*world, row + "InComplete"));
  }
}

void EventChallengeDisplayer::Refresh(bool /*isDuringOrAfterEvent*/) {
  // No event defines challenges yet: the rows keep what they show.
}

}  // namespace game
