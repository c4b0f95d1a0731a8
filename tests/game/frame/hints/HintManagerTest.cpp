// Loading-screen hints: the pick over a seeded random source (no repeats among the last three,
// armed circumstances shown once, the best priority kept even when it was shown last or is
// negative), and the loading scene's label on the overworld load, on other loads and without a
// manager.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/frame/FrameFixture.h"
#include "game/frame/fades/AutoFade.h"
#include "game/frame/fades/GUI_LoadingScreenHint.h"
#include "game/frame/hints/HintManager.h"
#include "game/scenes/GameScenes.h"

namespace {

using game::GameplayHint;
using game::HintManager;
using testsupport::FrameTest;
using testsupport::LogCapture;
using Type = HintManager::HintSpecialType;

// Checks which hint a loading screen picks and when its label shows it. The fixture builds a
// manager over a given list; GetNextHint then weighs priority, armed circumstances and the recent
// hints, records its choice and logs it, so the tests read both the returned key and the log.
// Circumstances are armed through static calls and disarmed by a successful pick. Loops over cases
// call Fresh and make the world current again before building a manager, because a second manager
// in the same world gives way to the first. The last test runs a real faded load.
const char* const kNoValidHint = "Hint manager has a bug where it couldn't chose any valid hint";

class Hints : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    world->MakeCurrent();
  }
  // A manager over `hints`, made the way the first scene's service group makes it.
  HintManager* Manager(std::vector<GameplayHint> hints) {
    engine::GameObject* object = game::BuildHintObject(*world);
    // The object comes with its collection and manager already attached; the list is filled in
    // afterwards, before the first pick.
    object->GetComponent<game::HintCollection>()->hints = std::move(hints);
    HintManager* manager = HintManager::instance();
    // Holds only if no earlier manager is alive in this world, so a test calls this once for each
    // fresh world.
    EXPECT_EQ(manager, object->GetComponent<HintManager>());
    return manager;
  }
};

// The keys run from txt_general_0 to count - 1. Tests recognise a general hint by that prefix, so
// other hints must not use it.
std::vector<GameplayHint> General(int count, int priority = 0) {
  std::vector<GameplayHint> hints;
  for (int i = 0; i < count; ++i) hints.push_back({"txt_general_" + std::to_string(i), Type::Undefined, priority});
  return hints;
}

TEST_F(Hints, EqualHintsNeverRepeatOneOfTheLastThree) {
  for (uint32_t seed : {1u, 7u, 2024u}) {
    SCOPED_TRACE(seed);
    Fresh();
    world->MakeCurrent();
    engine::Random::Seed(seed);
    // Four hints is the smallest list that can satisfy this: with three recent ones ruled out,
    // exactly one is left for each later pick.
    HintManager* manager = Manager(General(4));
    std::vector<std::string> shown;
    for (int pick = 0; pick < 24; ++pick) shown.push_back(manager->GetNextHint());
    // Slides a window of four over the 24 picks, from picks 0 to 3 up to picks 20 to 23. Four
    // different keys in each window mean no hint came back within three picks. Adding 4 to i,
    // instead of subtracting it from the unsigned size, avoids wrap-around on a short list.
    for (std::size_t i = 0; i + 4 <= shown.size(); ++i) {
      std::set<std::string> window(shown.begin() + static_cast<std::ptrdiff_t>(i),
                                   shown.begin() + static_cast<std::ptrdiff_t>(i) + 4);
      EXPECT_EQ(window.size(), 4u) << "picks " << i << " to " << i + 3;
      EXPECT_EQ(window.count(""), 0u);
    }
    // The recent list stays at its limit however many picks were made.
    EXPECT_EQ(static_cast<int>(manager->recentHints.size()), HintManager::RECENT_HINT_LIMIT);
  }
}

