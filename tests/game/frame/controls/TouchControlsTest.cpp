// Touch controls: the set the saved scheme shows, touch against pad, hiding for cutscenes, the
// scaling by screen size, the tilt writer, the small phone helpers, and a car steered by a
// finger on the right button in the drive-test scene.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/input/InputSystem.h"
#include "engine/input/VirtualPad.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "game/frame/FrameFixture.h"
#include "game/frame/controls/ControlSchemeSelector.h"
#include "game/frame/controls/DefaultControls.h"
#include "game/frame/controls/MobileComponents.h"
#include "game/frame/controls/TouchControlToggler.h"
#include "game/frame/controls/TouchControls.h"
#include "game/frame/controls/TouchInputs.h"
#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"
#include "game/play/car/LoadingManager.h"
#include "game/play/car/PlayerManager.h"
#include "game/scenes/DriveTestScene.h"

using game::ControlSchemeSelector;
using game::TouchControls;
using game::TouchControlToggler;
using Scheme = game::TouchControlToggler::ControlScheme;
using testsupport::Step;

namespace {

class Touch : public testsupport::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    game::InstallControls(*world);
    input = &world->GetOrCreateSystem<engine::InputSystem>();
  }
  // The controls in a scene of their own, after `before` set up the world.
  ControlSchemeSelector* Build() {
    TouchControls::Build(*world, true);
    Step(*world, 1);
    return ControlSchemeSelector::i.get();
  }
  static void SaveScheme(int scheme) {
    game::SaveGame::SetInt(game::PlayerPrefsConstants::GAME_SETTINGS_CONTROL_SCHEME, scheme);
  }
  // Which sets show, as "buttons stick tilt tilt2 pedals" flags ("10001" for the buttons).
  std::string Shown() {
    ControlSchemeSelector* s = ControlSchemeSelector::i.get();
    auto on = [](const ControlSchemeSelector::Objects& list) { return list.front()->activeSelf() ? '1' : '0'; };
    return {on(s->buttons), on(s->joystick), on(s->accelerometer), on(s->accelerometer2),
            s->buttons.back()->activeSelf() ? '1' : '0'};
  }
  // A finger at canvas units of the 1920 x 1080 layout, from its centre.
  void Finger(Uint32 type, int64_t finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = 0.5f + x / 1920.0f;
    e.tfinger.y = 0.5f - y / 1080.0f;
    world->DispatchEvent(e);
  }
  void Tap(float x = 0.0f, float y = 0.0f) {
    Finger(SDL_FINGERDOWN, 9, x, y);
    Step(*world, 1);
    Finger(SDL_FINGERUP, 9, x, y);
    Step(*world, 1);
  }
  float Axis(const char* element) { return input->touchController().GetAxisValue(element); }

  engine::InputSystem* input = nullptr;
};

}  // namespace

TEST_F(Touch, TheSavedSchemePicksTheSetThatShows) {
  struct Row {
    int scheme;
    const char* shown;
  };
  for (Row row : {Row{0, "10001"}, Row{1, "01001"}, Row{2, "00011"}, Row{3, "00101"}, Row{7, "10001"}}) {
    SCOPED_TRACE(row.scheme);
    Fresh();
    SaveScheme(row.scheme);
    TouchControlToggler::scheme = Scheme::Touch;
    ASSERT_NE(Build(), nullptr);
    EXPECT_EQ(Shown(), row.shown);
  }
}

TEST_F(Touch, WithoutATouchScreenTheRunStartsOnThePadAndTheFirstTouchShowsTheSet) {
  ASSERT_NE(Build(), nullptr);
  EXPECT_EQ(*TouchControlToggler::scheme, Scheme::Controller);
  EXPECT_EQ(Shown(), "00000");
  EXPECT_TRUE(ControlSchemeSelector::i->usingController);
  Tap();
  EXPECT_EQ(*TouchControlToggler::scheme, Scheme::Touch);
  EXPECT_EQ(Shown(), "10001");
  EXPECT_FALSE(ControlSchemeSelector::i->usingController);
}

