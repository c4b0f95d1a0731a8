#pragma once
// Messages for the player: a first-in-first-out queue that survives scene changes. Each scene
// that shows messages carries a panel that takes them off one at a time; with no panel the
// messages simply wait for the next scene's.

#include <deque>
#include <string>

namespace game {

class GameMessageDisplay {
 public:
  struct PendingMessage {
    std::string msg;
    float displayDuration = 4.0f;  // s of game time on screen
  };

  // Never fails, with or without a panel in the scene.
  static void AddMessage(const std::string& msg);
  static std::deque<PendingMessage>& pendingMessages();
};

}  // namespace game
