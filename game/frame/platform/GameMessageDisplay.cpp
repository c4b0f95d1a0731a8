#include "game/frame/platform/GameMessageDisplay.h"

#include "game/GameServices.h"

namespace game {

namespace {
// The world's queue: it outlives every scene of the run.
const WorldLocal<std::deque<GameMessageDisplay::PendingMessage>> queue;
}  // namespace

std::deque<GameMessageDisplay::PendingMessage>& GameMessageDisplay::pendingMessages() { return *queue; }

void GameMessageDisplay::AddMessage(const std::string& msg) { pendingMessages().push_back(PendingMessage{msg, 4.0f}); }

}  // namespace game
