/*
 * Turns steps of the filter row into new requests on the leaderboard page, passing the row's index
 * as the filter number.
 */
#include "game/frontend/leaderboard/FilterOptions.h"

#include "game/frontend/leaderboard/LeaderboardScreenUpdater.h"

namespace game {

void FilterOptions::Start() {
  // True makes a page when none is found, so the row has one to ask.
  page = LeaderboardScreenUpdater::Instance(true);
  stringList = {"Your Rank", "Friends", "Top 8"};
  valueList.clear();
  // The highest index: three names give 2, the limit Next checks.
  optionListLength = 2;
  StartInit();
}

void FilterOptions::Previous() {
  if (index > 0) {
    --index;
    UpdateOptionTextAndArrows();
    if (LeaderboardScreenUpdater* p = page.get()) p->DecrementLeaderboardRequestType(index);
  }
  Reselect();
}

void FilterOptions::Next() {
  if (index < 2) {
    ++index;
    UpdateOptionTextAndArrows();
    if (LeaderboardScreenUpdater* p = page.get()) p->IncrementLeaderboardRequestType(index);
  }
  Reselect();
}

}  // namespace game
