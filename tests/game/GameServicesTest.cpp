// The one owner of the game's process state: every World starts with fresh game state, and the
// statics called with no world neither crash nor reach a world.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/GameServices.h"
#include "game/frame/FrameFixture.h"
#include "game/frame/helpers/BrimbleHelper.h"
#include "game/frame/hints/HintManager.h"
#include "game/frame/input/VibrationSingleton.h"
#include "game/frame/platform/GameMessageDisplay.h"
#include "game/frame/save/SaveGame.h"
#include "game/frame/settings/SettingsManager.h"
#include "game/frame/startup/Gdpr.h"
#include "game/frame/startup/TestSceneLoader.h"
#include "game/frame/text/Localization.h"
#include "game/frontend/leaderboard/LeaderboardScreenUpdater.h"
#include "game/play/GameStates.h"
#include "game/play/hud/BonusDisplay.h"
#include "game/play/screens/PreGameScreen.h"
#include "game/play/session/LevelData.h"
#include "game/play/track/DirectionChecker.h"
#include "game/vehicle/VehicleServices.h"

namespace {

using game::GameMessageDisplay;
using game::GameStates;
using game::PlatformMobile;
using game::SaveGame;
using testsupport::FrameTest;

// Statics such as GameStates::currentState answer from whichever world is current, and these tests
// watch that link while worlds are made, switched and destroyed. A table of state pieces is
// carried through two worlds in turn, two tests keep two worlds alive together, and one carries
// sign-in settings across a change of world. The fixture makes a world before each body, which may
// reset or replace it, since teardown accepts an empty pointer. The test that needs no world
// therefore stands outside the fixture.
class GameServicesTest : public FrameTest {};

// One piece of game state: how a run changes it, and whether it reads as a new world's.
struct Piece {
  const char* what;
  // Gets the world for the pieces that build objects or step frames; the rest go through statics
  // and ignore it.
  std::function<void(engine::World&)> change;
  // Takes no world, so it answers for the current one. Where it joins several conditions, one
  // changed value is enough to make it false after the run, while the second world must meet them
  // all.
  std::function<bool()> fresh;
};

// Order matters: a piece is checked as fresh just before its own change, so an earlier entry that
// touches a later one's state would fail that later check.
std::vector<Piece> Pieces() {
  return {
      {"game state", [](engine::World&) { GameStates::currentState = GameStates::GAME_OVER; },
       [] { return GameStates::currentState == GameStates::PREGAME; }},
      {"message queue", [](engine::World&) { GameMessageDisplay::AddMessage("Signed in"); },
       [] { return GameMessageDisplay::pendingMessages().empty(); }},
      {"listener lists",
       [](engine::World&) {
         game::BrimbleHelper::ApplicationPaused.Subscribe([] {});
         game::BrimbleSocial::OnAuthenticationChanged.Subscribe([](bool) {});
       },
       [] {
         return !game::BrimbleHelper::ApplicationPaused.HasSubscribers() &&
                !game::BrimbleSocial::OnAuthenticationChanged.HasSubscribers();
       }},
      {"cloud variables", [](engine::World&) { game::CloudSave::SetString("CloudSave", "<xml/>"); },
       [] { return game::CloudSave::GetString("CloudSave").empty(); }},
      {"consent flags", [](engine::World&) { game::Gdpr::Initialize(); },
       [] { return !game::Gdpr::IsInitialized(); }},
      {"log history",
       [](engine::World&) {
         game::BrimbleDebug::Initialize();
         game::BrimbleDebug::Log("kept in the history");
       },
       [] { return game::BrimbleDebug::instance() == nullptr && game::BrimbleDebug::logs().empty(); }},
      {"hot-key clean-ups", [](engine::World&) { game::TestSceneLoader::Cleanup(); },
       [] { return game::TestSceneLoader::cleanupCount() == 0; }},
      {"text service",
       [](engine::World& w) { w.CreateObject("Localization")->AddComponent<game::Localization>(); },
       [] { return !game::Localization::i; }},
      {"event state",
       [](engine::World&) {
         // Values here must differ from the fresh ones, or the check after the run could not tell
         // them apart: DriftTracksPosition goes from 0 to 3.
         game::PreGameScreen::IsReloadingEventScene = true;
         game::DirectionChecker::state = game::DirectionChecker::WRONG_DIRECTION;
         game::LevelData::DriftTracksPosition = 3;
         game::BuildVibrationObject(engine::World::Current());
         game::VibrationSingleton::Pause();
       },
       [] {
         return !game::PreGameScreen::IsReloadingEventScene &&
                game::DirectionChecker::state == game::DirectionChecker::CORRECT_DIRECTION &&
                game::LevelData::DriftTracksPosition == 0 && !game::VibrationSingleton::instance();
       }},
      {"car ties",
       [](engine::World&) { game::VehicleServices::Get().getInt = [](std::string_view, int32_t) { return 1; }; },
       [] { return !game::VehicleServices::Get().getInt && game::VehicleServices::Get().actionValue; }},
      {"scoring state",
       [](engine::World&) {
         game::HintManager::ActivateSpecialCircumstance(game::HintManager::HintSpecialType::Spinnouts);
         game::BonusDisplay::AddTrick("Donut", 500);
         (*game::LeaderboardScreenUpdater::m_KnownBestScoresPerLeaderboard)[14] = 4500;
         (*game::LeaderboardScreenUpdater::m_KnownRankPerLeaderboard)[14] = 3;
       },
       [] {
         return !game::HintManager::IsActive(game::HintManager::HintSpecialType::Spinnouts) &&
                game::BonusDisplay::bonusAmount->empty() && game::BonusDisplay::trickDisplay->empty() &&
                !game::BonusDisplay::isBonusFadingIn && !game::BonusDisplay::isTrickFadingIn &&
                game::LeaderboardScreenUpdater::GetBestScore(game::Leaderboard(14)) == 0 &&
                game::LeaderboardScreenUpdater::GetRank(game::Leaderboard(14)) == 0;
       }},
      // Last: the platform it makes subscribes and writes a cloud copy of its own.
      {"save dictionary",
       [](engine::World& w) {
         // Comes before SetInt because a write made with no save game loaded is dropped, as the
         // test without a world shows.
         dynamic_cast<PlatformMobile*>(game::Platform::Get())->ProcessAuthentication(false);
         SaveGame::SetInt("TotalLevelsPlayed", 7);
         SaveGame::Save();
         // At 64 frames a second, 80 frames are 1.25 s, enough for the delayed write to land and
         // blobWrites to leave 0.
         testsupport::Step(w, 80);  // The write-behind's 1.1 s
       },
       [] { return !PlatformMobile::saveKeys().Find("TotalLevelsPlayed") && PlatformMobile::blobWrites() == 0; }},
  };
}

TEST_F(GameServicesTest, ASecondWorldStartsWithFreshGameState) {
  const std::vector<Piece> pieces = Pieces();
  for (const Piece& p : pieces) {
    EXPECT_TRUE(p.fresh()) << p.what << " in the first world, before the run";
    p.change(*world);
    // Proves that the change took hold; without it, a predicate stuck at true would pass in both
    // worlds.
    EXPECT_FALSE(p.fresh()) << p.what << " in the first world, after the run";
  }
  // The old world goes first, so the two never overlap. Assigning directly would build the second
  // while the first was still alive.
  world.reset();
  world = std::make_unique<engine::World>();
  for (const Piece& p : pieces) EXPECT_TRUE(p.fresh()) << p.what << " in the second world";
  // Wider than the table's last entry, which looks for one key: no key at all may carry over.
  EXPECT_TRUE(PlatformMobile::saveKeys().empty());
}

TEST_F(GameServicesTest, EachLiveWorldKeepsItsOwnState) {
  engine::World& first = *world;
  GameStates::currentState = GameStates::RUNNING;
  GameMessageDisplay::AddMessage("first");
  {
    engine::World second;  // Current from now on
    EXPECT_EQ(GameStates::currentState, GameStates::PREGAME);
    EXPECT_TRUE(GameMessageDisplay::pendingMessages().empty());
    GameStates::currentState = GameStates::PAUSED;
    // Moves the statics back to the first world without destroying the second, whose PAUSED must
    // still be there at the next switch.
    first.MakeCurrent();
    EXPECT_EQ(GameStates::currentState, GameStates::RUNNING);
    ASSERT_EQ(GameMessageDisplay::pendingMessages().size(), 1u);
    EXPECT_EQ(GameMessageDisplay::pendingMessages().front().msg, "first");
    // Also leaves the second world current as the scope ends, so the check after it covers the
    // current world being destroyed and the older live one taking over.
    second.MakeCurrent();
    EXPECT_EQ(GameStates::currentState, GameStates::PAUSED);
  }
  EXPECT_EQ(engine::World::CurrentOrNull(), &first);
  EXPECT_EQ(GameStates::currentState, GameStates::RUNNING);
}

// Notes a message for the player when it is destroyed.
class MessageOnDestroy : public engine::Behaviour {
 public:
  // Names no world, so the message lands in whichever state the statics reach while the owner is
  // being torn down.
  void OnDestroy() override { GameMessageDisplay::AddMessage("gone"); }
};

TEST_F(GameServicesTest, AnOlderWorldEndingReachesItsOwnStateNotTheNewerOnes) {
  world->CreateObject("Noter")->AddComponent<MessageOnDestroy>();
  auto newer = std::make_unique<engine::World>();
  // Runs OnDestroy while the newer world is the current one. The message must go to the dying
  // world's queue, and the newer world must be current afterwards.
  world.reset();
  EXPECT_EQ(engine::World::CurrentOrNull(), newer.get());
  EXPECT_TRUE(GameMessageDisplay::pendingMessages().empty());
}

TEST(GameServicesWithoutAWorld, StaticsAnswerDefaultsAndNothingReachesTheNextWorld) {
  ASSERT_EQ(engine::World::CurrentOrNull(), nullptr);
  testsupport::LogCapture log;
  EXPECT_EQ(game::Platform::Get(), nullptr);
  SaveGame::SetInt("TotalLevelsPlayed", 3);
  SaveGame::Save();
  // The default of -1 can be mistaken neither for the 3 just written nor for a plain zero.
  EXPECT_EQ(SaveGame::GetInt("TotalLevelsPlayed", -1), -1) << "no world, no save: the write is dropped";
  EXPECT_TRUE(log.Contains("Tried to Set save key before loading save game: TotalLevelsPlayed"));
  // Unlike the save write, these changes do hold with no world, but only until one is made.
  GameStates::currentState = GameStates::PAUSED;
  GameMessageDisplay::AddMessage("no world");
  EXPECT_EQ(GameStates::currentState, GameStates::PAUSED);
  EXPECT_EQ(GameMessageDisplay::pendingMessages().size(), 1u);
  game::BrimbleDebug::Log("plain");
  EXPECT_EQ(log.lines.back(), "plain");

  {
    engine::World world;
    EXPECT_EQ(GameStates::currentState, GameStates::PREGAME);
    EXPECT_TRUE(GameMessageDisplay::pendingMessages().empty());
  }
  // The world made its services: what was done before it is gone for good.
  EXPECT_EQ(GameStates::currentState, GameStates::PREGAME);
  // The queue held one message before the world was made; it must not come back when that world
  // ends.
  EXPECT_TRUE(GameMessageDisplay::pendingMessages().empty());
}

TEST_F(GameServicesTest, ASignInSetToFailInOneWorldDoesNotFailTheNext) {
  game::BrimbleSocial::SetFailSignIn(true);
  game::BrimbleSocial::SetAnswerDelay(0.5);
  world.reset();
  world = std::make_unique<engine::World>();
  std::vector<bool> told;
  // Subscribed after the new world exists, because listener lists belong to a world, and before
  // Instance(), so that no answer is missed.
  game::BrimbleSocial::OnAuthenticationChanged.Subscribe([&told](bool signedIn) { told.push_back(signedIn); });
  game::BrimbleSocial::Instance();
  // A delay of 0.5 s carried over would take 32 frames at 64 a second, leaving the list empty
  // after 3; a carried-over failure would record false.
  testsupport::Step(*world, 3);  // Answered a frame after the ask, with no delay
  EXPECT_EQ(told, std::vector<bool>{true});
  EXPECT_TRUE(game::BrimbleSocial::existing()->IsSignedIn());
}

}  // namespace
