// Input-map switching: each category on and off for the keyboard, the pads in the saved layout
// and the touch controller; pads that connect later; a new layout; the first switch's pad list.

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/InputSystem.h"
#include "engine/input/VirtualPad.h"
#include "game/frame/FrameFixture.h"
#include "game/frame/controls/DefaultControls.h"
#include "game/frame/input/ControlSchemeManager.h"
#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"

using engine::ControllerType;
using game::ControlSchemeManager;
using testsupport::Step;
namespace Category = engine::InputCategory;

namespace {

// Checks which input maps are enabled after the static category switches, reading the result from
// player 0's maps rather than from the manager. Plug connects a virtual pad, SaveLayout stores a
// layout index, a switch or a connecting pad applies it, and State turns one map into a short text
// to compare. The index has to be saved before the switch or the connection that should use it.
// The manager's flags are checked apart from the maps, because LoadNewLayout changes one without
// the other.
class Maps : public testsupport::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    game::InstallControls(*world);
    input = &world->GetOrCreateSystem<engine::InputSystem>();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on to plug in a
    // pad where devices are unavailable.
    ASSERT_TRUE(input->devicesAvailable());
    Step(*world, 1);
  }
  // The caller owns the pad and must hold it for as long as it should stay connected. The step
  // lets the input system notice it, so its maps can be looked up on return.
  std::unique_ptr<engine::VirtualPad> Plug() {
    auto pad = std::make_unique<engine::VirtualPad>("Test pad");
    EXPECT_TRUE(pad->attached());
    Step(*world, 1);
    return pad;
  }
  engine::Player& player() { return input->player(0); }
  // "off", "missing", or the layout of an enabled map.
  std::string State(ControllerType type, int id, int category) {
    const engine::ControllerMap* m = player().FindMap(type, id, category);
    if (!m) return "missing";
    // The number is the layout's id, not the saved index: index 3 shows up here as "8".
    return m->enabled ? std::to_string(m->layout) : "off";
  }
  static void SaveLayout(int index) {
    game::SaveGame::SetInt(game::PlayerPrefsConstants::GAME_SETTINGS_CONTROLLER_LAYOUT, index);
  }

  engine::InputSystem* input = nullptr;
};

}  // namespace

TEST_F(Maps, ASavedLayoutIndexPicksItsIdAndAnyOtherIndexTheFirst) {
  struct Row {
    int saved;
    int id;
  };
  // Indices 0 to 3 give the ids 0, 6, 7 and 8. The rows 4, 9 and -1 lie outside that range and
  // fall back to id 0.
  for (Row row : {Row{0, 0}, Row{1, 6}, Row{2, 7}, Row{3, 8}, Row{4, 0}, Row{9, 0}, Row{-1, 0}}) {
    SaveLayout(row.saved);
    EXPECT_EQ(ControlSchemeManager::SavedLayoutId(), row.id) << row.saved;
  }
  // The pads load what the saved index gives: 9 is read as the first layout.
  auto pad = Plug();
  SaveLayout(9);
  ControlSchemeManager::EnableDefaultMap(true);
  EXPECT_EQ(State(ControllerType::Joystick, pad->instanceId(), Category::Default), "0");
}

TEST_F(Maps, EachCategorySwitchesTheKeyboardThePadsAndForDrivingTheTouchController) {
  auto pad = Plug();
  const int id = pad->instanceId();
  // Index 3 stands for id 8, which the pad's maps show below, while the keyboard and the touch
  // controller stay at layout 0.
  SaveLayout(3);
  ControlSchemeManager::EnableDefaultMap(true);
  ControlSchemeManager::EnableUIMap(false);
  ControlSchemeManager::EnableReplayMap(false);
  EXPECT_EQ(State(ControllerType::Keyboard, 0, Category::Default), "0");
  EXPECT_EQ(State(ControllerType::Joystick, id, Category::Default), "8");
  EXPECT_EQ(State(ControllerType::Custom, 0, Category::Default), "0");
  EXPECT_EQ(State(ControllerType::Keyboard, 0, Category::UI), "off");
  EXPECT_EQ(State(ControllerType::Joystick, id, Category::UI), "off");
  EXPECT_EQ(State(ControllerType::Joystick, id, Category::Replay), "off");
  EXPECT_TRUE(*ControlSchemeManager::bDefaultMapEnabled);
  EXPECT_FALSE(*ControlSchemeManager::bUIMapEnabled);

  // Menus on, driving off: the keyboard's arrows now move the menus, not the car.
  ControlSchemeManager::EnableDefaultMap(false);
  ControlSchemeManager::EnableUIMap(true);
  EXPECT_EQ(State(ControllerType::Keyboard, 0, Category::Default), "off");
  EXPECT_EQ(State(ControllerType::Custom, 0, Category::Default), "off");
  // The saved index is still 3, so the pad's menu map comes on with id 8 after having been off.
  EXPECT_EQ(State(ControllerType::Joystick, id, Category::UI), "8");
  EXPECT_EQ(State(ControllerType::Keyboard, 0, Category::UI), "0");
}

