// The main menu: pages side by side, the camera's glide between them and its back step, the
// opening page after an event or a leaderboard replay, the leaderboard page's flag and notices,
// the settings page's two ways out, and the menu keys after every way out of an event.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/VirtualPad.h"
#include "engine/platform/StoreService.h"
#include "engine/render/Camera.h"
#include "game/frame/input/ControlSchemeManager.h"
#include "game/frame/platform/BrimbleSocial.h"
#include "game/frame/platform/GameMessageDisplay.h"
#include "game/frame/platform/LeaderboardTypes.h"
#include "game/frontend/leaderboard/LeaderboardScreenUpdater.h"
#include "game/frontend/menu/MainMenuNavigation.h"
#include "game/frontend/menu/MenuCameraQualitySettings.h"
#include "game/frontend/menu/MenuNavigation.h"
#include "game/frame/save/SaveGame.h"
#include "game/frontend/menu/MainMenuFixture.h"

namespace {

using game::CameraMover;
using game::LeaderboardScreenUpdater;
using game::UIStateCache;
using testsupport::Step;
using Target = CameraMover::Target;

// Drives the real menu scene through the fixture's helpers and reads the results from live objects
// and static state: camera position, selected control, quit request, and the flags of UIStateCache
// and LeaderboardScreenUpdater. A typical test opens the scene, asks CameraMover for a page or
// sends a key, waits with Settle, then compares currentTarget and the camera position with
// GoalFor. The wait matters, because a page request made while the camera still glides is refused.
// Tests that provoke a quit request reset it at their end, since it is kept by engine::Application
// and not by the world.
class MainMenu : public testsupport::MainMenuTest {};

// Puts the camera straight onto each page's goal, with no glide, so that the layout is checked
// apart from the movement.
TEST_F(MainMenu, EveryPageHasItsAnchorTitleFirstControlAndBackAndIsCentredFromItsGoal) {
  OpenMenu();
  CameraMover* mover = Mover();
  ASSERT_TRUE(mover);
  auto* camera = mover->GetComponent<engine::Camera>();
  ASSERT_TRUE(camera);
  EXPECT_TRUE(camera->orthographic);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 38.0f);
  // The cast relies on the Target values running from 0 to kPageCount - 1 without a gap.
  for (int p = 0; p < CameraMover::kPageCount; ++p) {
    auto page = static_cast<Target>(p);
    std::string anchorPath = CameraMover::AnchorPath(page);
    SCOPED_TRACE(anchorPath);
    engine::GameObject* anchor = mover->AnchorOf(page);
    ASSERT_TRUE(anchor);
    EXPECT_EQ(PathOf(anchor), anchorPath);
    // Cuts the 13 characters of "/CameraTarget" off the end: Canvas/Settings/CameraTarget becomes
    // Canvas/Settings, the root under which Title and Back are looked up.
    std::string pagePath = anchorPath.substr(0, anchorPath.size() - std::string("/CameraTarget").size());
    EXPECT_NE(TextAt(pagePath + "/Title"), "<none>");
    EXPECT_NE(TextAt(pagePath + "/Title"), "");
    ASSERT_TRUE(mover->FirstSelectedOf(page));
    EXPECT_TRUE(mover->FirstSelectedOf(page)->activeInHierarchy());
    // The main page is where stepping back ends, and cancel there quits, so no Back control is
    // asked of it.
    if (page != Target::MainMenu) {
      EXPECT_TRUE(world->Find(pagePath + "/Back")) << "every page can be left";
    }

    // Seen from its goal, the page's anchor is in the middle of the screen and its neighbours
    // are off it.
    mover->transform().SetPosition(mover->GoalFor(page));
    engine::Vec3 centre = camera->WorldToScreenPoint(anchor->transform().position());
    EXPECT_NEAR(centre.x, camera->pixelWidth() * 0.5f, 0.5f);
    EXPECT_NEAR(centre.y, camera->pixelHeight() * 0.5f, 0.5f);
    for (int q = 0; q < CameraMover::kPageCount; ++q) {
      if (q == p) continue;
      engine::Vec3 other = camera->WorldToScreenPoint(mover->AnchorOf(static_cast<Target>(q))->transform().position());
      // Half a screen width from the centre is the screen's edge. On a screen 1280 pixels wide the
      // centre is 640, so a neighbour's anchor has to fall below 0 or above 1280. The absolute
      // value covers neighbours on both sides.
      EXPECT_GT(std::abs(other.x - centre.x), camera->pixelWidth() * 0.5f) << "page " << q << " is in view";
    }
  }
  for (const char* content : {"Canvas/Challenges/Content", "Canvas/Leaderboard/Content", "Canvas/SelectCar/Content",
                              "Canvas/Settings/Content", "Canvas/Audio/Content", "Canvas/Graphics/Content",
                              "Canvas/ResetProgress/Content", "Canvas/Credits/Content",
                              "Canvas/Controls/PC/KeyboardControls/Content", "Canvas/Controls/PC/XboxControls/Content",
                              "Canvas/Controls/PC/PS4Controls/Content"}) {
    EXPECT_TRUE(world->Find(content)) << content;
  }
  for (const char* consoleOnly : {"Canvas/Settings/Consoles", "Canvas/Controls/PS4", "Canvas/Controls/XBone"}) {
    EXPECT_FALSE(world->Find(consoleOnly)) << consoleOnly << " is shown";
  }
  EXPECT_TRUE(world->Find("EventSystem"));
  EXPECT_TRUE(world->Find("AudioForUI"));
}

