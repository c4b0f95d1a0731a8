#pragma once
// The leaderboard page's filter row: "Your Rank" (the entries around the player), "Friends" and
// "Top 8". A step asks for the page again under the new filter; nothing is stored.

#include "game/frame/ui/Option.h"

namespace game {

class LeaderboardScreenUpdater;

class FilterOptions : public Option {
 public:
  engine::Ref<LeaderboardScreenUpdater> page;  // Set at the start step: the page's instance

  void Start() override;
  void Save() override {}
  void Previous() override;
  void Next() override;
};

}  // namespace game