TEST_F(Touch, APadPressHidesEverySetAndTheNextTouchBringsBackTheSavedOneCentred) {
  SaveScheme(1);
  TouchControlToggler::scheme = Scheme::Touch;
  ASSERT_NE(Build(), nullptr);
  engine::VirtualPad pad("Pad");
  ASSERT_TRUE(pad.attached());
  Step(*world, 1);
  // The stick is held off-centre when the pad takes over.
  input->touchController().SetAxisValue("Stick X", 0.7f);
  input->touchController().SetAxisValue("Stick Y", -0.4f);
  pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
  Step(*world, 1);
  EXPECT_EQ(*TouchControlToggler::scheme, Scheme::Controller);
  EXPECT_EQ(Shown(), "00000");
  pad.SetButton(SDL_CONTROLLER_BUTTON_A, false);
  Step(*world, 1);
  Tap();
  EXPECT_EQ(Shown(), "01001");
  EXPECT_EQ(Axis("Stick X"), 0.0f);
  EXPECT_EQ(Axis("Stick Y"), 0.0f);
  // A pad's stick or trigger alone is no button: touch stays.
  pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
  Step(*world, 2);
  EXPECT_EQ(*TouchControlToggler::scheme, Scheme::Touch);
}

TEST_F(Touch, HiddenSetsStayHiddenThroughTouchesUntilShown) {
  TouchControlToggler::scheme = Scheme::Touch;
  ASSERT_NE(Build(), nullptr);
  ControlSchemeSelector::hide();
  EXPECT_EQ(Shown(), "00000");
  Tap();
  Tap();
  EXPECT_EQ(Shown(), "00000");
  ControlSchemeSelector::show();
  EXPECT_EQ(Shown(), "10001");
  // While the pad is in use, show leaves them hidden.
  TouchControlToggler::scheme = Scheme::Controller;
  ControlSchemeSelector::hide();
  ControlSchemeSelector::show();
  EXPECT_EQ(Shown(), "00000");
}

TEST_F(Touch, WithoutASelectorHideShowAndTheTogglerDoNothing) {
  EXPECT_EQ(ControlSchemeSelector::i.get(), nullptr);
  ControlSchemeSelector::hide();
  ControlSchemeSelector::show();
  world->CreateObject("Toggler")->AddComponent<TouchControlToggler>();
  Tap();
  EXPECT_EQ(*TouchControlToggler::scheme, Scheme::Touch);
}

TEST_F(Touch, TheButtonsScaleByTheScreensDiagonal) {
  // Screens of 4:3 with exact diagonals at 100 dpi (a 3-4-5 triangle in pixels).
  struct Row {
    float inches;
    float dpi;
    float scale;
    float raise;
  };
  for (Row row : {Row{13, 100, 0.6f, 40}, Row{12, 100, 0.8f, 40}, Row{9, 100, 1.0f, 0}, Row{5, 100, 1.0f, 0},
                  Row{4.5f, 100, 1.5f, 0}, Row{9, 0, 1.0f, 0}}) {
    SCOPED_TRACE(testing::Message() << row.inches << " in at " << row.dpi << " dpi");
    Fresh();
    auto& screen = world->GetOrCreateSystem<engine::RenderSystem>();
    int diagonal = static_cast<int>(std::lround(row.inches * 100.0f));
    screen.SetScreenSize(diagonal * 4 / 5, diagonal * 3 / 5);
    screen.SetScreenDpi(row.dpi);
    EXPECT_FLOAT_EQ(ControlSchemeSelector::DeviceDiagonalSizeInInches(), row.dpi > 0 ? row.inches : 0.0f);
    TouchControlToggler::scheme = Scheme::Touch;
    ControlSchemeSelector* s = Build();
    ASSERT_NE(s, nullptr);
    for (const auto& ref : s->controlButtons) {
      engine::GameObject* button = ref.get();
      SCOPED_TRACE(button->name);
      EXPECT_FLOAT_EQ(button->transform().localScale().x, row.scale);
    }
    auto* throttle = s->controlButtons.front()->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(throttle->anchoredPosition().y, TouchControls::kThrottleY + row.raise);
    EXPECT_FLOAT_EQ(throttle->anchoredPosition().x, TouchControls::kThrottleX);
  }
}