// The page to go back to is fixed per page and is no history of visits. The fourth case shows it:
// the third has ended on MainMenu, Challenges is entered from there, and cancel still leads to
// SelectEvent.
TEST_F(MainMenu, CancelStepsBackByThePageTableAndQuitsFromTheMainPage) {
  OpenMenu();
  CameraMover* mover = Mover();
  struct Case {
    Target page;
    Target back;
    bool escapeKey;
  };
  // Rows alternate between the UICancel action and the Escape key, so both inputs are tried along
  // the table without running each page twice.
  const Case cases[] = {
      {Target::Settings, Target::MainMenu, false},         {Target::SelectEvent, Target::MainMenu, true},
      {Target::SelectCar, Target::MainMenu, false},        {Target::Challenges, Target::SelectEvent, true},
      {Target::Leaderboard, Target::SelectEvent, false},   {Target::Credits, Target::MainMenu, true},
      {Target::Controls, Target::Settings, false},         {Target::ViewControls, Target::Controls, true},
      {Target::ResetProgress, Target::Settings, false},    {Target::AudioSettings, Target::Settings, true},
      {Target::GraphicsSettings, Target::Settings, false}, {Target::KeyboardControls, Target::ViewControls, true},
      {Target::XboxControls, Target::ViewControls, false}, {Target::PS4Controls, Target::ViewControls, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.page));
    // Needs the previous glide to be over, otherwise the request returns false; the Settle at the
    // end of each round sees to that.
    ASSERT_TRUE(mover->MoveTo(c.page));
    Settle();
    ASSERT_EQ(mover->currentTarget, c.page);
    c.escapeKey ? Press(SDL_SCANCODE_ESCAPE) : Cancel();
    Settle();
    EXPECT_EQ(mover->currentTarget, c.back);
    EXPECT_EQ(mover->transform().position(), mover->GoalFor(c.back));
    EXPECT_EQ(Selected(), mover->FirstSelectedOf(c.back));
    EXPECT_FALSE(engine::Application::quitRequested());
  }
  // A value past the table does nothing.
  mover->currentTarget = static_cast<Target>(15);
  // Only currentTarget was changed, so the camera still stands at the last case's goal. An unknown
  // page must neither start a glide nor be taken for the main page, where cancel would quit.
  Cancel();
  EXPECT_EQ(static_cast<int>(mover->currentTarget), 15);
  EXPECT_FALSE(mover->isAnimating);
  EXPECT_FALSE(engine::Application::quitRequested());

  // Written directly, without a glide: cancel decides by currentTarget and not by where the camera
  // stands, which is still over ViewControls.
  mover->currentTarget = Target::MainMenu;
  Cancel();
  EXPECT_TRUE(engine::Application::quitRequested()) << "cancel on the main page quits";
  // Other tests expect no quit request at their start, so this one must not leave its own behind.
  engine::Application::ResetQuit();
}

