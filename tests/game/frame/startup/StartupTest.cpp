// The start-up chain: boot scene, entry scene, save wait, main menu; hooks and scene components.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <set>

#include "game/frame/FrameFixture.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Time.h"
#include "game/frame/helpers/BrimbleHelper.h"
#include "game/frame/startup/BrimbleReviews.h"
#include "game/frame/startup/EntryPoint.h"
#include "game/frame/startup/Gdpr.h"
#include "game/frame/helpers/SceneComponents.h"
#include "game/frame/startup/StartupHooks.h"
#include "game/frame/startup/TestSceneLoader.h"
#include "game/progression/EventChallengeManager.h"
#include "game/scenes/SceneList.h"

namespace {

using testsupport::FrameTest;
using testsupport::LogCapture;

// Installs the game into the fixture's world before each test, in headless mode, so hooks and
// registered scenes are in place before a test loads its first scene.
class Startup : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    engine::Options options;
    options.headless = true;
    game::Install(*world, options);
  }
  int SceneNumber() const { return world->activeScene().number; }
  // Gives the position of the first line containing the text. A text that was never logged gets
  // log.lines.size(), which is past every real line, so an EXPECT_LT fails when its first text is
  // missing.
  size_t LineIndex(const LogCapture& log, std::string_view text) const {
    auto it = std::find_if(log.lines.begin(), log.lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    return static_cast<size_t>(it - log.lines.begin());
  }
};

TEST_F(Startup, LoadedSaveRequestsTheMenuInTheEntrySceneFirstFrame) {
  // A save already loaded when the entry scene starts.
  platform()->ProcessAuthentication(false);
  LogCapture log;
  // Scene 0 is the boot scene, 1 the entry scene and 40 the main menu. A requested load takes
  // effect at the end of the frame, so the chain needs two steps: 0 to 1 in the first, 1 to 40 in
  // the second.
  world->LoadSceneNow(0);
  testsupport::Step(*world, 1);  // Boot hands over: the entry scene is built at the end of this frame
  ASSERT_EQ(SceneNumber(), 1);
  EXPECT_TRUE(log.Contains("Finished loading save."));
  EXPECT_LT(LineIndex(log, "Platform already created!"), LineIndex(log, "Entry Point-----"));
  EXPECT_TRUE(log.Contains("---------------------Entry Point---------------------"));
  testsupport::Step(*world, 1);
  EXPECT_EQ(SceneNumber(), 40);
  EXPECT_EQ(engine::Application::targetFrameRate(), 200);
  // The service group is on, its hot-key loader kept across the load.
  EXPECT_NE(game::TestSceneLoader::instance(), nullptr);
  EXPECT_NE(world->Find("Platform"), nullptr);
  EXPECT_NE(world->Find("EventChallengeManager"), nullptr);
}

TEST_F(Startup, PlatformComesBeforeTheChallengeService) {
  world->LoadSceneNow(1);
  std::vector<std::string> names;
  for (engine::GameObject* o : world->RootObjects()) names.push_back(o->name);
  auto platform = std::find(names.begin(), names.end(), "Platform");
  auto challenges = std::find(names.begin(), names.end(), "EventChallengeManager");
  ASSERT_NE(platform, names.end());
  ASSERT_NE(challenges, names.end());
  // Both iterators point into the same vector, so comparing them compares the places of the two
  // root objects in the world's list.
  EXPECT_LT(platform, challenges);
}

TEST_F(Startup, WithoutASignInAnswerTheMenuComesAfterThreeSeconds) {
  // The answer is put off far beyond the wait, so only the time limit can end it.
  game::BrimbleSocial::SetAnswerDelay(1000.0);
  LogCapture log;
  world->LoadSceneNow(0);
  testsupport::Step(*world, 1);
  ASSERT_EQ(SceneNumber(), 1);
  auto* entry = world->FindObjectOfType<game::EntryPoint>();
  ASSERT_NE(entry, nullptr);
  int frames = 0;
  // The frame cap ends the loop if the timer ever stops advancing, so a broken timer fails the
  // checks below and does not hang the run.
  while (entry->timer() < 3.0f && frames < 1000) {
    EXPECT_FALSE(log.Contains("Finished loading save.")) << "frame " << frames;
    testsupport::Step(*world, 1);
    ++frames;
  }
  // Exact equality works because a step of 1/64 s has no rounding error in a float: 192 of them
  // make exactly 3.0. Reaching 3.0 does not yet leave the scene; the request comes in the
  // following frame.
  EXPECT_EQ(entry->timer(), 3.0f);
  EXPECT_EQ(SceneNumber(), 1);
  EXPECT_FALSE(log.Contains("Finished loading save."));
  testsupport::Step(*world, 1);
  EXPECT_TRUE(log.Contains("Finished loading save."));
  EXPECT_EQ(SceneNumber(), 40);
  // The limit lets the player into the menu without a save, so code behind the menu cannot assume
  // that one is loaded.
  EXPECT_FALSE(platform()->IsSaveGameLoaded());
  // The summed frame time: the entry scene's first frame and the frames after it.
  EXPECT_EQ(frames, 191);
}

