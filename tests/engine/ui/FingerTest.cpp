// Fingers on UI controls: each finger presses the control under it, drags it and lets go of it,
// several at once; and the on-screen stick that a finger drags.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiBuilder.h"
#include "support/Fixtures.h"

using engine::Vec2;
using testsupport::Step;

namespace {

// Writes what it is told to `log` as "NAME down 0", "NAME drag 0", "NAME up 0", "NAME click".
class Pad : public engine::Behaviour,
            public engine::PointerDownHandler,
            public engine::DragHandler,
            public engine::PointerUpHandler,
            public engine::PointerClickHandler {
 public:
  std::vector<std::string>* log = nullptr;
  void OnPointerDown(const engine::PointerEventData& f) override { Write("down", f.fingerId); }
  void OnDrag(const engine::PointerEventData& f) override { Write("drag", f.fingerId); }
  void OnPointerUp(const engine::PointerEventData& f) override { Write("up", f.fingerId); }
  void OnPointerClick() override { log->push_back(name() + " click"); }

 private:
  void Write(const char* what, int64_t finger) { log->push_back(name() + " " + what + " " + std::to_string(finger)); }
  std::string name() const { return gameObject()->name; }
};

class Fingers : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = engine::CreateCanvas(world, "Canvas");
    world.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
  }
  // A finger at canvas units from the centre of the 1920 x 1080 layout (the headless screen is
  // 1280 x 720, the same shape).
  void Finger(Uint32 type, int64_t finger, Vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = 0.5f + at.x / 1920.0f;
    e.tfinger.y = 0.5f - at.y / 1080.0f;
    world.DispatchEvent(e);
  }
  void Down(int64_t finger, Vec2 at) { Finger(SDL_FINGERDOWN, finger, at); }
  void Move(int64_t finger, Vec2 at) { Finger(SDL_FINGERMOTION, finger, at); }
  void Up(int64_t finger, Vec2 at) { Finger(SDL_FINGERUP, finger, at); }

  Pad* MakePad(const char* name, Vec2 at) {
    engine::RectTransform* rect = engine::CreateUiObject(world, name, &canvas->transform(), {300.0f, 300.0f}, at);
    rect->gameObject()->AddComponent<engine::Image>();
    auto* pad = rect->gameObject()->AddComponent<Pad>();
    pad->log = &log;
    return pad;
  }

  engine::World world;
  engine::Canvas* canvas = nullptr;
  std::vector<std::string> log;
};

}  // namespace

TEST_F(Fingers, EachFingerPressesDragsAndLetsGoOfItsOwnControl) {
  MakePad("A", {-400.0f, 0.0f});
  MakePad("B", {400.0f, 0.0f});
  Step(world, 1);
  Down(0, {-400.0f, 0.0f});
  Down(1, {400.0f, 0.0f});
  Step(world, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"A down 0", "B down 1"}));
  log.clear();
  // Finger 0 slides over B: A keeps it, and lifting it there lets go of A without a click.
  Move(0, {380.0f, 20.0f});
  Step(world, 1);
  Up(0, {380.0f, 20.0f});
  Step(world, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"A drag 0", "A up 0"}));
  log.clear();
  // Finger 1 lifts where it pressed: up, then a click.
  Up(1, {400.0f, 0.0f});
  Step(world, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"B up 1", "B click"}));
  log.clear();
  // A finger that went down beside the controls presses nothing, wherever it goes.
  Down(2, {0.0f, 400.0f});
  Step(world, 1);
  Move(2, {-400.0f, 0.0f});
  Step(world, 1);
  Up(2, {-400.0f, 0.0f});
  Step(world, 1);
  EXPECT_TRUE(log.empty());
  // A tap within one frame is a press, a release and a click.
  Down(3, {-400.0f, 0.0f});
  Up(3, {-400.0f, 0.0f});
  Step(world, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"A down 3", "A up 3", "A click"}));
}

TEST_F(Fingers, ATapClicksAMenuButtonAndSelectsIt) {
  engine::RectTransform* rect = engine::CreateUiObject(world, "Play", &canvas->transform(), {300.0f, 100.0f});
  rect->gameObject()->AddComponent<engine::Image>();
  auto* button = rect->gameObject()->AddComponent<engine::Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Step(world, 1);
  Down(0, {0.0f, 0.0f});
  Step(world, 1);
  EXPECT_TRUE(button->IsSelected());
  EXPECT_EQ(clicks, 0);
  Up(0, {0.0f, 0.0f});
  Step(world, 1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Fingers, TheStickFollowsItsFingerWithinTheUnitCircleAndCentresWhenLetGo) {
  engine::RectTransform* rect =
      engine::CreateUiObject(world, "Stick", &canvas->transform(), {400.0f, 400.0f}, {-500.0f, -200.0f});
  rect->gameObject()->AddComponent<engine::Image>();
  engine::RectTransform* knob = engine::CreateUiObject(world, "Knob", &rect->transform(), {100.0f, 100.0f});
  knob->gameObject()->AddComponent<engine::Image>();
  auto* stick = rect->gameObject()->AddComponent<engine::OnScreenStick>();
  stick->knob = knob;
  std::vector<Vec2> reported;
  stick->AddListener([&](float x, float y) { reported.emplace_back(x, y); });
  Step(world, 1);

  struct Row {
    Vec2 at;    // Canvas units from the stick's centre
    Vec2 want;  // Stick value
  };
  const Row rows[] = {
      {{100.0f, 0.0f}, {0.5f, 0.0f}},        // Half-way right
      {{0.0f, -200.0f}, {0.0f, -1.0f}},      // The bottom edge: full travel down
      {{400.0f, 300.0f}, {0.8f, 0.6f}},      // Far outside: on the unit circle, same direction
      {{-50.0f, 150.0f}, {-0.25f, 0.75f}},
  };
  Down(0, {-500.0f + 20.0f, -200.0f});
  Step(world, 1);
  EXPECT_TRUE(stick->held());
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.at.x << ", " << row.at.y);
    Move(0, row.at + Vec2(-500.0f, -200.0f));
    Step(world, 1);
    EXPECT_NEAR(stick->value().x, row.want.x, 1e-3f);
    EXPECT_NEAR(stick->value().y, row.want.y, 1e-3f);
    EXPECT_NEAR(knob->anchoredPosition().x, row.want.x * 200.0f, 0.5f);
    EXPECT_NEAR(knob->anchoredPosition().y, row.want.y * 200.0f, 0.5f);
  }
  // A second finger on the stick changes nothing.
  Down(1, {-500.0f, -200.0f});
  Step(world, 1);
  EXPECT_NEAR(stick->value().x, -0.25f, 1e-3f);
  Up(0, {0.0f, 0.0f});
  Step(world, 1);
  EXPECT_FALSE(stick->held());
  EXPECT_EQ(stick->value(), Vec2(0.0f));
  ASSERT_FALSE(reported.empty());
  EXPECT_EQ(reported.back(), Vec2(0.0f));
  EXPECT_EQ(reported.size(), 6u);  // The first press, four moves and the centring
}
