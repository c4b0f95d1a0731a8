/*
 * Keeps play statistics in a typed cache and records which achievements were unlocked. Init fills
 * the cache from the save store and then opens it to increments. Increments change only the cache
 * and raise a flag; the next Update passes the cached stats to SaveGame through the per-type
 * hooks. Unlocks bypass that path and go straight to the platform hook.
 */
#include "game/frame/platform/StatsAndAchievements.h"

#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/platform/BrimbleSocial.h"
#include "game/frame/platform/GameAchievementNames.h"
#include "game/frame/platform/GameStatNames.h"
#include "game/frame/save/SaveGame.h"

namespace game {

StatsAndAchievements::StatsAndAchievements() {
  for (const char* id : GameAchievementNames::all) m_Achievements.push_back(Achievement_t{id, false});
}

// Writes the whole stat table, not just what changed. The table's type picks the hook, so a cached
// id that the table lacks is never written.
bool StatsAndAchievements::SaveStats() {
  for (const auto& stat : GameStatNames::allStats) {
    if (stat.type == GameStatNames::StatType::Int) {
      SetPlatformStat_INT(stat.id);
    } else {
      SetPlatformStat_FLOAT(stat.id);
    }
  }
  return true;
}

void StatsAndAchievements::LoadStats() {
  for (const auto& stat : GameStatNames::allStats) {
    if (stat.type == GameStatNames::StatType::Int) {
      CacheStatFromPlatform_INT(stat.id);
    } else {
      CacheStatFromPlatform_FLOAT(stat.id);
    }
  }
}

// Increments made before Init has run are dropped. A stat with no entry, or one cached as a float,
// counts from 0 and is stored as an int: a cached 5 plus 3 gives 8, a cached 5.0f plus 3 gives 3.
void StatsAndAchievements::IncrementStat(std::string_view id, int valueAdd) {
  if (!m_bStatsValid) return;
  int current = 0;
  if (auto it = m_LocalStatsCache.find(id); it != m_LocalStatsCache.end()) {
    if (const int* i = std::get_if<int>(&it->second)) current = *i;
  }
  // The lookup above takes the string_view as it is, but operator[] needs an owned key.
  m_LocalStatsCache[std::string(id)] = current + valueAdd;
  m_bStoreStats = true;
  m_bCheckAchievements = true;
}

void StatsAndAchievements::IncrementStat(std::string_view id, float valueAdd) {
  if (!m_bStatsValid) return;
  float current = 0.0f;
  if (auto it = m_LocalStatsCache.find(id); it != m_LocalStatsCache.end()) {
    if (const float* f = std::get_if<float>(&it->second)) current = *f;
  }
  m_LocalStatsCache[std::string(id)] = current + valueAdd;
  m_bStoreStats = true;
  m_bCheckAchievements = true;
}

int StatsAndAchievements::GetStat_Int(std::string_view id) const {
  auto it = m_LocalStatsCache.find(id);
  if (it == m_LocalStatsCache.end()) return 0;
  if (const int* i = std::get_if<int>(&it->second)) return *i;
  BrimbleDebug::Log("failed to cast stat to int" + std::string(id));
  return 0;
}

float StatsAndAchievements::GetStat_Float(std::string_view id) const {
  auto it = m_LocalStatsCache.find(id);
  if (it == m_LocalStatsCache.end()) return 0.0f;
  if (const float* f = std::get_if<float>(&it->second)) return *f;
  BrimbleDebug::Log("failed to cast stat to int" + std::string(id));
  return 0.0f;
}

void StatsAndAchievements::UnlockAchievement(std::string_view achievementId) {
  for (auto& a : m_Achievements) {
    if (a.m_strAchievementID != achievementId) continue;
    if (a.m_bAchieved) return;
    // Marked before the hook is called, so a repeated unlock returns early above.
    a.m_bAchieved = true;
    PlatformUnlockAchievement(a.m_strAchievementID);
    return;
  }
}

void StatsAndAchievements::Update() {
  if (!m_bStatsValid) return;
  // The stat-driven rules are evaluated here once the stats service brings them.
  m_bCheckAchievements = false;
  // However many increments came since the last step, they cost one pass over the table.
  if (m_bStoreStats) {
    bool saved = SaveStats();
    m_bStoreStats = !saved;
    if (!saved) BrimbleDebug::Log("Couldn't upload Stats - nothing sent to server");
  }
}

// --- Phone variant ---

void MobileStatsAndAchievements::Init() {
  // Loading comes first because it overwrites cache entries; increments are accepted only once the
  // stored values are in place to add to.
  LoadStats();
  m_bStatsValid = true;
  SubmitUnlockedAchievements();
}

// Hands over again whatever is already marked, which at Init means achievements unlocked before
// it.
void MobileStatsAndAchievements::SubmitUnlockedAchievements() {
  for (auto& a : m_Achievements) {
    if (a.m_bAchieved) PlatformUnlockAchievement(a.m_strAchievementID);
  }
}

bool MobileStatsAndAchievements::SaveStats() { return StatsAndAchievements::SaveStats(); }

void MobileStatsAndAchievements::PlatformUnlockAchievement(const std::string& achievementID) {
  BrimbleSocial::Instance()->UnlockAchievement(achievementID);
}

bool MobileStatsAndAchievements::CacheStatFromPlatform_INT(const std::string& statID) {
  // The default -1 stands for "nothing stored": the cache then gets no entry, reads give 0 and the
  // first increment starts from 0.
  int value = SaveGame::GetInt(statID, -1);
  if (value == -1) return false;
  m_LocalStatsCache[statID] = value;
  return true;
}

bool MobileStatsAndAchievements::CacheStatFromPlatform_FLOAT(const std::string& statID) {
  float value = SaveGame::GetFloat(statID, -1.0f);
  if (value == -1.0f) return false;
  m_LocalStatsCache[statID] = value;
  return true;
}

void MobileStatsAndAchievements::SetPlatformStat_INT(const std::string& statID) {
  auto it = m_LocalStatsCache.find(statID);
  if (it == m_LocalStatsCache.end()) return;
  // A value cached under the other type is skipped, leaving the stored one as it was.
  if (const int* i = std::get_if<int>(&it->second)) SaveGame::SetInt(statID, *i);
}

void MobileStatsAndAchievements::SetPlatformStat_FLOAT(const std::string& statID) {
  auto it = m_LocalStatsCache.find(statID);
  if (it == m_LocalStatsCache.end()) return;
  if (const float* f = std::get_if<float>(&it->second)) SaveGame::SetFloat(statID, *f);
}

}  // namespace game
