// The front end's small helpers: the cancel-aware button, the safe-area inset, the key
// shortcuts, the immediate-mode box and the table of track pictures.

#include <gtest/gtest.h>

#include <SDL2/SDL_events.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "game/frame/FrameFixture.h"
#include "game/frame/controls/DefaultControls.h"
#include "game/frame/fades/AutoFade.h"
#include "game/frontend/shared/CancelButton.h"
#include "game/frontend/shared/GUIscreen.h"
#include "game/frontend/shared/KeyShortcuts.h"
#include "game/frontend/shared/SafeRegionScalar.h"
#include "game/frontend/shared/TrackSilhouettes.h"
#include "game/scenes/GameScenes.h"

namespace {

using testsupport::FrameTest;
using testsupport::LogCapture;

// Fixture with a current world, installed controls, registered scenes and a canvas to hang UI
// objects on. Tests send keys through Key and then step the world so that components can react.
class SharedUi : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    world->MakeCurrent();
    game::InstallControls(*world);
    game::RegisterGameScenes(world->scenes());
    canvas = engine::CreateCanvas(*world, "Canvas");
  }
  // Only the type and the scancode are filled in; the rest of the event stays zero. A key sent as
  // down stays down until a second call sends it up.
  void Key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    world->DispatchEvent(e);
  }
  engine::Canvas* canvas = nullptr;
};

TEST_F(SharedUi, CancelButtonRunsItsCallsOnCancelOnlyWhileSelected) {
  engine::RectTransform* rect = engine::CreateUiObject(*world, "Back", &canvas->transform());
  auto* button = rect->gameObject()->AddComponent<game::CancelButton>();
  std::vector<int> calls;
  // The two listeners push different numbers, so the comparison below checks their order as well
  // as that both ran.
  button->onCancel.AddListener([&] { calls.push_back(1); });
  button->onCancel.AddListener([&] { calls.push_back(2); });
  int clicks = 0;
  // Counts clicks to show that a cancel doesn't also set off the button's normal action.
  button->onClick.AddListener([&] { ++clicks; });
  auto* events = world->CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
  testsupport::Step(*world, 1);

  LogCapture log;
  EXPECT_EQ(events->Cancel(), 0);  // Nothing selected
  EXPECT_TRUE(calls.empty());
  events->SetSelectedGameObject(button->gameObject());
  // The result is 1 although two listeners run, so it doesn't count listeners. With nothing
  // selected it was 0.
  EXPECT_EQ(events->Cancel(), 1);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(log.Contains("CANCEL PRESSED"));
}

TEST_F(SharedUi, SafeRegionInsetsOnlyBelowOne) {
  struct Case {
    float factor;
    engine::Vec2 min, max;  // Offsets of a stretched 1920 x 1080 rectangle afterwards
  };
  // Each side moves in by (1 - factor) / 2 of the size. For 0.9 that is 0.05, so 1920 gives 96 and
  // 1080 gives 54; the max offsets are negative because that corner moves down and left. Without
  // the limit, 1.2 would push the rectangle 192 units outwards on the left and right.
  const Case cases[] = {
      {1.0f, {0.0f, 0.0f}, {0.0f, 0.0f}},
      {1.2f, {0.0f, 0.0f}, {0.0f, 0.0f}},
      {0.9f, {96.0f, 54.0f}, {-96.0f, -54.0f}},  // 5 % of each side
      {0.5f, {480.0f, 270.0f}, {-480.0f, -270.0f}},
  };
  // The canvas at its reference size, so the rectangle is 1920 x 1080 units.
  canvas->scaleMode = engine::Canvas::ScaleMode::ConstantPixelSize;
  world->GetOrCreateSystem<engine::UiSystem>().SetScreenSize({1920.0f, 1080.0f});
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    // The counter gives each case its own object name, since the rectangles of earlier cases stay
    // on the canvas.
    engine::RectTransform* rect = engine::CreateUiObject(*world, "Safe" + std::to_string(n++), &canvas->transform());
    rect->Stretch();
    // The factor is set before the step, so the component already sees it when it runs.
    rect->gameObject()->AddComponent<game::SafeRegionScalar>()->scaleFactor = c.factor;
    testsupport::Step(*world, 1);
    // A tolerance is needed because 0.9 has no exact float value.
    EXPECT_NEAR(rect->offsetMin().x, c.min.x, 1e-3);
    EXPECT_NEAR(rect->offsetMin().y, c.min.y, 1e-3);
    EXPECT_NEAR(rect->offsetMax().x, c.max.x, 1e-3);
    EXPECT_NEAR(rect->offsetMax().y, c.max.y, 1e-3);
  }
}

