// Faded scene changes: the overlay over time, dropped requests, the loading scene and its hold
// for the overworld, refused targets, time scale 0, and the scene table.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/frame/FrameFixture.h"
#include "engine/core/Time.h"
#include "game/frame/fades/AutoFade.h"
#include "game/frame/fades/GUI_LoadingScreenHint.h"
#include "game/frame/fades/LoadingScreen.h"
#include "game/frame/fades/MainMenu.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneNames.h"

namespace {

using game::AutoFade;
using testsupport::FrameTest;
using testsupport::LogCapture;

const engine::Vec4 kWhite(1.0f);

class Fades : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    world->MakeCurrent();
    game::RegisterGameScenes(world->scenes());
    // The scene a change starts from.
    world->scenes().Register(120, "Start", [](engine::World& w) { w.CreateObject("StartMarker"); });
    world->LoadSceneNow(120);
  }
  int Scene() const { return world->activeScene().number; }
  float Alpha() const { return AutoFade::existing() ? AutoFade::existing()->overlayColor().w : 0.0f; }

  // One frame; notes the overlay's opacity and the active scene after it.
  struct Frame {
    float alpha;
    int scene;
    bool fading;
  };
  std::vector<Frame> Run(int frames) {
    std::vector<Frame> out;
    for (int i = 0; i < frames; ++i) {
      world->Tick(testsupport::kFrame);
      out.push_back({Alpha(), Scene(), AutoFade::Fading()});
    }
    return out;
  }
};

TEST_F(Fades, OverlayFadesOutLoadsAndFadesBackAtTheFadeOutTime) {
  struct Case {
    const char* target;  // Scene name, or nullptr for the number 40
    float out, in;
    int halfFrames;      // Frames of 1/64 s per half
  };
  const Case cases[] = {
      {nullptr, 0.5f, 1.0f, 32},   // By number: both halves take the fade-out time
      {"Menu", 0.01f, 0.25f, 16},  // By name (replays): both halves take the fade-in time
  };
  const engine::Vec4 color(0.2f, 0.4f, 0.6f, 0.3f);  // Its own alpha is not used
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target ? c.target : "40");
    Fresh();
    world->MakeCurrent();
    game::RegisterGameScenes(world->scenes());
    world->scenes().Register(120, "Start", [](engine::World&) {});
    world->LoadSceneNow(120);

    bool accepted = c.target ? AutoFade::LoadLevel(std::string_view(c.target), c.out, c.in, color)
                             : AutoFade::LoadLevel(40, c.out, c.in, color);
    ASSERT_TRUE(accepted);
    EXPECT_TRUE(AutoFade::Fading());
    EXPECT_TRUE(AutoFade::IsLoadingAScene());
    EXPECT_TRUE(game::LoadingScreen::IsLoading());

    std::vector<Frame> frames = Run(2 * c.halfFrames + 2);
    const float step = 1.0f / static_cast<float>(c.halfFrames);
    for (int k = 1; k <= c.halfFrames; ++k) {
      EXPECT_FLOAT_EQ(frames[k - 1].alpha, step * static_cast<float>(k)) << "out, frame " << k;
      EXPECT_EQ(frames[k - 1].scene, k < c.halfFrames ? 120 : 3) << "frame " << k;
    }
    // The loading scene lets the menu in once its load has reached 0.9, on its second frame;
    // the overlay keeps fading back meanwhile.
    EXPECT_EQ(frames[c.halfFrames].scene, 3);
    EXPECT_EQ(frames[c.halfFrames + 1].scene, 40);
    EXPECT_FALSE(AutoFade::IsLoadingAScene());
    for (int k = 1; k <= c.halfFrames; ++k) {
      const Frame& f = frames[c.halfFrames + k - 1];
      EXPECT_FLOAT_EQ(f.alpha, 1.0f - step * static_cast<float>(k)) << "in, frame " << k;
      EXPECT_EQ(f.fading, k < c.halfFrames) << "in, frame " << k;
    }
    EXPECT_FLOAT_EQ(frames.back().alpha, 0.0f);
    EXPECT_EQ(frames.back().scene, 40);
    engine::Vec4 drawn = AutoFade::existing()->overlayColor();
    EXPECT_FLOAT_EQ(drawn.x, 0.2f);
    EXPECT_FLOAT_EQ(drawn.y, 0.4f);
    EXPECT_FLOAT_EQ(drawn.z, 0.6f);
    EXPECT_FALSE(game::LoadingScreen::IsLoading());
    // The fade service stays across the loads: one object.
    EXPECT_EQ(world->FindObjectsOfType<AutoFade>().size(), 1u);
  }
}

