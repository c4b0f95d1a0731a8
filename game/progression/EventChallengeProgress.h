#pragma once
// The night events of the five worlds: a world's night event opens once enough of the event
// challenges of its events are done. For now only the check the event page asks for at its
// first visit; the per-world counts come with the challenge definitions.

namespace game {

class EventChallengeProgress {
 public:
  // Checks worlds 1 to 5 in order and unlocks each night event whose world has done enough
  // challenges, without the achievement.
  static void CheckAllNightEventUnlocks();
};

}  // namespace game
