// The text fade (in to full, then out at once) and the tile flip-book on a UI image.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiBuilder.h"
#include "game/frame/FrameFixture.h"
#include "game/frame/ui/TextFade.h"
#include "game/frame/ui/UIAnimatedTileTexture.h"

namespace {

using testsupport::Step;

class SmallAnimations : public testsupport::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    world->MakeCurrent();
  }
};

TEST_F(SmallAnimations, ATextFadeReachesFullOpacityInAboutTwoSecondsThenFadesOut) {
  world->BeginBuild();
  engine::GameObject* text = world->CreateObject("Fade");
  auto* mesh = text->AddComponent<engine::TextMesh>();
  text->AddComponent<game::TextFade>();
  world->EndBuild();
  constexpr float kSixty = 1.0f / 60.0f;
  Step(*world, 1, kSixty);
  EXPECT_EQ(mesh->color.w, 0.0f);
  game::TextFade::BeginFade("Near miss!", 3.0f);
  int full = -1;
  for (int frame = 1; frame <= 600 && full < 0; ++frame) {
    Step(*world, 1, kSixty);
    if (game::TextFade::shared->isFadingOut) full = frame;
  }
  EXPECT_EQ(mesh->text, "Near miss!");
  // (1 - 1/30)^n < 0.01: 137 frames at 60 a second, about 2.3 s.
  EXPECT_NEAR(full * kSixty, 2.3, 0.05);
  Step(*world, 1, kSixty);
  EXPECT_EQ(mesh->color.w, 1.0f);
  Step(*world, 300, kSixty);
  EXPECT_FALSE(game::TextFade::shared->isFadingOut);
  EXPECT_EQ(game::TextFade::shared->textAlpha, 0.0f);
}

TEST_F(SmallAnimations, TwoByTwoTilesAtTenAFrameCycleOneTwoThreeZero) {
  world->BeginBuild();
  engine::Canvas* canvas = engine::CreateCanvas(*world, "Canvas");
  engine::RectTransform* rect = engine::CreateUiObject(*world, "Sheet", &canvas->transform());
  auto* image = rect->gameObject()->AddComponent<engine::Image>();
  auto* tiles = rect->gameObject()->AddComponent<game::UIAnimatedTileTexture>();
  world->EndBuild();
  Step(*world, 1);
  EXPECT_EQ(image->textureScale, engine::Vec2(0.5f, 0.5f));
  struct Tile {
    int index;
    engine::Vec2 offset;
  };
  // Offsets as the sheets are laid out: column / columns, 1 - row / rows.
  const std::vector<Tile> cycle = {{1, {0.5f, 1.0f}}, {2, {0.0f, 0.5f}}, {3, {0.5f, 0.5f}}, {0, {0.0f, 1.0f}},
                                   {1, {0.5f, 1.0f}}};
  // Read halfway through each 0.1 s of game time a tile stands, counted from the first frame.
  int stepped = 0;
  for (size_t k = 0; k < cycle.size(); ++k) {
    SCOPED_TRACE(k);
    int target = static_cast<int>((0.05 + 0.1 * static_cast<double>(k)) * 64.0);
    Step(*world, target - stepped);
    stepped = target;
    EXPECT_EQ(tiles->index, cycle[k].index);
    EXPECT_EQ(image->textureOffset, cycle[k].offset);
  }
}

}  // namespace
