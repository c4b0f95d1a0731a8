// The small HUD components: GameHUD's state switch and eased total, PointsDisplay's line, and the
// trick words.

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"
#include "game/play/ScoringFixture.h"
#include "game/play/hud/GameHUD.h"
#include "game/play/hud/RandomTrickString.h"

namespace {

using testsupport::FakeDrift;
using testsupport::ScoringTest;

using SmallHudTest = ScoringTest;

// GameHUD is driven through whole world ticks for the state switch, then by calling its animation
// step directly, so that each row below measures exactly one step.
TEST_F(SmallHudTest, GameHudShowsOnlyWhileRunningAndEasesTheTotal) {
  FakeDrift* points = StartRun();
  auto* gameHud = world->CreateObject("GameHUD")->AddComponent<game::GameHUD>();
  auto* label = world->CreateObject("Points")->AddComponent<engine::Text>();
  auto* back = world->CreateObject("Back")->AddComponent<engine::Image>();
  gameHud->pointsText = label;
  gameHud->backgroundPoints = back;
  // RUNNING comes again after PAUSED to show that the widgets are switched back on, not just off.
  for (auto state : {game::GameStates::RUNNING, game::GameStates::PAUSED, game::GameStates::RUNNING,
                     game::GameStates::GAME_OVER}) {
    game::GameStates::currentState = state;
    world->Tick(1.0f / 64.0f);
    EXPECT_EQ(label->enabled(), state == game::GameStates::RUNNING) << state;
    EXPECT_EQ(back->enabled(), state == game::GameStates::RUNNING) << state;
  }

  struct Row {
    int shown, lastTotal, total, next;
  };
  // One step adds 7 % of the gap and rounds: from 990 to 1000 that is 990 + 0.7 = 990.7, shown as
  // 991. From 999 it is 999.07, which rounds back to 999, so without the snap the total would stay
  // one short.
  const Row rows[] = {
      {0, 0, 1000, 70},     // 7 % of the way
      {0, 0, 50, 4},        // 3.5 rounds to the even 4
      {0, 0, 64, 4},        // 4.48
      {990, 1000, 1000, 991},  // 990.7
      {999, 1000, 1000, 1000},  // The step no longer moves it: it snaps
      {5, 5, 5, 5},
  };
  for (const Row& row : rows) {
    points->totalPoints = row.total;
    gameHud->displayedValue = row.shown;
    gameHud->totalPointsLastUpdate = row.lastTotal;
    gameHud->incrementTotalPointsAnimation();
    EXPECT_EQ(gameHud->displayedValue, row.next) << row.shown << " to " << row.total;
    // The remembered total catches up at once, even while the shown value lags: 1000 against 70 in
    // the first row.
    EXPECT_EQ(gameHud->totalPointsLastUpdate, row.total);
  }

  // The state is still GAME_OVER from the loop above, so this line is written outside a run too.
  auto* display = world->CreateObject("PointsDisplay")->AddComponent<game::PointsDisplay>();
  display->textMesh = display->gameObject()->AddComponent<engine::TextMesh>();
  points->totalPoints = 12345;
  world->Tick(1.0f / 64.0f);
  EXPECT_EQ(display->textMesh->text, "Points: 12345");
}

TEST(RandomTrickString, EachPickerDrawsItsOwnWordsFollowedByABlank) {
  struct Row {
    std::string (*pick)();
    std::set<std::string> words;
  };
  const Row rows[] = {
      {game::RandomTrickString::RandomWordStringLow, {"meh", "acceptable", "space-cadet", "tiny", "mini"}},
      {game::RandomTrickString::RandomWordStringMedium, {"alright", "surf-style", "decent", "acceptable"}},
      {game::RandomTrickString::RandomWordStringLarge, {"mad-decent", "steezy", "fly", "fabulous"}},
      {game::RandomTrickString::RandomWordStringHuge, {"huge", "mad-steezy", "breathtaking", "magnificent", "marvelous"}},
      {game::RandomTrickString::RandomWordStringMonster,
       {"holy $%##", "wow", "gruesome", "#swag", "nail-biting", "tyre-melting"}},
  };
  // A fixed seed makes the draws repeatable, so the check for the full set cannot fail by chance
  // on one run and pass on the next.
  engine::Random::Seed(7);
  for (const Row& row : rows) {
    std::set<std::string> seen;
    for (int i = 0; i < 400; ++i) {
      std::string word = row.pick();
      // Ends the test on a missing blank, since pop_back would then cut a letter off the word.
      ASSERT_EQ(word.back(), ' ');
      word.pop_back();
      EXPECT_TRUE(row.words.count(word)) << word;
      seen.insert(word);
    }
    // The check in the loop catches a foreign word; this one catches a listed word that is not
    // drawn in 400 tries.
    EXPECT_EQ(seen, row.words);
  }
}

}  // namespace
