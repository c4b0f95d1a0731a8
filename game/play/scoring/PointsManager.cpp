#include "game/play/scoring/PointsManager.h"

#include "game/progression/EventChallengeManager.h"

namespace game {

void PointsManager::Crash() { EventChallengeManager::Instance()->NotifyCrashed(); }

}  // namespace game
