/*
 * Keeps save records and world objects in two lists joined by index, so record 0 and slot 0 both
 * belong to number 1. The constructor fills the object slots once; UnlockChallenge then changes a
 * record, writes the save and shows the matching object. The two static methods work from the
 * event's name and touch neither list.
 */
#include "game/play/course/challenges/ChallengeManager.h"

#include "engine/core/World.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/save/SaveGame.h"

namespace game {

ChallengeManager::ChallengeManager() {
  engine::World* world = engine::World::CurrentOrNull();
  // Hidden worlds are looked up too: they are the ones to show.
  std::vector<engine::GameObject*> roots = world ? world->RootObjects() : std::vector<engine::GameObject*>{};
  for (const char* name : {"World1", "World2", "World3"}) {
    engine::GameObject* found = nullptr;
    for (engine::GameObject* root : roots) {
      if (!found && root->name == name) found = root;
    }
    // A world that is not found still takes a slot, as null, so the later ones keep their index:
    // without "World2", "World3" stays at index 2.
    challengeObjects.emplace_back(found);
  }
  for (size_t i = 0; i < challengeObjects.size(); ++i) {
    if (engine::GameObject* object = challengeObjects[i].get(); object && isChallengeUnlocked(static_cast<int>(i) + 1)) {
      object->SetActive(true);
    }
  }
}

bool ChallengeManager::isChallengeUnlocked(int worldNumber) const {
  // The test below 1 comes first, so 0 or a negative number is not cast to a huge unsigned index.
  if (worldNumber < 1 || static_cast<size_t>(worldNumber) > ChallengeTrackList.size()) return false;
  return ChallengeTrackList[static_cast<size_t>(worldNumber - 1)].playerPrefsValue == UNLOCKED;
}

void ChallengeManager::UnlockChallenge(int trackNumber) {
  if (trackNumber < 1 || static_cast<size_t>(trackNumber) > ChallengeTrackList.size()) {
    BrimbleDebug::LogWarning("No challenge record for track {0}: nothing unlocked", trackNumber);
    return;
  }
  auto index = static_cast<size_t>(trackNumber - 1);
  ChallengeTrackList[index].playerPrefsValue = UNLOCKED;
  // Writes the whole list, not just the changed record, before the one Save.
  for (const Level& level : ChallengeTrackList) SaveGame::SetInt(level.playerPrefsKey, level.playerPrefsValue);
  SaveGame::Save();
  BrimbleDebug::Log("challenge unlocked");
  // There may be more records than the three object slots: track 4 is then saved as open with no
  // object to show.
  if (index < challengeObjects.size()) {
    if (engine::GameObject* object = challengeObjects[index].get()) object->SetActive(true);
  }
}

bool ChallengeManager::isWorldObstacleUnlocked(Leaderboard leaderboardEntry) {
  if (!IsValidLeaderboard(leaderboardEntry)) return false;
  return SaveGame::GetInt(std::string(LeaderboardValueName(leaderboardEntry)) + "_IS_PASSED", 0) != 0;
}

std::string ChallengeManager::GetChallengeUnlockedString(Leaderboard leaderboardEntry) {
  if (!IsValidLeaderboard(leaderboardEntry)) return {};
  return std::string(LeaderboardValueName(leaderboardEntry)) + "_IS_UNLOCKED";
}

}  // namespace game
