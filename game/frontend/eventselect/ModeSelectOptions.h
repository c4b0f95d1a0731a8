#pragma once
// The event page's mode row: Tutorial and Drift always, the obstacle courses with world 2, the
// mountain tracks with world 4, the night events once one is unlocked; a mode is listed only
// when it has a track to offer. The row index counts listed modes; unlockedModes maps it to the
// mode. Nothing is saved: the page remembers the row in UIStateCache.

#include <vector>

#include "game/GameServices.h"
#include "game/frame/ui/Option.h"

namespace game {

class LeaderboardSelectOptions;

class ModeSelectOptions : public Option {
 public:
  std::vector<int> unlockedModes;  // Row index to EventMode value
  int32_t selectedMode = 0;
  engine::Ref<LeaderboardSelectOptions> levelSelectOption;  // The track row, set by the scene

  // The night-event check runs once per run of the program.
  static inline const WorldLocal<bool> checkedNightEventUnlock;

  // Before the track row, which reads the mode.
  int ExecutionOrder() const override { return -3; }
  void Start() override;
  void Save() override {}
  void Previous() override;
  void Next() override;

 private:
  void Step(int by);
};

}  // namespace game
