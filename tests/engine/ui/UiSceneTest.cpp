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