TEST_F(Fades, RequestsDuringAFadeAreDropped) {
  ASSERT_TRUE(AutoFade::LoadLevel(40, 0.25f, 1.0f, kWhite));
  // In the same frame and later in the fade: every kind of request is dropped.
  EXPECT_FALSE(AutoFade::LoadLevel(21, 0.25f, 1.0f, kWhite));
  EXPECT_FALSE(AutoFade::LoadLevel(std::string_view("DriftTrack1"), 0.25f, 1.0f, kWhite));
  EXPECT_FALSE(AutoFade::FadeForFun(AutoFade::kNoScene, 0.1f, 1.0f, kWhite));
  EXPECT_EQ(AutoFade::existing()->NavigateToScene, 40);
  EXPECT_FALSE(game::GUI_LoadingScreenHint::showHintOnLoad);
  Run(8);
  EXPECT_FALSE(AutoFade::LoadLevel(6, 0.25f, 1.0f, kWhite));
  EXPECT_FALSE(game::GUI_LoadingScreenHint::showHintOnLoad);

  std::vector<Frame> frames = Run(40);
  EXPECT_EQ(frames.back().scene, 40);
  EXPECT_FALSE(frames.back().fading);
  // Once the fade has ended, the next request is taken.
  EXPECT_TRUE(AutoFade::LoadLevel(21, 0.25f, 1.0f, kWhite));
  Run(40);
  EXPECT_EQ(Scene(), 21);
}

