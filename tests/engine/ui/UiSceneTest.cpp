/*
 * Loads the ui-test scene without a window and checks it in two ways: through the widget tree and
 * its draw list, and through the vertices of the finished GUI frame. Scenes are registered before
 * one is loaded by number, and the world is stepped before anything is read. The selected button's
 * orange links the two tests: one reads it as a draw colour, the other counts it in vertices.
 */
#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/SceneList.h"
#include "support/Fixtures.h"

// The ui-test scene headless: what its window smoke test sees, read from the widget tree.
TEST(UiScene, TestScreenShowsItsTitleAndSelectsItsFirstButton) {
  engine::World world;
  game::RegisterScenes(world.scenes());
  ASSERT_TRUE(world.LoadSceneNow(world.scenes().Resolve("ui-test")->number));
  EXPECT_EQ(world.activeScene().number, 102);
  testsupport::Step(world, 2);

  engine::GameObject* title = world.Find("Canvas/Panel/Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetComponent<engine::Text>()->readableText(), "Countersteer UI");
  engine::EventSystem* events = engine::EventSystem::current();
  ASSERT_NE(events, nullptr);
  engine::GameObject* drive = world.Find("Canvas/Panel/Drive");
  EXPECT_EQ(events->currentSelectedGameObject(), drive);
  EXPECT_EQ(drive->GetComponent<engine::Image>()->drawColor(), engine::Vec4(1.0f, 0.6f, 0.0f, 1.0f));

  events->Move(engine::MoveDirection::Down);
  EXPECT_EQ(events->currentSelectedGameObject(), world.Find("Canvas/Panel/Quit"));
  // Panel, title, two buttons with a label each, in drawing order.
  std::vector<engine::UiDrawItem> items = world.FindSystem<engine::UiSystem>()->BuildDrawList(world);
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0].graphic->name(), "Panel");
  EXPECT_EQ(items[1].label->readableText(), "Countersteer UI");
}

#include <imgui.h>

#include "engine/render/Gui.h"

namespace {

// Vertices of the closed GUI frame with exactly this colour.
int VerticesOfColour(const engine::Gui& gui, ImU32 colour) {
  int n = 0;
  // Without draw data the loop does not run and the count is 0.
  ImDrawData* data = gui.drawData();
  for (int i = 0; data && i < data->CmdListsCount; ++i) {
    for (const ImDrawVert& v : data->CmdLists[i]->VtxBuffer) n += v.col == colour;
  }
  return n;
}

}  // namespace

TEST(UiScene, DrawsIntoTheGuiFrameHeadless) {
  engine::World world;
  game::RegisterScenes(world.scenes());
  engine::Gui& gui = engine::Gui::Get(world);
  ASSERT_TRUE(world.LoadSceneNow(102));
  testsupport::Step(world, 2);
  // The selected draw colour (1, 0.6, 0, 1) in bytes: 0.6 * 255 = 153.
  const ImU32 orange = IM_COL32(255, 153, 0, 255);
  const ImU32 panel = ImGui::ColorConvertFloat4ToU32(ImVec4(0.10f, 0.16f, 0.30f, 1.0f));
  const ImU32 yellow = IM_COL32(255, 204, 0, 255);
  EXPECT_GT(VerticesOfColour(gui, orange), 0) << "the selected button";
  EXPECT_GT(VerticesOfColour(gui, panel), 0);
  EXPECT_GT(VerticesOfColour(gui, yellow), 0) << "the tagged word of the title";

  // The selected button sits under the panel, so hiding the panel must take its orange out of the
  // next frame.
  world.Find("Canvas/Panel")->SetActive(false);
  testsupport::Step(world, 1);
  EXPECT_EQ(VerticesOfColour(gui, orange), 0);
}
