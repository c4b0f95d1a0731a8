#pragma once
// Fills the five challenge rows of a screen ("Challenges/Challenge1" to "Challenge5", each with
// "Label", "Complete" and "InComplete") with the challenges of the current board. The screen
// creates one and keeps it.

#include <vector>

#include "engine/core/Object.h"

namespace game {

class EventChallengeDisplayer {
 public:
  // Collects the rows of the current world's scene; a screen without them has none.
  EventChallengeDisplayer();

  // Rewrites the rows and their done marks. Outside an event (the event page) the board is the
  // leaderboard page's current board.
  void Refresh(bool isDuringOrAfterEvent);

  std::vector<engine::Ref<engine::GameObject>> ChallengeList;
  std::vector<engine::Ref<engine::GameObject>> CompletionListON;
  std::vector<engine::Ref<engine::GameObject>> CompletionListOFF;
};

}  // namespace game