TEST_F(Startup, LocalSignInLoadsTheSaveBeforeTheLimit) {
  LogCapture log;
  world->LoadSceneNow(0);
  // Ten frames are about 0.16 s, far below the three-second limit, so reaching the menu here means
  // the sign-in ended the wait.
  testsupport::Step(*world, 10);
  EXPECT_EQ(SceneNumber(), 40);
  EXPECT_TRUE(platform()->IsSaveGameLoaded());
  EXPECT_LT(LineIndex(log, "ProcessCloudSave: True"), LineIndex(log, "Finished loading save."));
  EXPECT_NE(game::BrimbleSocial::existing(), nullptr);
}

TEST_F(Startup, HooksRunInTheirPhases) {
  // The checks up to the scene load cover what Install has already set up. BrimbleReviews is
  // checked only after AfterFirstScene, which the test calls by hand.
  EXPECT_NE(game::BrimbleDebug::instance(), nullptr);
  EXPECT_TRUE(game::Gdpr::IsInitialized());
  ASSERT_NE(game::BrimbleHelper::instance(), nullptr);
  EXPECT_TRUE(game::BrimbleHelper::instance()->gameObject()->keptAcrossLoads());
  EXPECT_EQ(game::BrimbleHelper::instance()->name(), "BrimbleHelper");
  world->LoadSceneNow(0);
  game::AfterFirstScene(*world);
  EXPECT_TRUE(game::BrimbleReviews::IsInitialized());
  EXPECT_NE(game::BrimbleHelper::instance(), nullptr);  // Survived the scene load
}

TEST_F(Startup, ConsentRoutineReportsWhetherTrackingIsAllowed) {
  // Tracking is refused only when the rules apply and consent is missing (1, 0). With applicable
  // at 0 the consent value makes no difference to the result: (0, 0) still reports True.
  struct Case {
    int applicable;
    int consent;
    const char* line;
  };
  const Case cases[] = {{1, 0, "Analytics tracking allowed: False"},
                        {1, 1, "Analytics tracking allowed: True"},
                        {0, 0, "Analytics tracking allowed: True"}};
  for (const Case& c : cases) {
    Fresh();
    // Both answers are stored before Initialize and before the scene is loaded, so the routine
    // finds them whenever it reads them.
    engine::Preferences::SetInt(game::Gdpr::kApplicableKey, c.applicable);
    engine::Preferences::SetInt(game::Gdpr::kConsentGivenKey, c.consent);
    game::Gdpr::Initialize();
    LogCapture log;
    world->LoadSceneNow(1);
    testsupport::Step(*world, 2);
    EXPECT_TRUE(log.Contains(c.line)) << c.line;
  }
}