TEST_F(Touch, TiltWritesTheShapedNormalisedAccelerationDoubled) {
  auto* tilt = world->CreateObject("Tilt")->AddComponent<game::AccelerometerInput>();
  tilt->accelerometerFeel.keys = {{-1.0f, engine::Vec4(1.0f)}, {1.0f, engine::Vec4(1.0f)}};  // A unit feel
  struct Row {
    engine::Vec3 a;
    engine::Vec2 stick;
  };
  const Row rows[] = {
      {{1.0f, 0.0f, 0.0f}, {2.0f, 0.0f}},       // Fully over to the right
      {{-3.0f, 0.0f, 0.0f}, {-2.0f, 0.0f}},     // Harder still: the same
      {{0.0f, 0.6f, -0.8f}, {0.0f, 1.2f}},
      {{1e-6f, 0.0f, 0.0f}, {0.0f, 0.0f}},      // Too short to have a direction
      {{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f}},      // Lying flat
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.a.x << " " << row.a.y << " " << row.a.z);
    input->SetScriptedAcceleration(row.a);
    Step(*world, 1);
    EXPECT_NEAR(Axis("Stick X"), row.stick.x, 1e-5f);
    EXPECT_NEAR(Axis("Stick Y"), row.stick.y, 1e-5f);
  }
  // A curve that halves the middle: 0.5 tips give 0.5 x 0.75, doubled.
  tilt->accelerometerFeel.keys = {{-1.0f, engine::Vec4(1.0f)}, {0.0f, engine::Vec4(0.5f)}, {1.0f, engine::Vec4(1.0f)}};
  EXPECT_NEAR(tilt->StickFor({0.5f, 0.0f, -std::sqrt(0.75f)}).x, 0.75f, 1e-5f);
  // Hidden, the tilt lets go of the stick.
  input->SetScriptedAcceleration(engine::Vec3(1.0f, 0.0f, 0.0f));
  Step(*world, 1);
  tilt->gameObject()->SetActive(false);
  EXPECT_EQ(Axis("Stick X"), 0.0f);
}

TEST_F(Touch, ThePhoneHelpersSwitchAComponentAndWidenACanvas) {
  for (bool disable : {false, true}) {
    world->BeginBuild();
    engine::GameObject* o = world->CreateObject("Helper");
    auto* target = o->AddComponent<game::InputToggler>();
    target->SetEnabled(disable);
    auto* helper = o->AddComponent<game::MobileEnableComponent>();
    helper->ToEnable = target;
    helper->disable = disable;
    world->EndBuild();
    EXPECT_EQ(target->enabled(), !disable);
  }
  engine::Canvas* canvas = engine::CreateCanvas(*world, "Canvas");
  auto* widen = canvas->gameObject()->AddComponent<game::MobileIncreaseCanvasScale>();
  widen->scaler = canvas;
  EXPECT_EQ(widen->scale, 500);
  Step(*world, 1);
  EXPECT_EQ(canvas->referenceResolution, engine::Vec2(500.0f, 1080.0f));
}

TEST_F(Touch, AFingerOnTheRightButtonWithTheThrottleTurnsTheDriveTestCarRight) {
  world->scenes().Register(game::DriveTest::kSceneNumber, game::DriveTest::kSceneName, game::DriveTest::Build);
  ASSERT_TRUE(world->LoadSceneNow(game::DriveTest::kSceneNumber));
  Step(*world, 2);
  game::PlayerManager* player = game::LoadingManager::playerManager;
  ASSERT_NE(player, nullptr);
  engine::GameObject* car = player->PlayerObject.get();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(Shown(), "00000");  // No touch screen: a keyboard player sees no buttons
  Tap();
  ASSERT_EQ(Shown(), "10001");
  // One finger on the right button, one on the throttle, held for two seconds.
  Finger(SDL_FINGERDOWN, 0, TouchControls::kRightX, TouchControls::kSteerY);
  Finger(SDL_FINGERDOWN, 1, TouchControls::kThrottleX, TouchControls::kThrottleY);
  Step(*world, 128);
  EXPECT_GT(input->player(0).GetAxisRaw("Horizontal"), 0.5f);
  EXPECT_GT(input->player(0).GetAxisRaw("Throttle"), 0.5f);
  engine::Vec3 at = car->transform().position();
  float heading = car->transform().eulerAngles().y;
  EXPECT_GT(at.z, 3.0f);
  EXPECT_GT(at.x, 0.5f);  // Right of the straight line ahead
  EXPECT_GT(heading, 10.0f);
  EXPECT_LT(heading, 180.0f);
  // Both fingers off: the buttons let go.
  Finger(SDL_FINGERUP, 0, TouchControls::kRightX, TouchControls::kSteerY);
  Finger(SDL_FINGERUP, 1, TouchControls::kThrottleX, TouchControls::kThrottleY);
  Step(*world, 2);
  EXPECT_EQ(input->player(0).GetAxisRaw("Throttle"), 0.0f);
}