TEST_F(SharedUi, ReturnContinuesToTheOverworldAndEscapeQuits) {
  world->CreateObject("Keys")->AddComponent<game::ReturnKeyContinue>();
  world->CreateObject("Quit")->AddComponent<game::Exit>();
  // The quit request is static and outlives a world, so it is cleared before the checks and again
  // at the end to keep it from leaking into other tests.
  engine::Application::ResetQuit();
  // Two steps without a key show that neither component acts by itself.
  testsupport::Step(*world, 2);
  EXPECT_FALSE(game::AutoFade::Fading());
  EXPECT_FALSE(engine::Application::quitRequested());
  Key(SDL_SCANCODE_RETURN, true);
  testsupport::Step(*world, 1);
  ASSERT_TRUE(game::AutoFade::Fading());
  // The fade leads to the loading scene first; the overworld is stored separately as the scene to
  // go on to.
  EXPECT_EQ(game::AutoFade::existing()->m_LevelIndex, game::AutoFade::kLoadingScene);
  EXPECT_EQ(game::AutoFade::existing()->NavigateToScene, game::AutoFade::kOverworldScene);
  EXPECT_FALSE(engine::Application::quitRequested());
  // Return was never released, so Escape must work while another key is held and a fade is
  // running.
  Key(SDL_SCANCODE_ESCAPE, true);
  testsupport::Step(*world, 1);
  EXPECT_TRUE(engine::Application::quitRequested());
  engine::Application::ResetQuit();
}

TEST(GUIscreenBox, HalfTheScreenCentredInWholePixels) {
  struct Case {
    int w, h, left, top, width, height;
  };
  // Odd sizes round down: 1281 / 2 gives a width of 640. The 3 x 2 screen pins the rounding of the
  // corner, where a quarter cut to whole pixels would give 0 instead of 1. Half the screen minus
  // half the box fits the rows: 640 - 320 = 320 and 1 - 0 = 1.
  for (const Case& c : {Case{1280, 720, 320, 180, 640, 360}, Case{1281, 721, 320, 180, 640, 360},
                        Case{3, 2, 1, 1, 1, 1}}) {
    game::GUIscreen::Box box = game::GUIscreen::BoxFor(c.w, c.h);
    EXPECT_EQ(box.left, c.left);
    EXPECT_EQ(box.top, c.top);
    EXPECT_EQ(box.width, c.width);
    EXPECT_EQ(box.height, c.height);
  }
  // Built without a world, so these are the values a new object starts with.
  game::GUIscreen screen;
  EXPECT_EQ(screen.guiStyle.font, "Fonts/BebasNeue");
  EXPECT_EQ(screen.guiStyle.fontSize, 52.0f);
  EXPECT_EQ(screen.guiStyleBlack.textColor, engine::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_FALSE(screen.isDisplayed);
}

TEST(TrackSilhouetteTable, ThirtyOneCodesAndTheBorrowedPicture) {
  using game::Leaderboard;
  namespace S = game::TrackSilhouettes;
  EXPECT_EQ(S::AllCodes().size(), 31u);
  // The set drops duplicates, so an equal count proves that no code is listed twice.
  std::set<std::string_view> unique(S::AllCodes().begin(), S::AllCodes().end());
  EXPECT_EQ(unique.size(), 31u);
  struct Case {
    Leaderboard board;
    const char* code;
  };
  // Both Driftkhana tutorials share DA2 with Driftkhana track 2, so a code doesn't identify one
  // leaderboard.
  const Case cases[] = {{Leaderboard::Drift_Tutorial_1, "TUT1"},        {Leaderboard::Drift_Tutorial_3, "TUT3"},
                        {Leaderboard::Driftkhana_Tutorial_1, "DA2"},    {Leaderboard::Driftkhana_Tutorial_2, "DA2"},
                        {Leaderboard::Driftkhana_Track_1, "DA1"},       {Leaderboard::Driftkhana_Track_9, "DA9"},
                        {Leaderboard::Drift_Track_1, "DT1"},            {Leaderboard::Drift_Track_10, "DT10"},
                        {Leaderboard::Mountain_Drift_Track_4, "MTNDT4"}, {Leaderboard::Night_Drift_Track_5, "ND5"}};
  for (const Case& c : cases) EXPECT_EQ(S::CodeOf(c.board), c.code);
  EXPECT_EQ(S::ResourceOf(Leaderboard::Drift_Track_5), "Textures/TrackSilhouettes/DT5");
  // ResourceOf gives a path without an ending; SpriteTextureOf adds the "Resources/" prefix and
  // ".png".
  EXPECT_EQ(S::SpriteTextureOf(S::ResourceOf(Leaderboard::Drift_Track_5)), "Resources/Textures/TrackSilhouettes/DT5.png");
  // Every code is drawn from an event that shows it; DA2 from the obstacle course itself.
  for (std::string_view code : S::AllCodes()) EXPECT_EQ(S::CodeOf(S::SourceOf(code)), code);
  EXPECT_EQ(S::SourceOf("DA2"), Leaderboard::Driftkhana_Track_2);
  // TOTAL_LEADERBOARDS stands for "no such board" when the code is unknown.
  EXPECT_EQ(S::SourceOf("XX"), Leaderboard::TOTAL_LEADERBOARDS);
  // Numbers outside the table, on either side, must give empty text; ResourceOf must then be empty
  // too, not a folder path with no name after it.
  EXPECT_TRUE(S::CodeOf(static_cast<Leaderboard>(33)).empty());
  EXPECT_TRUE(S::CodeOf(static_cast<Leaderboard>(-1)).empty());
  EXPECT_TRUE(S::ResourceOf(static_cast<Leaderboard>(40)).empty());
}

}  // namespace