TEST_F(Startup, HotKeysLoadTheirScenesInDebugBuildsOnly) {
  platform()->ProcessAuthentication(false);
  world->LoadSceneNow(1);
  testsupport::Step(*world, 2);
  ASSERT_EQ(SceneNumber(), 40);
  ASSERT_NE(game::TestSceneLoader::instance(), nullptr);
  // An empty scene with a number that none of the tested keys loads. Starting each case there
  // makes "nothing was loaded" visible as 99.
  world->scenes().Register(99, "Elsewhere", [](engine::World&) {});

  std::set<char> down;
  // The loader asks this hook for its keys. The lambda refers to the local set, so assigning to
  // down is enough to press keys for the next frame.
  game::TestSceneLoader::keyWentDown = [&down](char key) { return down.count(key) > 0; };
  struct Case {
    bool debug;
    std::set<char> keys;
    int scene;     // Active after the frame
    int cleanups;  // Clean-ups in that frame
  };
  // Every key that acts brings one clean-up: '2' loads scene 40 with one, 'C' cleans up without
  // leaving the scene, and both together make two. With the debug flag off the same pair does
  // nothing.
  const Case cases[] = {
      {true, {'2'}, 40, 1},
      {true, {'C'}, 99, 1},
      {true, {'2', 'C'}, 40, 2},
      {true, {'1'}, 21, 1},  // "DriftTrack1", the first drift track
      {false, {'2', 'C'}, 99, 0},
  };
  for (const Case& c : cases) {
    world->LoadSceneNow(99);
    engine::Application::SetDebugBuild(c.debug);
    // The counter is static and keeps adding up over the cases, so only the difference across the
    // one frame is compared.
    int before = game::TestSceneLoader::cleanupCount();
    down = c.keys;
    testsupport::Step(*world, 1);
    down.clear();
    EXPECT_EQ(SceneNumber(), c.scene) << c.debug << " " << *c.keys.begin();
    EXPECT_EQ(game::TestSceneLoader::cleanupCount() - before, c.cleanups) << c.debug << " " << *c.keys.begin();
  }
  // The flag belongs to the application, not to this world, and the last case left it off.
  engine::Application::SetDebugBuild(true);

  // A second loader in a later scene removes itself.
  game::TestSceneLoader* first = game::TestSceneLoader::instance();
  engine::GameObject* copy = world->CreateObject("SecondLoader");
  // The loader already in use keeps its place, and the newcomer's whole object is gone after one
  // frame.
  copy->AddComponent<game::TestSceneLoader>();
  testsupport::Step(*world, 1);
  EXPECT_EQ(game::TestSceneLoader::instance(), first);
  EXPECT_EQ(world->Find("SecondLoader"), nullptr);
}

// Without the seam the loader reads the keys of the world's input service.
TEST_F(Startup, HotKeysReadTheKeyboard) {
  platform()->ProcessAuthentication(false);
  world->LoadSceneNow(1);
  testsupport::Step(*world, 2);
  ASSERT_EQ(SceneNumber(), 40);
  engine::Application::SetDebugBuild(true);
  // Sends one key event and runs one frame, so the input service sees the change in that frame.
  // The event is zeroed first because only its type and scancode are filled in.
  auto press = [this](SDL_Scancode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = key;
    world->DispatchEvent(e);
    testsupport::Step(*world, 1);
  };
  struct Case {
    SDL_Scancode key;
    int scene;
  };
  const Case cases[] = {{SDL_SCANCODE_1, 21}, {SDL_SCANCODE_3, 6}, {SDL_SCANCODE_0, 4}, {SDL_SCANCODE_2, 40}};
  for (const Case& c : cases) {
    press(c.key, true);
    // The release gets a frame of its own, so the key is up again before the next case. The scene
    // was already requested by the press and must not change on release.
    press(c.key, false);
    EXPECT_EQ(SceneNumber(), c.scene) << SDL_GetScancodeName(c.key);
  }
  int before = game::TestSceneLoader::cleanupCount();
  press(SDL_SCANCODE_C, true);
  // The last case left scene 40 active, so the clean-up must be counted without any scene change.
  EXPECT_EQ(game::TestSceneLoader::cleanupCount() - before, 1);
  EXPECT_EQ(SceneNumber(), 40);
}

TEST_F(Startup, SpinAndStartInactive) {
  engine::GameObject* spinner = world->CreateObject("Spinner");
  spinner->AddComponent<game::SpinObject>();
  engine::GameObject* hidden = world->CreateObject("Hidden");
  hidden->AddComponent<game::StartInActive>();
  testsupport::Step(*world, 64);
  // 64 frames of 1/64 s: 100 degrees about the world's up axis.
  EXPECT_NEAR(spinner->transform().eulerAngles().y, 100.0f, 1e-3f);
  EXPECT_FALSE(hidden->activeSelf());
  // Switching the object back on must last: the component deactivates it once at its start and not
  // again in later frames.
  hidden->SetActive(true);
  testsupport::Step(*world, 2);
  EXPECT_TRUE(hidden->activeSelf());
}

}  // namespace