TEST_F(MainMenu, APageRequestDuringTheGlideIsDroppedAndTheCameraEndsExactlyOnItsGoal) {
  OpenMenu();
  CameraMover* mover = Mover();
  const engine::Vec3 start = mover->transform().position();
  EXPECT_EQ(start, mover->GoalFor(Target::MainMenu));
  const engine::Vec3 goal = mover->GoalFor(Target::Settings);
  EXPECT_EQ(goal.y, start.y) << "the camera keeps its own height";

  ASSERT_TRUE(mover->MoveToSettings());
  int frames = 0;
  // Four of the glide's ten frames, which leaves the camera between the two pages for the refused
  // request below.
  Step(*world, 4);
  frames += 4;
  EXPECT_TRUE(mover->isAnimating);
  EXPECT_NE(mover->transform().position(), goal) << "still gliding";
  // A refused request returns false and is not remembered either: the camera later ends on the
  // Settings goal, not on the one for Credits.
  EXPECT_FALSE(mover->MoveToCredits()) << "0.08 s into the glide";
  EXPECT_EQ(mover->currentTarget, Target::Settings);
  // The limit of 64 frames lets a glide that never ends fail the count below instead of hanging
  // the test.
  while (mover->isAnimating && frames < 64) {
    Step(*world, 1);
    ++frames;
  }
  // 0.15 s of 1/64 s frames: ten smoothing steps, then the camera is put on the goal.
  EXPECT_EQ(frames, 10);
  // Exact equality, with no tolerance, holds only because the last frame assigns the goal;
  // smoothing alone would stop just short of it.
  EXPECT_EQ(mover->transform().position(), goal);
  EXPECT_TRUE(mover->MoveToCredits()) << "the next request after the glide is taken";
}

TEST_F(MainMenu, LeavingAnEventStartedFromTheEventPageOpensOnThatPage) {
  // Set before the scene loads, because the menu reads the flag while it opens.
  UIStateCache::SpawnInMainMenuEventList = true;
  OpenMenu();
  CameraMover* mover = Mover();
  EXPECT_EQ(mover->currentTarget, Target::SelectEvent);
  // OpenMenu runs two frames and a glide takes ten, so being on the goal already means that the
  // camera was placed there and did not travel.
  EXPECT_EQ(mover->transform().position(), mover->GoalFor(Target::SelectEvent));
  EXPECT_EQ(Selected(), mover->FirstSelectedOf(Target::SelectEvent));
  EXPECT_EQ(PathOf(Selected()), "Canvas/SelectEvent/ModeRow");
  EXPECT_FALSE(UIStateCache::SpawnInMainMenuEventList) << "the flag is used once";
  EXPECT_FALSE(game::MainMenuNavigation::IsInTopMainMenu);

  // The second opening has the flag unset and shows the ordinary start page, with the Events
  // button selected.
  Fresh();
  OpenMenu();
  EXPECT_EQ(Mover()->currentTarget, Target::MainMenu);
  EXPECT_EQ(PathOf(Selected()), "Canvas/MainMenu/Events");
  EXPECT_TRUE(game::MainMenuNavigation::IsInTopMainMenu);
}

TEST_F(MainMenu, AfterALeaderboardReplayTheMenuOpensThereAndLeavingItClosesThePageOnce) {
  UIStateCache::ReturnToMainMenuLeaderboardsAfterReplay = true;
  OpenMenu();
  Settle();
  CameraMover* mover = Mover();
  EXPECT_EQ(mover->currentTarget, Target::Leaderboard);
  EXPECT_EQ(mover->transform().position(), mover->GoalFor(Target::Leaderboard));
  LeaderboardScreenUpdater* board = LeaderboardScreenUpdater::Instance();
  ASSERT_TRUE(board);
  EXPECT_EQ(board->stateChanges, 1) << "entered once";
  EXPECT_TRUE(LeaderboardScreenUpdater::LeaderboardScreenIsActive);
  // Unlike the event page's flag, this one stays set while the leaderboard page is open; leaving
  // the page is what clears it.
  EXPECT_TRUE(UIStateCache::ReturnToMainMenuLeaderboardsAfterReplay);

  Cancel();
  Settle();
  EXPECT_EQ(mover->currentTarget, Target::SelectEvent);
  EXPECT_FALSE(UIStateCache::ReturnToMainMenuLeaderboardsAfterReplay);
  EXPECT_FALSE(LeaderboardScreenUpdater::LeaderboardScreenIsActive);
  // Moves between other pages leave the page alone.
  LeaderboardScreenUpdater::LeaderboardScreenIsActive = true;
  // The active flag was set by hand as a marker. Going from SelectEvent to Challenges does not
  // leave the leaderboard page, so the closing step must not run and the marker has to survive.
  ASSERT_TRUE(mover->MoveToChallenges());
  Settle();
  EXPECT_TRUE(LeaderboardScreenUpdater::LeaderboardScreenIsActive);
  // Still 1 after the cancel and the move to Challenges, so neither of them was counted as another
  // entry.
  EXPECT_EQ(board->stateChanges, 1);
}

