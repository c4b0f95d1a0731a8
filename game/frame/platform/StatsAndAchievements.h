#pragma once
// Play statistics and achievements: a cache of the stat values, the achievement records, and
// the per-frame step that writes changed stats out. Variants fill the platform hooks (where
// stats are kept, where unlocks go). The achievement rules, their texts and the console
// variants come with the stats service itself; this is the part the platform layer calls.

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Object.h"

namespace game {

class StatsAndAchievements : public engine::Behaviour {
 public:
  struct Achievement_t {
    std::string m_strAchievementID;
    bool m_bAchieved = false;
  };
  using StatValue = std::variant<int, float>;

  StatsAndAchievements();

  // Platform hooks, in slot order.
  virtual bool SaveStats();
  virtual void Init() {}
  virtual void IncrementStat(std::string_view id, int valueAdd);
  virtual void IncrementStat(std::string_view id, float valueAdd);
  void Update() override;  // The per-frame step
  virtual void PlatformUnlockAchievement(const std::string& /*achievementID*/) {}
  virtual bool CacheStatFromPlatform_INT(const std::string& /*statID*/) { return false; }
  virtual bool CacheStatFromPlatform_FLOAT(const std::string& /*statID*/) { return false; }
  virtual void SetPlatformStat_INT(const std::string& /*statID*/) {}
  virtual void SetPlatformStat_FLOAT(const std::string& /*statID*/) {}

  // Sends an achievement at most once per run of the program; an unknown id does nothing.
  void UnlockAchievement(std::string_view achievementId);
  // Nothing in the game calls these yet; the achievement rules will read the cache through them.
  int GetStat_Int(std::string_view id) const;
  float GetStat_Float(std::string_view id) const;
  void LoadStats();

 protected:
  std::vector<Achievement_t> m_Achievements;
  std::map<std::string, StatValue, std::less<>> m_LocalStatsCache;
  bool m_bStatsValid = false;
  bool m_bStoreStats = false;
  bool m_bCheckAchievements = false;
};

// The phone variant: stats in the save store under their own names, unlocks to the
// store-service bridge.
class MobileStatsAndAchievements : public StatsAndAchievements {
 public:
  void Init() override;
  bool SaveStats() override;
  void PlatformUnlockAchievement(const std::string& achievementID) override;
  bool CacheStatFromPlatform_INT(const std::string& statID) override;
  bool CacheStatFromPlatform_FLOAT(const std::string& statID) override;
  void SetPlatformStat_INT(const std::string& statID) override;
  void SetPlatformStat_FLOAT(const std::string& statID) override;

  void SubmitUnlockedAchievements();
};

}  // namespace game
