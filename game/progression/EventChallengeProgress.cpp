#include "game/progression/EventChallengeProgress.h"

namespace game {

void EventChallengeProgress::CheckAllNightEventUnlocks() {
  // No event defines a challenge yet, so no world reaches its threshold here: a night event is
  // opened by its saved flag alone.
}

}  // namespace game