TEST_F(MainMenu, EveryWayOffTheLeaderboardPageClearsItsReturnFlag) {
  OpenMenu();
  auto* nav = world->Find("Canvas/MainMenu")->GetComponent<game::MainMenuNavigation>();
  auto* boardNav = world->Find("Canvas/Leaderboard")->GetComponent<game::LeaderboardMenuNavigation>();
  using Leave = void (game::LeaderboardMenuNavigation::*)();
  // Pointers to the page's own navigation methods, so that one loop body can take each exit in
  // turn.
  const Leave ways[] = {&game::LeaderboardMenuNavigation::GoToMainMenu,
                        &game::LeaderboardMenuNavigation::GoToChallenges,
                        &game::LeaderboardMenuNavigation::GoToSelectEvent,
                        &game::LeaderboardMenuNavigation::GoToSelectCar};
  for (Leave leave : ways) {
    // The main page's navigation object is used in every round, though the camera stands on the
    // page the last exit led to; the request does not depend on the page in view.
    nav->GoToLeaderboards();
    Settle();
    ASSERT_EQ(Mover()->currentTarget, Target::Leaderboard);
    ASSERT_TRUE(UIStateCache::ReturnToMainMenuLeaderboardsAfterReplay);
    (boardNav->*leave)();
    Settle();
    EXPECT_NE(Mover()->currentTarget, Target::Leaderboard);
    EXPECT_FALSE(UIStateCache::ReturnToMainMenuLeaderboardsAfterReplay) << "a later run would skip its own screens";
    EXPECT_FALSE(LeaderboardScreenUpdater::LeaderboardScreenIsActive);
  }
  // A leaderboard request during a glide opens nothing.
  ASSERT_TRUE(Mover()->MoveToMainMenu());
  // The rounds above have already raised the counter, so it is compared with its value just before
  // the refused request.
  int before = LeaderboardScreenUpdater::Instance()->stateChanges;
  nav->GoToLeaderboards();
  // The flag may be set only once the camera has accepted the move. Set on a refused request, it
  // would stay on with no leaderboard page to leave and so nothing to clear it.
  EXPECT_FALSE(UIStateCache::ReturnToMainMenuLeaderboardsAfterReplay);
  EXPECT_EQ(LeaderboardScreenUpdater::Instance()->stateChanges, before);
}

TEST_F(MainMenu, SettingsSaveRequestsNoSaveAndCancelOneWithItsMessage) {
  OpenMenu();
  auto* settings = world->Find("Canvas/Settings")->GetComponent<game::SettingsMenuNavigation>();
  ASSERT_TRUE(settings);
  ASSERT_TRUE(Mover()->MoveToSettings());
  Settle();
  // The write counter is static and may already be above 0, so both halves of the test compare
  // against this starting value.
  int writes = game::PlatformMobile::blobWrites();
  settings->Save();
  Settle();
  EXPECT_EQ(Mover()->currentTarget, Target::MainMenu);
  // Three seconds give a delayed write time to happen before the count is read.
  Advance(3.0);
  EXPECT_EQ(game::PlatformMobile::blobWrites(), writes) << "Save requests no save";
  EXPECT_TRUE(game::GameMessageDisplay::pendingMessages().empty());

  ASSERT_TRUE(Mover()->MoveToSettings());
  Settle();
  settings->Cancel();
  // The message is read after a single frame, before the wait for the glide, while it is still on
  // the screen.
  Step(*world, 1);
  EXPECT_EQ(TextAt("MessageDisplay/Panel/Label"), "Saving Settings...");
  Settle();
  EXPECT_EQ(Mover()->currentTarget, Target::MainMenu);
  Advance(3.0);
  EXPECT_EQ(game::PlatformMobile::blobWrites(), writes + 1) << "Cancel requests one save";
}

