#include "game/frame/platform/GameMessageDisplay.h"

namespace game {

std::deque<GameMessageDisplay::PendingMessage>& GameMessageDisplay::pendingMessages() {
  static std::deque<PendingMessage> queue;
  return queue;
}

void GameMessageDisplay::AddMessage(const std::string& msg) { pendingMessages().push_back(PendingMessage{msg, 4.0f}); }

}  // namespace game
