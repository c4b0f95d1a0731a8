/*
 * Turns the unlock flags in the save into one list of boards per mode. FromSave starts with the
 * tracks that need no flag, then walks worlds 2 to 5 in order and appends what each open one adds,
 * so the order of the appends is the order within a mode. Worlds and night events have separate
 * flags, and a night track from world 2 on needs both.
 */
#include "game/frontend/eventselect/EventTrackLists.h"

#include <string_view>

#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"

namespace game {

namespace {

using L = Leaderboard;

// Indexed by world number. The first two entries only fill the places of 0 and 1, which WorldOpen
// turns away before the lookup.
constexpr std::string_view kWorldKeys[] = {"", "", PlayerPrefsConstants::WORLD_2_IS_UNLOCKED,
                                           PlayerPrefsConstants::WORLD_3_IS_UNLOCKED,
                                           PlayerPrefsConstants::WORLD_4_IS_UNLOCKED,
                                           PlayerPrefsConstants::WORLD_5_IS_UNLOCKED};
constexpr std::string_view kNightKeys[] = {
    "", PlayerPrefsConstants::WORLD_1_NIGHT_EVENT_UNLOCKED, PlayerPrefsConstants::WORLD_2_NIGHT_EVENT_UNLOCKED,
    PlayerPrefsConstants::WORLD_3_NIGHT_EVENT_UNLOCKED, PlayerPrefsConstants::WORLD_4_NIGHT_EVENT_UNLOCKED,
    PlayerPrefsConstants::WORLD_5_NIGHT_EVENT_UNLOCKED};

// Per world 2 to 5, the tracks it adds to the drift, obstacle-course and mountain modes, and its
// night track.
struct WorldTracks {
  std::vector<L> drift, davideziza, mountain;
  L night;
};

const WorldTracks& TracksOfWorld(int world) {
  static const WorldTracks kWorlds[] = {
      {{L::Drift_Track_4, L::Drift_Track_6}, {L::Driftkhana_Track_1, L::Driftkhana_Track_2}, {}, L::Night_Drift_Track_2},
      {{L::Drift_Track_2, L::Drift_Track_3}, {L::Driftkhana_Track_3, L::Driftkhana_Track_4}, {}, L::Night_Drift_Track_3},
      {{L::Drift_Track_7, L::Drift_Track_8},
       {L::Driftkhana_Track_5, L::Driftkhana_Track_6, L::Driftkhana_Track_9},
       {L::Mountain_Drift_Track_1, L::Mountain_Drift_Track_2},
       L::Night_Drift_Track_4},
      {{L::Drift_Track_9, L::Drift_Track_10},
       {L::Driftkhana_Track_7, L::Driftkhana_Track_8},
       {L::Mountain_Drift_Track_3, L::Mountain_Drift_Track_4},
       L::Night_Drift_Track_5},
  };
  // World 2 is row 0 and world 5 is row 3. The range isn't checked here, so callers must pass 2 to
  // 5.
  return kWorlds[world - 2];
}

// The two vectors must be different ones, since a vector can't insert a range of itself.
void Append(std::vector<L>& to, const std::vector<L>& from) { to.insert(to.end(), from.begin(), from.end()); }

}  // namespace

bool EventTrackLists::WorldOpen(int world) {
  if (world < 2 || world > 5) return false;
  return SaveGame::GetInt(kWorldKeys[world], 0) == 1 || SaveGame::GetInt(PlayerPrefsConstants::HAS_COMPLETED_GAME, 0) == 1;
}

// Unlike WorldOpen, completing the game doesn't count here; only the event's own flag does.
bool EventTrackLists::NightUnlocked(int world) {
  if (world < 1 || world > 5) return false;
  return SaveGame::GetInt(kNightKeys[world], 0) == 1;
}

// With only world 2 open and no night flags, drift holds tracks 1, 5, 4, 6 in that order, the
// tutorials number five, Davideziza has two tracks, and the mountain and night lists stay empty.
EventTrackLists EventTrackLists::FromSave() {
  EventTrackLists lists;
  auto& tutorial = lists.boards[static_cast<int>(EventMode::Tutorial)];
  auto& drift = lists.boards[static_cast<int>(EventMode::Drift_Track)];
  auto& davideziza = lists.boards[static_cast<int>(EventMode::Davideziza)];
  auto& mountain = lists.boards[static_cast<int>(EventMode::Mtn_Drift)];
  auto& night = lists.boards[static_cast<int>(EventMode::Night_Drift)];
  Append(tutorial, {L::Drift_Tutorial_1, L::Drift_Tutorial_2, L::Drift_Tutorial_3});
  Append(drift, {L::Drift_Track_1, L::Drift_Track_5});
  if (NightUnlocked(1)) night.push_back(L::Night_Drift_Track_1);
  if (WorldOpen(2)) Append(tutorial, {L::Driftkhana_Tutorial_1, L::Driftkhana_Tutorial_2});
  for (int world = 2; world <= 5; ++world) {
    if (!WorldOpen(world)) continue;
    const WorldTracks& t = TracksOfWorld(world);
    Append(drift, t.drift);
    Append(davideziza, t.davideziza);
    Append(mountain, t.mountain);
    if (NightUnlocked(world)) night.push_back(t.night);
  }
  return lists;
}

// The pointer leads into this object, so it must not outlive it.
const std::vector<Leaderboard>* EventTrackLists::Of(int mode) const {
  return mode >= 0 && mode < kEventModeCount ? &boards[static_cast<size_t>(mode)] : nullptr;
}

std::string EventTrackLists::ModeTextKey(int mode) {
  // The order must follow EventMode, whose values index this table.
  static const char* const kKeys[] = {"txt_Tutorial", "txt_Drift", "txt_Driftkhana", "txt_Mtn", "txt_Midnight"};
  return mode >= 0 && mode < kEventModeCount ? kKeys[mode] : "";
}

}  // namespace game