// What each way out of an event leaves the input maps at: a run (driving only), a replay
// (neither), the pre-game and pause screens (menus only).
TEST_F(MainMenu, MenuKeysAndPadWorkAfterEveryWayOutOfAnEvent) {
  struct Case {
    const char* way;
    bool driving, menus;
    float timeScale;
    bool pad;
  };
  const Case cases[] = {{"finished run", true, false, 0.2f, false},
                        {"replay", false, false, 0.0f, true},
                        {"pre-game screen", false, true, 1.0f, false},
                        {"pause screen", false, true, 0.001f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    Fresh();
    // What the event left behind is set after Fresh and before the scene loads, so the menu itself
    // has to put the input maps right while it opens.
    game::ControlSchemeManager::EnableDefaultMap(c.driving);
    game::ControlSchemeManager::EnableUIMap(c.menus);
    engine::Time::SetTimeScale(c.timeScale);
    OpenMenu();
    ASSERT_EQ(PathOf(Selected()), "Canvas/MainMenu/Events");
    if (c.pad) {
      std::string error;
      // The script connects a pad at 4, taps down at 10 and taps A at 16. Each button is released
      // one frame later, so the two presses stay separate; the 20 frames stepped below run past
      // the last entry at 17.
      auto script = engine::InputScript::Parse("4 pad connect\n10 pad:dpdown 1\n11 pad:dpdown 0\n16 pad:a 1\n17 pad:a 0\n",
                                               nullptr, error);
      ASSERT_TRUE(script) << error;
      ASSERT_TRUE(engine::Input::system().devicesAvailable());
      engine::Input::system().SetScript(*script);
      Step(*world, 20);
    } else {
      Press(SDL_SCANCODE_DOWN);
      Press(SDL_SCANCODE_RETURN);
    }
    Settle();
    EXPECT_EQ(Mover()->currentTarget, Target::SelectCar) << "down to the garage button, then submit";
  }
  // The last case sets a time scale of 0.001, which must not reach the tests that follow.
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(MainMenu, MainPageButtonsReachTheOverworldSignInAndTheAchievementsScreen) {
  OpenMenu();
  auto* nav = world->Find("Canvas/MainMenu")->GetComponent<game::MainMenuNavigation>();
  // On this page ExitGame opens the achievements screen. The method of the same name on the
  // controls page does request a quit.
  nav->ExitGame();
  EXPECT_FALSE(engine::Application::quitRequested()) << "the achievements button does not end the program";
  nav->GoToOverworld();
  // The overworld is not loaded at once: the call starts a fade that carries the scene number, and
  // the scene changes later.
  ASSERT_TRUE(game::AutoFade::Fading());
  EXPECT_EQ(game::AutoFade::existing()->NavigateToScene, 6);
  // Allows up to 512 frames, 8 seconds, for the fade and the loading, and stops as soon as scene 6
  // is active.
  for (int i = 0; i < 64 * 8 && SceneNumber() != 6; ++i) Step(*world, 1);
  EXPECT_EQ(SceneNumber(), 6);
}

// Escape closes the store service's screen over the main page and nothing else: the menu stays.
TEST_F(MainMenu, EscapeOnTheAchievementsScreenClosesItAndKeepsTheMenu) {
  OpenMenu();
  world->Find("Canvas/MainMenu")->GetComponent<game::MainMenuNavigation>()->ExitGame();
  engine::StoreService& store = world->GetOrCreateSystem<engine::StoreService>();
  // The screen does not have to be there in the frame of the request, so up to 64 frames are
  // allowed for it.
  for (int i = 0; i < 64 && !store.screen(); ++i) Step(*world, 1);
  ASSERT_NE(store.screen(), nullptr);
  Press(SDL_SCANCODE_ESCAPE);
  Settle();
  EXPECT_EQ(store.screen(), nullptr);
  // The telling check: the menu is on its main page, where an Escape that also reached it would
  // quit the program.
  EXPECT_FALSE(engine::Application::quitRequested());
  EXPECT_EQ(Mover()->currentTarget, Target::MainMenu);
  // The next Escape is the menu's again.
  Press(SDL_SCANCODE_ESCAPE);
  Settle();
  EXPECT_TRUE(engine::Application::quitRequested());
  engine::Application::ResetQuit();
}

TEST_F(MainMenu, TheControlsPageQuitButtonEndsTheProgram) {
  OpenMenu();
  // Called without moving the camera to the controls page; the method does not depend on the page
  // in view.
  world->Find("Canvas/Controls")->GetComponent<game::ControlsMenuNavigation>()->ExitGame();
  EXPECT_TRUE(engine::Application::quitRequested());
  engine::Application::ResetQuit();
}

TEST_F(MainMenu, TheStoreBoardScreenIsOpenedWithTheStoresOwnIdOfTheChosenTrack) {
  game::BrimbleSocial* social = game::BrimbleSocial::Instance();
  // Sign-in takes some frames, and the store's screen is asked for on behalf of a signed-in
  // player.
  Step(*world, 3);
  ASSERT_TRUE(social->IsSignedIn());
  OpenMenu();
  game::LeaderboardSelectOptions* tracks = Tracks();
  ASSERT_TRUE(tracks);
  Modes()->Next();
  tracks->Next();  // Drift_Track_5 on a fresh save
  world->Find("Canvas/Leaderboard")->GetComponent<game::LeaderboardMenuNavigation>()->GoToLeaderboards();
  Step(*world, 2);
  std::string local = game::LeaderboardTypes::LeaderboardName(game::Leaderboard::Drift_Track_5);
  std::string store = social->GetStoreSpecificLeaderboardID(local);
  ASSERT_FALSE(store.empty());
  // If both ids were equal, the last comparison could not tell which of them had been handed to
  // the store.
  ASSERT_NE(store, local);
  const auto& shown = world->GetOrCreateSystem<engine::StoreService>().screensShown();
  // Guards the call to back(), which is undefined on an empty list.
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "leaderboard:" + store);
}

TEST_F(MainMenu, TheGarageLeavesForTheOverworldOnCancelWithItsPresence) {
  world->scenes().Register(41, "Garage", [](engine::World& w) {
    game::BuildSoundObject(w);
    w.CreateObject("GarageNavigation")->AddComponent<game::GarageMenuNavigation>();
  });
  // Both maps start as the opposite of what is expected below, so the garage has to switch each of
  // them itself.
  game::ControlSchemeManager::EnableDefaultMap(true);
  game::ControlSchemeManager::EnableUIMap(false);
  world->LoadSceneNow(41);
  Step(*world, 2);
  EXPECT_FALSE(game::ControlSchemeManager::bDefaultMapEnabled);
  EXPECT_TRUE(game::ControlSchemeManager::bUIMapEnabled);
  Press(SDL_SCANCODE_ESCAPE);
  ASSERT_FALSE(recorder->presences.empty());
  EXPECT_EQ(recorder->presences.back(), "Free Roam");
  ASSERT_TRUE(game::AutoFade::Fading());
  // Only the fade's target is checked; the scene change itself is not awaited.
  EXPECT_EQ(game::AutoFade::existing()->NavigateToScene, 6);
}

TEST_F(MainMenu, TheMenuAnnouncesItselfAndNamesTheSavedQuality) {
  // Starts before the menu opens, because the lines looked for are logged during the opening.
  testsupport::LogCapture log;
  OpenMenu();
  EXPECT_TRUE(log.Contains("---------------------Main Menu---------------------"));
  EXPECT_TRUE(log.Contains("med settings")) << "quality 2 unless saved";
  // Values 0 to 3 have names; 4 and -1 lie just outside on either side and share the fallback
  // line.
  const std::pair<int, const char*> lines[] = {{0, "ultra low settings"}, {1, "low settings"}, {2, "med settings"},
                                               {3, "high settings"},      {4, "unknown quality setting"},
                                               {-1, "unknown quality setting"}};
  for (auto [value, line] : lines) EXPECT_EQ(game::MenuCameraQualitySettings::QualityLine(value), line) << value;
}

}  // namespace
