// The message panel: queued texts one after another about 6 s apart, a text queued while no
// panel exists shown by the next scene's panel, the hold on game time, and the panel's handle
// after its scene has gone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/frame/FrameFixture.h"
#include "game/frame/platform/GameMessageDisplay.h"

namespace {

using game::GameMessageDisplay;
using testsupport::Step;

class MessagePanel : public testsupport::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    world->MakeCurrent();
    world->scenes().Register(1, "WithPanel", [](engine::World& w) {
      engine::Canvas* canvas = engine::CreateCanvas(w, "MessageDisplay");
      engine::RectTransform* panel = engine::CreateUiObject(w, "Panel", &canvas->transform(), {400.0f, 100.0f}, {300.0f, 50.0f});
      engine::CreateUiObject(w, "Label", &panel->transform())->gameObject()->AddComponent<engine::Text>();
      canvas->gameObject()->AddComponent<GameMessageDisplay>();
    });
    world->scenes().Register(2, "NoPanel", [](engine::World& w) { w.CreateObject("Nothing"); });
  }
  GameMessageDisplay* Panel() { return world->FindObjectOfType<GameMessageDisplay>(); }
  engine::RectTransform* Rect() { return Panel()->Panel.get(); }
  std::string Shown() {
    GameMessageDisplay* p = Panel();
    return p && p->isShowingMessage ? p->messageLabel.get()->text : std::string();
  }
};

TEST_F(MessagePanel, ThreeTextsShowInOrderSixSecondsApart) {
  world->LoadSceneNow(1);
  Step(*world, 1);
  EXPECT_EQ(Panel()->InPosition, engine::Vec2(300.0f, 50.0f));
  EXPECT_EQ(Panel()->OutPosition, engine::Vec2(850.0f, 50.0f));  // Its width + 150 to the right
  EXPECT_EQ(Rect()->anchoredPosition(), Panel()->OutPosition);
  for (const char* text : {"one", "two", "three"}) GameMessageDisplay::AddMessage(text);

  // Frame of each change of text, and where the panel stands 2 s into each.
  std::vector<std::pair<std::string, int64_t>> starts;
  std::string last;
  for (int frame = 0; frame < 20 * 64; ++frame) {
    Step(*world, 1);
    std::string now = Shown();
    if (now != last && !now.empty()) starts.emplace_back(now, engine::Time::frameCount());
    last = now;
  }
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_EQ(starts[0].first, "one");
  EXPECT_EQ(starts[1].first, "two");
  EXPECT_EQ(starts[2].first, "three");
  for (size_t k = 1; k < starts.size(); ++k) {
    int64_t gap = starts[k].second - starts[k - 1].second;
    // 1 s in, 4 s hold, 1 s out: 384 frames, and the slides end on the frame past their second.
    EXPECT_GE(gap, 6 * 64);
    EXPECT_LE(gap, 6 * 64 + 3);
  }
  EXPECT_TRUE(GameMessageDisplay::pendingMessages().empty());
  EXPECT_FALSE(Panel()->isShowingMessage);
  EXPECT_EQ(Rect()->anchoredPosition(), Panel()->OutPosition);
  EXPECT_FALSE(Rect()->gameObject()->activeSelf());
}

TEST_F(MessagePanel, ATextQueuedWithoutAPanelShowsOnTheNextScenesPanel) {
  world->LoadSceneNow(1);
  Step(*world, 1);
  ASSERT_NE(GameMessageDisplay::Instance(), nullptr);
  world->LoadSceneNow(2);
  Step(*world, 1);
  // The last panel went with its scene: its handle reads empty, no panel is found.
  EXPECT_EQ(GameMessageDisplay::Instance(), nullptr);
  GameMessageDisplay::AddMessage("Saving Settings...");
  Step(*world, 64);
  EXPECT_EQ(GameMessageDisplay::pendingMessages().size(), 1u);
  world->LoadSceneNow(1);
  Step(*world, 1);
  EXPECT_EQ(GameMessageDisplay::Instance(), Panel());
  EXPECT_EQ(Shown(), "Saving Settings...");
  Step(*world, 64);
  EXPECT_EQ(Rect()->anchoredPosition(), Panel()->InPosition);
}

TEST_F(MessagePanel, AtTimeScaleOneHundredthTheSlidesTakeASecondAndTheHoldFourHundred) {
  world->LoadSceneNow(1);
  Step(*world, 1);
  engine::Time::SetTimeScale(0.01f);
  GameMessageDisplay::AddMessage("paused");
  Step(*world, 1);
  Step(*world, 64);
  EXPECT_EQ(Rect()->anchoredPosition(), Panel()->InPosition);  // In after 1 s of real time
  Advance(398.0);
  EXPECT_EQ(Rect()->anchoredPosition(), Panel()->InPosition);  // Still held 399 s in
  Advance(2.5);
  EXPECT_NE(Rect()->anchoredPosition(), Panel()->InPosition);  // Sliding out 401.5 s in
  Advance(1.0);
  EXPECT_FALSE(Panel()->isShowingMessage);
  EXPECT_EQ(Rect()->anchoredPosition(), Panel()->OutPosition);
}

}  // namespace