TEST_F(Fades, LoadingSceneHoldsTheOverworldForTheHintTime) {
  struct Case {
    int target;
    bool hint;
    int loadingFrames;  // Frames with the loading scene active before the target replaces it
  };
  const Case cases[] = {
      // 288 frames of 1/64 s are exactly 4.5 s: the hold needs more than that.
      {6, true, 289},
      {40, false, 2},  // The load reaches 0.9 in the scene's second frame
      {21, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    Fresh();
    world->MakeCurrent();
    game::RegisterGameScenes(world->scenes());
    ASSERT_TRUE(AutoFade::LoadLevel(c.target, 0.25f, 1.0f, kWhite));
    EXPECT_EQ(game::GUI_LoadingScreenHint::showHintOnLoad, c.hint);
    while (Scene() != 3) Run(1);
    LogCapture log;
    int loading = 0;
    while (Scene() == 3 && loading < 1000) {
      // The background load is done (parked at 0.9) long before the hold ends.
      game::LoadingScreen* screen = world->FindObjectOfType<game::LoadingScreen>();
      ASSERT_NE(screen, nullptr);
      if (loading > 1) {
        ASSERT_NE(screen->async, nullptr);
        EXPECT_FLOAT_EQ(screen->async->progress(), 0.9f);
        EXPECT_TRUE(game::LoadingScreen::IsLoading());
      }
      Run(1);
      ++loading;
    }
    EXPECT_EQ(loading, c.loadingFrames);
    EXPECT_EQ(Scene(), c.target);
    EXPECT_FALSE(game::LoadingScreen::isLoading);
    EXPECT_TRUE(log.Contains("---------------------Loading Screen---------------------"));
    EXPECT_TRUE(log.Contains("loading finished"));
    if (c.target == 6) {
      // The fade had long ended: the activation's short white flash runs over the overworld.
      EXPECT_TRUE(AutoFade::Fading());
      std::vector<Frame> flash = Run(20);
      // 0.1 s to white and back; its first step was in the activation frame.
      EXPECT_NEAR(flash.front().alpha, 2.0f / 6.4f, 1e-5f);
      EXPECT_FALSE(flash.back().fading);
    }
  }
}

TEST_F(Fades, UnknownTargetsAreRefusedBeforeAnyFade) {
  struct Case {
    const char* name;  // nullptr: use the number
    int number;
    bool flash;        // FadeForFun instead of LoadLevel
  };
  const Case cases[] = {
      {"NoSuchTrack", 0, false},
      {"", 0, false},
      {"../Menu", 0, false},
      {"menu", 0, false},  // Names match exactly
      {nullptr, 5, false},
      {nullptr, -1, false},
      {nullptr, 999, false},
      {nullptr, 77, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name ? c.name : std::to_string(c.number));
    LogCapture log;
    bool accepted = c.flash  ? AutoFade::FadeForFun(c.number, 0.1f, 1.0f, kWhite)
                    : c.name ? AutoFade::LoadLevel(std::string_view(c.name), 0.1f, 1.0f, kWhite)
                             : AutoFade::LoadLevel(c.number, 0.1f, 1.0f, kWhite);
    EXPECT_FALSE(accepted);
    EXPECT_FALSE(AutoFade::Fading());
    EXPECT_FALSE(AutoFade::IsLoadingAScene());
    EXPECT_TRUE(log.Contains("Scene change refused: no scene")) << (log.lines.empty() ? "" : log.lines.back());
    Run(4);
    EXPECT_EQ(Scene(), 120);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  }
}

TEST_F(Fades, TimeScaleZeroHoldsAFadeAndAZeroTimeHalfEndsAtOnce) {
  engine::Time::SetTimeScale(0.0f);
  ASSERT_TRUE(AutoFade::LoadLevel(40, 0.5f, 1.0f, kWhite));
  for (const Frame& f : Run(30)) {
    EXPECT_FLOAT_EQ(f.alpha, 0.0f);
    EXPECT_EQ(f.scene, 120);
    EXPECT_TRUE(f.fading);
  }
  engine::Time::SetTimeScale(1.0f);
  Run(80);
  EXPECT_EQ(Scene(), 40);
  EXPECT_FALSE(AutoFade::Fading());

  // A flash of time 0: one frame of the colour, clear on the next, at any time scale.
  for (float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    engine::Time::SetTimeScale(scale);
    ASSERT_TRUE(AutoFade::FadeForFun(AutoFade::kNoScene, 0.0f, 1.0f, kWhite));
    std::vector<Frame> frames = Run(3);
    EXPECT_FLOAT_EQ(frames[0].alpha, 1.0f);
    EXPECT_TRUE(frames[0].fading);
    EXPECT_FLOAT_EQ(frames[1].alpha, 0.0f);
    EXPECT_FALSE(frames[1].fading);
    EXPECT_EQ(frames[2].scene, 40);
    EXPECT_EQ(AutoFade::existing()->m_LevelIndex, -1);
  }
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(Fades, FadeForFunLoadsAnotherSceneDirectly) {
  ASSERT_TRUE(AutoFade::FadeForFun(21, 0.25f, 1.0f, kWhite));
  std::set<int> seen;
  for (const Frame& f : Run(40)) seen.insert(f.scene);
  EXPECT_EQ(seen, (std::set<int>{120, 21}));  // No loading scene on the way
  EXPECT_FALSE(AutoFade::Fading());
}

TEST_F(Fades, LoadingSceneWithoutATargetGoesToTheMenu) {
  LogCapture log;
  world->LoadSceneNow(3);
  Run(5);
  EXPECT_EQ(Scene(), 40);
  int errors = 0;
  for (const std::string& l : log.lines) errors += l.find("error: async is null") != std::string::npos;
  EXPECT_EQ(errors, 1);
  EXPECT_FALSE(game::LoadingScreen::isLoading);
}

TEST_F(Fades, MainMenuComponentLoadsTheOverworld) {
  LogCapture log;
  world->CreateObject("MainMenu")->AddComponent<game::MainMenu>();
  Run(3);
  EXPECT_EQ(Scene(), 6);
  EXPECT_TRUE(log.Contains("Loading complete"));
}

TEST(SceneNames, TableOfTheGame) {
  namespace S = game::SceneNames;
  std::set<int> numbers;
  std::set<std::string_view> names;
  for (const S::Entry& e : S::All()) {
    numbers.insert(e.number);
    names.insert(e.name);
    EXPECT_EQ(S::NumberOf(e.name), e.number);
    EXPECT_EQ(S::NameOf(e.number), e.name);
  }
  EXPECT_EQ(names.size(), S::All().size());
  std::set<int> expected{0, 1, 2, 3, 4, 6, 40, 41};
  for (int n = 7; n <= 39; ++n) expected.insert(n);
  EXPECT_EQ(numbers, expected);

  // Scene = event + 7; the debug hot keys' scenes exist.
  EXPECT_EQ(S::EventScene(14), 21);  // The first drift track
  EXPECT_EQ(S::EventScene(32), 39);  // The last night track
  EXPECT_EQ(S::EventScene(-1), -1);
  EXPECT_EQ(S::EventScene(33), -1);
  EXPECT_EQ(S::NameOf(21), "DriftTrack1");
  EXPECT_EQ(S::NumberOf("Menu"), 40);
  EXPECT_EQ(S::NumberOf("MenuWorld"), 6);
  EXPECT_EQ(S::NumberOf("EmptyTest"), 4);
  EXPECT_EQ(S::NumberOf("Loading"), 3);
  EXPECT_EQ(S::NumberOf("Nowhere"), -1);
  EXPECT_TRUE(S::NameOf(5).empty());

  // Every one of them is in the engine's table.
  engine::SceneTable table;
  game::RegisterGameScenes(table);
  for (const S::Entry& e : S::All()) {
    const engine::SceneInfo* info = table.Find(e.number);
    ASSERT_NE(info, nullptr) << e.number;
    EXPECT_EQ(info->name, e.name);
  }
}

}  // namespace
