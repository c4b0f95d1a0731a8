#include "game/frontend/eventselect/ModeSelectOptions.h"

#include <algorithm>

#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frontend/eventselect/EventTrackLists.h"
#include "game/frontend/eventselect/LeaderboardSelectOptions.h"
#include "game/frontend/menu/UIStateCache.h"
#include "game/progression/EventChallengeProgress.h"

namespace game {

void ModeSelectOptions::Start() {
  if (UIStateCache::EventScreenModeIndex != 0) index = UIStateCache::EventScreenModeIndex;
  if (!checkedNightEventUnlock) {
    checkedNightEventUnlock = true;
    EventChallengeProgress::CheckAllNightEventUnlocks();
  }
  // A mode without tracks (a night flag kept for a world no longer open) would leave the track
  // row with nothing to show or start.
  EventTrackLists lists = EventTrackLists::FromSave();
  stringList.clear();
  unlockedModes.clear();
  for (int mode = 0; mode < kEventModeCount; ++mode) {
    if (lists.Of(mode)->empty()) continue;
    unlockedModes.push_back(mode);
    stringList.push_back(EventTrackLists::ModeTextKey(mode));
  }
  int last = static_cast<int>(unlockedModes.size()) - 1;
  // The remembered row outlives the scene; the listed modes can shrink meanwhile (a reset, a
  // sign-in that loads another save).
  if (index < 0 || index > last) {
    BrimbleDebug::LogError("Invalid index in ModeSelectOptions: {0} modes: {1}", index, last + 1);
    index = std::clamp(index, 0, std::max(last, 0));
  }
  selectedMode = unlockedModes.empty() ? 0 : unlockedModes[static_cast<size_t>(index)];
  optionListLength = last;
  StartInit();
}

void ModeSelectOptions::Step(int by) {
  int target = index + by;
  if (unlockedModes.size() > 1 && target >= 0 && target < static_cast<int>(unlockedModes.size())) {
    index = target;
    selectedMode = unlockedModes[static_cast<size_t>(index)];
    UpdateOptionTextAndArrows();
    if (LeaderboardSelectOptions* tracks = levelSelectOption.get()) tracks->ModeChanged();
  }
  UIStateCache::EventScreenModeIndex = index;
  Reselect();
}

void ModeSelectOptions::Previous() { Step(-1); }

void ModeSelectOptions::Next() { Step(+1); }

}  // namespace game
