// The store service's screens over the game: where the title, the lines and the closing hint go
// (long lists shrink to fit the panel), the player closing a screen with Escape or "UICancel",
// and a sign-in screen closed that way answering Canceled.

#include <gtest/gtest.h>

#include <SDL2/SDL_events.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/StoreScreenOverlay.h"
#include "engine/platform/StoreService.h"
#include "game/frame/controls/DefaultControls.h"
#include "support/Fixtures.h"

namespace {

using engine::SignInStatus;
using engine::StoreScreen;
using engine::StoreService;

TEST(StoreScreenLayout, TitleLinesAndHintInsideThePanel) {
  struct Case {
    int lines;
    int shown;  // Lines that fit
  };
  for (Case c : {Case{0, 0}, Case{3, 3}, Case{33, 33}, Case{400, 0}}) {
    SCOPED_TRACE(c.lines);
    StoreScreen screen{StoreScreen::Kind::AllLeaderboards, {}, "Leaderboards", {}};
    for (int i = 0; i < c.lines; ++i) screen.lines.push_back("board " + std::to_string(i));
    engine::StoreScreenLayout layout = engine::LayoutStoreScreen(screen, {1280.0f, 720.0f});
    ASSERT_GE(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines.front().text, "Leaderboards");
    EXPECT_EQ(layout.lines.back().text, engine::kStoreScreenCloseHint);
    EXPECT_EQ(layout.lines.size(), static_cast<size_t>(layout.linesShown) + 2);
    if (c.lines <= 33) {
      EXPECT_EQ(layout.linesShown, c.lines);
    }
    if (c.lines == 400) {  // Three full columns, the rest left out
      EXPECT_GT(layout.linesShown, 60);
      EXPECT_LT(layout.linesShown, 400);
    }
    // The panel sits in the middle; every line starts inside it and the lines do not overlap.
    EXPECT_NEAR(layout.panelMin.x + layout.panelMax.x, 1280.0f, 0.01f);
    EXPECT_NEAR(layout.panelMin.y + layout.panelMax.y, 720.0f, 0.01f);
    for (size_t i = 0; i < layout.lines.size(); ++i) {
      const auto& l = layout.lines[i];
      EXPECT_GE(l.position.y, layout.panelMin.y);
      EXPECT_LE(l.position.y + l.size, layout.panelMax.y);
      EXPECT_GE(l.position.x, layout.panelMin.x);
      EXPECT_LT(l.position.x, layout.panelMax.x);
      EXPECT_GE(l.size, 14.0f);
      // No two lines on top of each other.
      for (size_t j = 0; j < i; ++j) {
        const auto& o = layout.lines[j];
        bool apart = std::abs(l.position.x - o.position.x) > 1.0f || std::abs(l.position.y - o.position.y) >= o.size * 0.99f;
        EXPECT_TRUE(apart) << i << " and " << j;
      }
    }
  }
}

class Overlay : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Clock::UseSteadyClock(false);
    StoreService::ResetSettings();
    StoreService::SetFolder(dir.path() / "store");
    world = std::make_unique<engine::World>();
    world->MakeCurrent();
    game::InstallControls(*world);
    service = &world->GetOrCreateSystem<StoreService>();
    service->SilentSignIn(nullptr);
    testsupport::Step(*world, 1);
  }
  void TearDown() override {
    world.reset();
    StoreService::ResetSettings();
  }
  void Key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    world->DispatchEvent(e);
  }
  testsupport::TempDir dir;
  std::unique_ptr<engine::World> world;
  StoreService* service = nullptr;
};

TEST_F(Overlay, EscapeOrCancelClosesTheScreen) {
  // Escape, and the keys and pad button of "UICancel".
  for (SDL_Scancode key : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_BACKSPACE}) {
    service->ShowAchievementsUI();
    testsupport::Step(*world, 3);
    ASSERT_NE(service->screen(), nullptr) << "stays open by itself";
    Key(key, true);
    testsupport::Step(*world, 1);
    EXPECT_EQ(service->screen(), nullptr) << key;
    Key(key, false);
    testsupport::Step(*world, 1);
  }
  service->ShowLeaderboardUI("board");
  testsupport::Step(*world, 1);
  engine::Input::player(0).SetScriptedValue("UICancel", 1.0f);
  testsupport::Step(*world, 1);
  EXPECT_EQ(service->screen(), nullptr);
  engine::Input::player(0).SetScriptedValue("UICancel", 0.0f);
  // Other keys leave it open.
  service->ShowLeaderboardUI("board");
  Key(SDL_SCANCODE_RETURN, true);
  testsupport::Step(*world, 2);
  EXPECT_NE(service->screen(), nullptr);
}

TEST_F(Overlay, SignInClosedByThePlayerIsCanceled) {
  service->SignOut();
  StoreService::SetAnswerDelay(0.5);
  std::vector<SignInStatus> answers;
  service->InteractiveSignIn([&](SignInStatus s) { answers.push_back(s); });
  testsupport::Step(*world, 4);
  ASSERT_NE(service->screen(), nullptr);
  EXPECT_EQ(service->screen()->kind, StoreScreen::Kind::SignIn);
  Key(SDL_SCANCODE_ESCAPE, true);
  testsupport::Step(*world, 1);
  EXPECT_EQ(service->screen(), nullptr);
  testsupport::Step(*world, 40);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], SignInStatus::Canceled);
  EXPECT_FALSE(service->IsSignedIn());
  // A sign-in left to finish succeeds as before.
  StoreService::SetAnswerDelay(0.0);
  service->InteractiveSignIn([&](SignInStatus s) { answers.push_back(s); });
  testsupport::Step(*world, 2);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1], SignInStatus::Success);
  EXPECT_EQ(service->screen(), nullptr);
}

}  // namespace
