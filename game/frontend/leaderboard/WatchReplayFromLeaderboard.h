#pragma once
// The leaderboard rows' replay buttons: WatchReplay(i) downloads and plays row i's replay when it
// has one, with the select sound; a row without one gets the refusal sound.

#include "engine/core/Object.h"

namespace game {

class LeaderboardScreenUpdater;

class WatchReplayFromLeaderboard : public engine::Behaviour {
 public:
  engine::Ref<LeaderboardScreenUpdater> page;  // Set by the scene; else the page's instance

  void WatchReplay(int index);
};

}  // namespace game
