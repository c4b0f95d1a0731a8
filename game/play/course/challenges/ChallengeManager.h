#pragma once
// Per-world challenge book-keeping: a list of save records (one per world's challenge) and the
// world objects "World1" to "World3" shown once their challenge is open. World and track numbers
// count from 1; a number without a record is locked and unlocks nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/frame/platform/Leaderboard.h"

namespace game {

struct Level {
  std::string playerPrefsKey;
  int32_t playerPrefsValue = 0;
};

class ChallengeManager {
 public:
  static constexpr int32_t UNLOCKED = 1;
  static constexpr int32_t LOCKED = 0;

  // Finds the world objects and shows those whose challenge is open.
  ChallengeManager();

  bool isChallengeUnlocked(int worldNumber) const;
  void UnlockChallenge(int trackNumber);
  // The save int under the event's name and "_IS_PASSED" is set; false for a number that names
  // no event.
  static bool isWorldObstacleUnlocked(Leaderboard leaderboardEntry);
  // The event's name and "_IS_UNLOCKED"; empty for a number that names no event.
  static std::string GetChallengeUnlockedString(Leaderboard leaderboardEntry);
  // Nothing to load: no scene lists unlockable obstacles.
  void LoadUnlockableObstacles() {}

  std::vector<Level> ChallengeTrackList;
  std::vector<engine::Ref<engine::GameObject>> challengeObjects;
  std::vector<engine::Ref<engine::GameObject>> unlockableObstacles;
};

}  // namespace game