TEST_F(Maps, APadConnectedDuringAReplayGetsTheFlaggedCategoriesInTheSavedLayout) {
  // No switch follows the connection in this test, so the pad's maps can come only from the flags
  // and the index stored beforehand: index 2 gives id 7.
  SaveLayout(2);
  ControlSchemeManager::EnableDefaultMap(false);
  ControlSchemeManager::EnableUIMap(true);
  ControlSchemeManager::EnableReplayMap(true);
  auto pad = Plug();
  const int id = pad->instanceId();
  EXPECT_EQ(State(ControllerType::Joystick, id, Category::Replay), "7");
  EXPECT_EQ(State(ControllerType::Joystick, id, Category::UI), "7");
  // "off" rather than "missing": the pad has its driving map, but the flag set to false keeps it
  // disabled.
  EXPECT_EQ(State(ControllerType::Joystick, id, Category::Default), "off");
  // Letting go of the pad changes nothing else.
  pad.reset();
  Step(*world, 1);
  EXPECT_EQ(State(ControllerType::Keyboard, 0, Category::Replay), "0");
  EXPECT_TRUE(*ControlSchemeManager::bReplayMapEnabled);
}

TEST_F(Maps, ANewLayoutSwitchesEveryCategoryOnAndLeavesTheFlags) {
  auto pad = Plug();
  const int id = pad->instanceId();
  ControlSchemeManager::EnableDefaultMap(true);
  ControlSchemeManager::EnableUIMap(false);
  ControlSchemeManager::EnableReplayMap(false);
  // Takes a layout id, not a saved index. The pad's maps then show id 6.
  ControlSchemeManager::LoadNewLayout(ControlSchemeManager::LAYOUT_2_ID);
  for (int c : {Category::Default, Category::UI, Category::Replay}) {
    SCOPED_TRACE(c);
    EXPECT_EQ(State(ControllerType::Joystick, id, c), "6");
    EXPECT_EQ(State(ControllerType::Keyboard, 0, c), "0");
  }
  EXPECT_EQ(State(ControllerType::Custom, 0, Category::Default), "0");
  // The flags still hold what the three switches asked for, although the menu and replay maps are
  // now on. After a new layout a flag therefore does not tell whether its map is enabled.
  EXPECT_TRUE(*ControlSchemeManager::bDefaultMapEnabled);
  EXPECT_FALSE(*ControlSchemeManager::bUIMapEnabled);
  EXPECT_FALSE(*ControlSchemeManager::bReplayMapEnabled);
}

TEST_F(Maps, TheFirstSwitchListsTheAttachedPadsOnce) {
  auto pad = Plug();
  // Capturing starts after the pad has connected and before the first switch, so the list comes
  // from the switches below.
  testsupport::LogCapture log;
  ControlSchemeManager::EnableUIMap(true);
  ControlSchemeManager::EnableUIMap(true);
  EXPECT_TRUE(log.Contains("Joysticks attached: 1"));
  engine::Joystick* j = input->FindJoystick(pad->instanceId());
  ASSERT_NE(j, nullptr);
  EXPECT_TRUE(log.Contains("[0] Joystick: " + j->name() + "\nHardware Name: " + j->hardwareName() +
                           "\nIs Recognized: Yes\nIs Assigned: Yes"));
  int lists = 0;
  // Contains would be satisfied by two lists as well, so the entries are counted: a list for each
  // of the two switches would give 2.
  for (const std::string& line : log.lines) lists += line.find("[0] Joystick: ") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lists, 1);
}