TEST_F(Hints, AnArmedCircumstanceShowsItsHintOnceThenDisarms) {
  struct Case {
    Type armed;
    std::set<std::string> firstPick;  // What the pick right after arming may show
  };
  const Case cases[] = {
      {Type::Spinnouts, {"txt_spin_a", "txt_spin_b"}},
      {Type::Crashes, {"txt_crash"}},
      // An armed circumstance with no hint of its own leaves the general hints.
      {Type::NoDrifting, {"txt_general_0", "txt_general_1", "txt_general_2", "txt_general_3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.armed));
    Fresh();
    world->MakeCurrent();
    engine::Random::Seed(3);
    std::vector<GameplayHint> hints = General(4);
    // Priority 1 beats the general hints' 0, so an armed hint wins the next pick. The two spin
    // hints are split by the crash hint, so matching ones need not be neighbours in the list.
    hints.push_back({"txt_spin_a", Type::Spinnouts, 1});
    hints.push_back({"txt_crash", Type::Crashes, 1});
    hints.push_back({"txt_spin_b", Type::Spinnouts, 1});
    HintManager* manager = Manager(hints);

    // Not armed: only general hints.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(manager->GetNextHint().rfind("txt_general_", 0), 0u);
    HintManager::ActivateSpecialCircumstance(c.armed);
    EXPECT_TRUE(c.firstPick.count(manager->GetNextHint()));
    // Picking disarms the circumstance even when no hint belonged to it, as with NoDrifting, where
    // a general hint was shown instead.
    EXPECT_FALSE(HintManager::IsActive(c.armed));
    // The load after that is back to the general hints.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(manager->GetNextHint().rfind("txt_general_", 0), 0u);
  }
}

// Priority outranks recency. In "lower first" the first pick puts txt_high among the recent hints,
// yet the second must choose it again over the unused txt_low. In "all negative" -1 has to beat
// -3, which would fail if the search for the best started from 0.
TEST_F(Hints, TheBestPriorityIsKeptWhenItWasShownLastOrIsNegative) {
  struct Case {
    const char* name;
    std::vector<GameplayHint> hints;
    std::string expected;  // Every pick, the first and the one after it
  };
  const Case cases[] = {
      {"lower first", {{"txt_low", Type::Undefined, 0}, {"txt_high", Type::Undefined, 2}}, "txt_high"},
      {"higher first", {{"txt_high", Type::Undefined, 2}, {"txt_low", Type::Undefined, 0}}, "txt_high"},
      {"all negative", {{"txt_low", Type::Undefined, -3}, {"txt_high", Type::Undefined, -1}}, "txt_high"},
      {"armed outranks", {{"txt_low", Type::Undefined, 0}, {"txt_high", Type::Crashes, 5}}, "txt_high"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    world->MakeCurrent();
    engine::Random::Seed(11);
    HintManager* manager = Manager(c.hints);
    LogCapture log;
    for (int pick = 0; pick < 2; ++pick) {
      // Armed again before each pick because the previous pick disarmed it. Only "armed outranks"
      // depends on this; the other lists have no Crashes hint.
      HintManager::ActivateSpecialCircumstance(Type::Crashes);
      EXPECT_EQ(manager->GetNextHint(), c.expected) << "pick " << pick;
    }
    EXPECT_FALSE(log.Contains(kNoValidHint));
    // The second pick showed the recent hint again.
    EXPECT_TRUE(log.Contains("Recently used: True"));
    EXPECT_TRUE(log.Contains("Chosen hint index: "));
  }
}

// The only hint needs Spinnouts while Crashes is armed, so nothing qualifies. A failed pick
// returns an empty key, adds nothing to the recent list and leaves the circumstance armed for a
// later pick.
TEST_F(Hints, NothingToPickLogsTheErrorAndKeepsTheCircumstancesArmed) {
  engine::Random::Seed(5);
  HintManager* manager = Manager({{"txt_spin", Type::Spinnouts, 0}});
  HintManager::ActivateSpecialCircumstance(Type::Crashes);
  LogCapture log;
  EXPECT_EQ(manager->GetNextHint(), "");
  EXPECT_TRUE(log.Contains(kNoValidHint));
  EXPECT_FALSE(log.Contains("Chosen hint index: "));
  EXPECT_TRUE(HintManager::IsActive(Type::Crashes));
  EXPECT_TRUE(manager->recentHints.empty());
}

TEST_F(Hints, ALaterManagerGivesWayToTheFirst) {
  HintManager* first = Manager(General(4));
  first->GetNextHint();
  // Held through a Ref because it reads as empty once the object is destroyed; a raw pointer would
  // be left dangling and could not be tested.
  engine::Ref<engine::GameObject> later = game::BuildHintObject(*world);
  world->Tick(testsupport::kFrame);
  EXPECT_FALSE(later);
  EXPECT_EQ(HintManager::instance(), first);
  // The first manager keeps its history: the one pick made before the later manager appeared is
  // still recorded.
  EXPECT_EQ(first->recentHints.size(), 1u);
}

// The label is switched on by the target scene alone, so an overworld load without a manager shows
// an empty label and logs the error. For targets 40 and 21 the label is off and no hint is drawn,
// which leaves the recent list empty.
TEST_F(Hints, TheLoadingSceneShowsAHintOnlyOnTheOverworldLoad) {
  struct Case {
    int target;
    bool manager;
    bool labelShown;
    bool picked;  // A hint was chosen (its text shown)
    bool error;   // The missing manager was logged
  };
  const Case cases[] = {
      {6, true, true, true, false},
      {40, true, false, false, false},
      {21, true, false, false, false},
      {6, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target << (c.manager ? " with" : " without") << " a manager");
    Fresh();
    world->MakeCurrent();
    engine::Random::Seed(9);
    // LoadLevel refuses numbers that are not in the scene table, so the scenes have to be
    // registered before the request.
    game::RegisterGameScenes(world->scenes());
    HintManager* manager = c.manager ? Manager(General(4)) : nullptr;
    // Capturing starts before the request so that lines logged while the loading scene is being
    // set up are included.
    LogCapture log;
    ASSERT_TRUE(game::AutoFade::LoadLevel(c.target, 0.25f, 1.0f, engine::Vec4(1.0f)));
    // The 0.25 s fade-out takes 16 frames of 1/64 s, well inside the limit of 200. The limit keeps
    // a load that never arrives from hanging the test, and the ASSERT after it reports that case.
    for (int i = 0; i < 200 && world->activeScene().number != 3; ++i) world->Tick(testsupport::kFrame);
    ASSERT_EQ(world->activeScene().number, 3);

    auto* shower = world->FindObjectOfType<game::GUI_LoadingScreenHint>();
    ASSERT_NE(shower, nullptr);
    engine::GameObject* label = shower->hintText.get();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->activeSelf(), c.labelShown);
    std::string text = label->GetComponent<engine::Text>()->text;
    EXPECT_EQ(log.Contains("Chosen hint index: "), c.picked);
    EXPECT_EQ(log.Contains("No hint manager"), c.error);
    if (c.picked) {
      EXPECT_EQ(text.rfind("txt_general_", 0), 0u) << text;
      // Exactly one hint is drawn for the whole load, by the same manager that was built in the
      // scene before it.
      EXPECT_EQ(manager->recentHints.size(), 1u);
      EXPECT_EQ(HintManager::instance(), manager);  // Kept across the scene change
    } else {
      EXPECT_EQ(text, "");
      if (manager) {
        EXPECT_TRUE(manager->recentHints.empty());
      }
    }
  }
}

}  // namespace
