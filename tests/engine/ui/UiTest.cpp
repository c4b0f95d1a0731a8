/*
 * Exercises the widget layer on small canvases built in code: rich text, layout, selection and
 * navigation, clicks, image quads and world-space pages. Many tests share a menu whose buttons
 * write their names to a list when clicked, so a test acts through the event system and then
 * compares that list and the selected object. Input arrives by direct calls, through a scripted
 * input object, or through player 0's actions; the last two are read while the world steps. Layout
 * is read after a step or an explicit layout pass, because changing the screen size alone does not
 * move the rectangles.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/Player.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "game/frame/controls/DefaultControls.h"
#include "support/Fixtures.h"

using engine::Button;
using engine::Canvas;
using engine::EventSystem;
using engine::GameObject;
using engine::MoveDirection;
using engine::RectTransform;
using engine::Text;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using engine::World;
using testsupport::Step;

namespace {

// The click listener keeps the addresses of the list and of the name, not copies, so both must
// stay valid while the button can be pressed. The tests pass string literals as names. Without a
// list the button gets no listener.
Button* MakeButton(World& world, const char* name, engine::Transform* parent, Vec2 position,
                   std::vector<std::string>* clicks = nullptr) {
  RectTransform* rect = engine::CreateUiObject(world, name, parent, {200.0f, 60.0f}, position);
  rect->gameObject()->AddComponent<engine::Image>();
  auto* button = rect->gameObject()->AddComponent<Button>();
  if (clicks) button->onClick.AddListener([clicks, name] { clicks->push_back(name); });
  return button;
}

// A screen with a menu panel of three buttons in a column, a settings panel to their right (hidden),
// and the event system.
struct Menu {
  Canvas* canvas;
  Button* play;
  Button* options;
  Button* quit;
  GameObject* settings;
  Button* consoles;
  EventSystem* events;
  // Names of the clicked buttons in click order. The buttons hold this member's address, so a Menu
  // must stay where it is once it has been built.
  std::vector<std::string> clicks;
};

// Fills the caller's Menu instead of returning one, because the click listeners point into it.
void BuildMenu(World& world, Menu& m) {
  m.canvas = engine::CreateCanvas(world, "Canvas");
  engine::Transform* panel = &engine::CreateUiObject(world, "Main", &m.canvas->transform(), {400.0f, 400.0f})->transform();
  m.play = MakeButton(world, "Play", panel, {0.0f, 100.0f}, &m.clicks);
  m.options = MakeButton(world, "Options", panel, {0.0f, 0.0f}, &m.clicks);
  m.quit = MakeButton(world, "Quit", panel, {0.0f, -100.0f}, &m.clicks);
  // Centred 300 units to the right, which puts Consoles level with Options at y = 0: a move to the
  // right from Options can reach it as soon as the panel is shown.
  m.settings = engine::CreateUiObject(world, "Settings", &m.canvas->transform(), {400.0f, 400.0f}, {300.0f, 0.0f})->gameObject();
  m.consoles = MakeButton(world, "Consoles", &m.settings->transform(), {0.0f, 0.0f}, &m.clicks);
  m.settings->SetActive(false);
  m.events = world.CreateObject("EventSystem")->AddComponent<EventSystem>();
  // Set before the first step, since the event system makes its first selection when it starts.
  m.events->firstSelectedGameObject = m.play->gameObject();
}

// Notes the events that reach its object.
class Listener : public engine::Behaviour, public engine::CancelHandler, public engine::SelectHandler,
                 public engine::DeselectHandler {
 public:
  // Keeps only the address of the log, so listeners on different objects can share one and the
  // order of events between the objects shows.
  explicit Listener(std::vector<std::string>* out) : out_(out) {}
  void OnCancel() override { out_->push_back(name() + ":cancel"); }
  void OnSelect() override { out_->push_back(name() + ":select"); }
  void OnDeselect() override { out_->push_back(name() + ":deselect"); }

 private:
  std::vector<std::string>* out_;
};

// Scripted menu actions, as the input maps would give them.
class FakeInput : public engine::NavigationInput {
 public:
  // Stays as set until the test changes it, like a stick held over. The two flags below are
  // instead cleared by the call that reads them, so setting one to true gives a single press.
  Vec2 axis{0.0f};
  bool submit = false;
  bool cancel = false;
  Vec2 NavigationAxis() override { return axis; }
  bool SubmitPressed() override { return std::exchange(submit, false); }
  bool CancelPressed() override { return std::exchange(cancel, false); }
};

}  // namespace

TEST(Ui, LabelFoundByPathIsRelabelledAndReadsWithoutTags) {
  World world;
  Canvas* canvas = engine::CreateCanvas(world, "Canvas");
  RectTransform* settings = engine::CreateUiObject(world, "Settings", &canvas->transform());
  RectTransform* label = engine::CreateUiObject(world, "Consoles", &settings->transform());
  label->gameObject()->AddComponent<Text>()->text = "old";
  Step(world, 1);

  GameObject* found = world.Find("Canvas/Settings/Consoles");
  ASSERT_NE(found, nullptr);
  Text* text = found->GetComponent<Text>();
  ASSERT_NE(text, nullptr);
  text->color = Vec4(1.0f, 1.0f, 1.0f, 0.5f);
  // The tag splits the text into two runs, "12" and " points". Hex 80 is 128, hence the 128 / 255
  // green expected below.
  text->SetText("<color=#FF8000>12</color> points");
  EXPECT_EQ(text->readableText(), "12 points");
  std::vector<engine::TextRun> runs = text->Runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "12");
  EXPECT_EQ(runs[0].color, Vec4(1.0f, 128.0f / 255.0f, 0.0f, 0.5f)) << "the tag keeps the label's alpha";
  EXPECT_EQ(runs[1].color, text->color);

  // Hidden and found again among the children only.
  settings->gameObject()->SetActive(false);
  // A lookup from the world passes over inactive objects, while the one from the canvas's
  // transform still finds them. That second path starts below the canvas and so leaves out its
  // name.
  EXPECT_EQ(world.Find("Canvas/Settings/Consoles"), nullptr);
  EXPECT_EQ(canvas->transform().Find("Settings/Consoles")->gameObject(), found);
}

TEST(Ui, ColourTagsParseAndBadTagsShowAsWritten) {
  // The named green is half bright, 128 of 255, not full green.
  const Vec4 white(1.0f), red(1.0f, 0.0f, 0.0f, 1.0f), green(0.0f, 128.0f / 255.0f, 0.0f, 1.0f);
  // The run count is the number of stretches of text with their own colour. In the nested case "a"
  // is green, "b" red and "c" green again, because the inner closing tag brings back the outer
  // colour: three runs.
  struct Case { const char* text; const char* readable; int runs; Vec4 firstColor; };
  const Case cases[] = {
      {"plain", "plain", 1, white},
      {"<color=red>a</color>b", "ab", 2, red},
      {"<color=#F00>a", "a", 1, red},                       // Unclosed runs to the end
      {"<color=#ff0000ff>a</color>", "a", 1, red},
      {"<color=\"green\">a<color=#FF0000>b</color>c</color>", "abc", 3, green},
      {"<color=#GG0000>a</color>", "<color=#GG0000>a</color>", 1, white},
      {"a</color>", "a</color>", 1, white},                  // A stray closing tag is text
      {"<color=#FF0000", "<color=#FF0000", 1, white},
      {"<color=>x", "<color=>x", 1, white},
      {"<b>bold</b>", "<b>bold</b>", 1, white},
      {"", "", 0, white},
  };
  for (const Case& c : cases) {
    std::vector<engine::TextRun> runs = engine::ParseRichText(c.text, white);
    EXPECT_EQ(engine::StripRichText(c.text), c.readable) << c.text;
    ASSERT_EQ(static_cast<int>(runs.size()), c.runs) << c.text;
    // The empty text has no runs, so there is no first colour to compare.
    if (!runs.empty()) {
      EXPECT_EQ(runs[0].color, c.firstColor) << c.text;
    }
  }
}

TEST(Ui, RectsLayOutByAnchorsPivotSizeAndOffsetsOnAScaledCanvas) {
  World world;
  Canvas* canvas = engine::CreateCanvas(world, "Canvas");
  auto& ui = world.GetOrCreateSystem<engine::UiSystem>();
  ui.SetScreenSize({1280.0f, 720.0f});  // Two thirds of the 1920 x 1080 reference
  RectTransform* corner = engine::CreateUiObject(world, "Corner", &canvas->transform(), {300.0f, 150.0f}, {30.0f, -30.0f});
  // Both anchors and the pivot are at the top left, so the position is the offset of the panel's
  // own top left corner. At two thirds scale, 30 units in become 20 pixels, and 300 x 150 units
  // become 200 x 100 pixels.
  corner->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
  corner->SetPivot({0.0f, 1.0f});
  RectTransform* bar = engine::CreateUiObject(world, "Bar", &canvas->transform());
  bar->Stretch();
  // Brings the top anchors down to the bottom edge. The width still follows the canvas, but the
  // height now comes from the offsets alone: 90 - 0 = 90 units, or 60 pixels.
  bar->SetAnchorMax({1.0f, 0.0f});
  bar->SetOffsetMax({-60.0f, 90.0f});
  bar->SetOffsetMin({60.0f, 0.0f});
  RectTransform* inner = engine::CreateUiObject(world, "Inner", &bar->transform(), {0.0f, 0.0f});
  // With zero size the rectangle fills its anchors exactly, here the right half of the bar. The
  // bar runs from 40 to 1240 pixels, so its middle is at 640.
  inner->SetAnchors({0.5f, 0.0f}, {1.0f, 1.0f});
  ui.UpdateLayout(world);

  // 1280 / 1920 is two thirds, and the canvas keeps its 1920 units of width whatever the pixels:
  // 1280 / (2 / 3) = 1920.
  EXPECT_FLOAT_EQ(canvas->ScaleFactorFor(ui.screenSize()), 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(canvas->rectTransform()->rect().width(), 1920.0f);

  struct Case { RectTransform* rect; float left, bottom, right, top; };  // Screen pixels, y up
  const Case cases[] = {
      {corner, 20.0f, 720.0f - 20.0f - 100.0f, 20.0f + 200.0f, 700.0f},
      {bar, 40.0f, 0.0f, 1240.0f, 60.0f},
      {inner, 640.0f, 0.0f, 1240.0f, 60.0f},
  };
  for (const Case& c : cases) {
    // Corner 0 is the bottom left, 1 the top left and 2 the top right.
    Vec3 corners[4];
    c.rect->GetWorldCorners(corners);
    const char* name = c.rect->name().c_str();
    EXPECT_NEAR(corners[0].x, c.left, 1e-3f) << name;
    EXPECT_NEAR(corners[0].y, c.bottom, 1e-3f) << name;
    EXPECT_NEAR(corners[2].x, c.right, 1e-3f) << name;
    EXPECT_NEAR(corners[2].y, c.top, 1e-3f) << name;
  }
  EXPECT_FLOAT_EQ(bar->rect().width(), 1800.0f);
  EXPECT_EQ(bar->offsetMin(), Vec2(60.0f, 0.0f));
  // The bar's side anchors are 1920 units apart, so the call has to allow for that span to arrive
  // at a width of exactly 1000.
  bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 1000.0f);
  EXPECT_FLOAT_EQ(bar->rect().width(), 1000.0f);

  // A larger window: anchored positions hold, so the corner panel stays 30 units from the corner.
  ui.SetScreenSize({1920.0f, 1080.0f});
  // The new size reaches the rectangles only through a layout pass. The scale is now 1, so the
  // panel's top is at 1080 - 30 = 1050 pixels.
  ui.UpdateLayout(world);
  Vec3 corners[4];
  corner->GetWorldCorners(corners);
  EXPECT_NEAR(corners[1].x, 30.0f, 1e-3f);
  EXPECT_NEAR(corners[1].y, 1050.0f, 1e-3f);
  EXPECT_EQ(corner->anchoredPosition(), Vec2(30.0f, -30.0f));
}

// The layout pass walks the whole tree once: each rectangle is placed in its parent's, and
// below an object without a rectangle nothing is placed (its rectangles have no parent).
TEST(Ui, TheLayoutPassPlacesEachRectInItsParentsAndSkipsPlainObjects) {
  World world;
  Canvas* canvas = engine::CreateCanvas(world, "Canvas");
  auto& ui = world.GetOrCreateSystem<engine::UiSystem>();
  ui.SetScreenSize({1920.0f, 1080.0f});
  RectTransform* panel = engine::CreateUiObject(world, "Panel", &canvas->transform());
  panel->Stretch();
  RectTransform* corner = engine::CreateUiObject(world, "Corner", &panel->transform(), {100.0f, 50.0f}, {10.0f, -10.0f});
  // The panel's top right is (960, 540) from its centre; adding the offset (10, -10) gives the
  // expected (970, 530).
  corner->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
  RectTransform* half = engine::CreateUiObject(world, "Half", &corner->transform(), {0.0f, 0.0f});
  // Covers the left half of Corner: 50 of its 100 units, centred 25 to the left of the middle, at
  // the full height of 50.
  half->SetAnchors({0.0f, 0.0f}, {0.5f, 1.0f});
  GameObject* group = world.CreateObject("Group", &panel->transform());
  group->transform().SetLocalPosition({5.0f, 6.0f, 0.0f});
  RectTransform* loose = engine::CreateUiObject(world, "Loose", &group->transform(), {40.0f, 30.0f}, {7.0f, 8.0f});

  // The last screen below keeps the reference width but has half the height. The scale stays 1 and
  // the canvas becomes 540 units high, so Corner's y is 540 / 2 - 10 = 260.
  struct Case {
    Vec2 screen;
    Vec2 corner, half;  // Local positions placed by the pass
  };
  // A 960 x 540 screen scales the canvas by one half: its rectangle stays 1920 x 1080 units.
  const Case cases[] = {{{1920.0f, 1080.0f}, {970.0f, 530.0f}, {-25.0f, 0.0f}},
                        {{960.0f, 540.0f}, {970.0f, 530.0f}, {-25.0f, 0.0f}},
                        {{1920.0f, 540.0f}, {970.0f, 260.0f}, {-25.0f, 0.0f}}};
  for (const Case& c : cases) {
    ui.SetScreenSize(c.screen);
    // Moved by hand: the pass puts a placed rectangle back, and leaves a loose one where it is.
    corner->transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    loose->transform().SetLocalPosition({7.0f, 8.0f, 0.0f});
    ui.UpdateLayout(world);
    std::string at = std::to_string(c.screen.x) + " x " + std::to_string(c.screen.y);
    // The z of 3 set by hand survives, because the pass replaces only x and y.
    EXPECT_EQ(corner->transform().localPosition(), Vec3(c.corner, 3.0f)) << at;
    EXPECT_EQ(half->transform().localPosition(), Vec3(c.half, 0.0f)) << at;
    EXPECT_EQ(group->transform().localPosition(), Vec3(5.0f, 6.0f, 0.0f)) << at;
    EXPECT_EQ(loose->transform().localPosition(), Vec3(7.0f, 8.0f, 0.0f)) << at;
    EXPECT_EQ(loose->rect().size(), Vec2(40.0f, 30.0f)) << at << ": no parent rectangle to stretch in";
    EXPECT_EQ(half->rect().size(), Vec2(50.0f, 50.0f)) << at;
  }
}

TEST(Ui, NavigationMovesTheSelectionAndSubmitClicks) {
  World world;
  Menu m;
  BuildMenu(world, m);
  Step(world, 1);
  EXPECT_EQ(m.events->currentSelectedGameObject(), m.play->gameObject()) << "first selected on start";

  // Down on Quit stays put, so the column does not wrap round, and Left on Options finds nothing
  // and keeps the selection.
  struct Case { MoveDirection move; Button* selected; };
  const Case moves[] = {
      {MoveDirection::Down, m.options}, {MoveDirection::Down, m.quit}, {MoveDirection::Down, m.quit},
      {MoveDirection::Up, m.options},   {MoveDirection::Left, m.options},
  };
  for (const Case& c : moves) {
    m.events->Move(c.move);
    EXPECT_EQ(m.events->currentSelectedGameObject(), c.selected->gameObject()) << static_cast<int>(c.move);
  }
  EXPECT_TRUE(m.options->IsSelected());

  // The click is delivered within the call, without a step.
  m.events->Submit();
  EXPECT_EQ(m.clicks, std::vector<std::string>{"Options"});

  // Explicit links and one-axis rows.
  m.options->navigation.mode = engine::Navigation::Mode::Explicit;
  // The link goes against the layout on purpose: Play lies above Options, so only the explicit
  // link can lead there on Down.
  m.options->navigation.selectOnDown = m.play;
  m.events->Move(MoveDirection::Down);
  EXPECT_TRUE(m.play->IsSelected());
  // Options is still below Play, but a control in horizontal mode does not answer a vertical move.
  m.play->navigation.mode = engine::Navigation::Mode::Horizontal;
  m.events->Move(MoveDirection::Down);
  EXPECT_TRUE(m.play->IsSelected());
}

TEST(Ui, HiddenPanelsControlsAreNotSelectable) {
  World world;
  Menu m;
  BuildMenu(world, m);
  Step(world, 1);
  m.options->Select();

  // The settings button lies right of Options but its panel is hidden.
  EXPECT_FALSE(m.consoles->IsInteractable());
  m.events->Move(MoveDirection::Right);
  EXPECT_TRUE(m.options->IsSelected());
  // The list of selectable controls must leave out the hidden button too, not just the navigation.
  for (engine::Selectable* s : engine::Selectable::AllSelectable()) EXPECT_NE(s, m.consoles);

  // Selected by code while hidden, it takes no submit or cancel.
  m.events->SetSelectedGameObject(m.consoles->gameObject());
  EXPECT_EQ(m.events->Submit(), 0);
  EXPECT_TRUE(m.clicks.empty());

  // Shown, it is reachable again.
  m.settings->SetActive(true);
  // Back to Options first, because the hidden button was still the selected one.
  m.options->Select();
  m.events->Move(MoveDirection::Right);
  EXPECT_TRUE(m.consoles->IsSelected());
  m.events->Submit();
  EXPECT_EQ(m.clicks, std::vector<std::string>{"Consoles"});

  // The panel is still shown here, so this flag alone keeps the button from being reached.
  m.consoles->interactable = false;
  m.options->Select();
  m.events->Move(MoveDirection::Right);
  EXPECT_TRUE(m.options->IsSelected()) << "a control switched off is skipped";
}

TEST(Ui, CancelAndSelectionEventsReachTheSelectedControlFromTheInputSide) {
  World world;
  Menu m;
  BuildMenu(world, m);
  std::vector<std::string> events;
  // Added before the first step, so that the log also holds the selection made on start.
  m.play->gameObject()->AddComponent<Listener>(&events);
  m.options->gameObject()->AddComponent<Listener>(&events);
  FakeInput input;
  m.events->SetInput(&input);
  Step(world, 1);

  input.cancel = true;
  Step(world, 1);
  input.axis = {0.0f, -1.0f};  // Held down: one move now, the next after the repeat delay
  Step(world, 1);
  // The axis is still held, yet no second move comes this soon, so the cancel goes to Options.
  input.cancel = true;
  Step(world, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"Play:select", "Play:cancel", "Play:deselect", "Options:select",
                                              "Options:cancel"}));
  // The axis has been down all this time, so the repeat moves on from Options. Quit ends the
  // column, and further repeats would leave the selection there.
  Step(world, 31);  // 0.5 s after the first move
  EXPECT_TRUE(m.quit->IsSelected());

  // Let go before submitting, so that no move competes with the press.
  input.axis = {0.0f, 0.0f};
  input.submit = true;
  Step(world, 1);
  EXPECT_EQ(m.clicks, std::vector<std::string>{"Quit"});
}

TEST(Ui, ButtonCallsItsBoundMethodWhileTheComponentLives) {
  struct Counter : engine::Behaviour {
    int presses = 0;
    int last = 0;
    void Press() { ++presses; }
    void Watch(int i) { last = i; }
  };
  World world;
  Menu m;
  BuildMenu(world, m);
  auto* counter = world.CreateObject("Counter")->AddComponent<Counter>();
  m.play->onClick.AddListener(counter, &Counter::Press);
  // The 3 is stored with the binding and handed to Watch on each press.
  m.play->onClick.AddListener(counter, &Counter::Watch, 3);
  m.play->Press();
  EXPECT_EQ(counter->presses, 1);
  EXPECT_EQ(counter->last, 3);
  world.Destroy(counter->gameObject());
  Step(world, 1);
  m.play->Press();  // Must not reach the destroyed component
  // The counter can no longer be asked, so the button's own listener is the witness: it ran on
  // both presses, and losing the bound component did not disturb it.
  EXPECT_EQ(m.clicks, (std::vector<std::string>{"Play", "Play"}));
}

TEST(Ui, PointerClickSelectsAndClicksTheTopmostControl) {
  World world;
  Menu m;
  BuildMenu(world, m);
  // A fade overlay on a higher sorting layer, sorted in before the menu canvas.
  Canvas* fade = engine::CreateCanvas(world, "Fade");
  // The root canvases are listed from back to front, so the higher layer puts this one last and on
  // top.
  fade->sortingLayer = 1;
  RectTransform* cover = engine::CreateUiObject(world, "Cover", &fade->transform());
  cover->Stretch();
  // Fully transparent, and it still takes clicks: hits depend on raycastTarget, not on alpha.
  cover->gameObject()->AddComponent<engine::Image>()->color = Vec4(1.0f, 1.0f, 1.0f, 0.0f);
  auto& ui = *world.FindSystem<engine::UiSystem>();
  ui.SetScreenSize({1920.0f, 1080.0f});
  Step(world, 1);
  std::vector<Canvas*> order = ui.RootCanvases(world);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order.back(), fade);

  // Screen 1920 x 1080 at scale 1: Quit's centre is 100 units below the middle.
  const Vec2 quitPixel(960.0f, 540.0f + 100.0f);
  EXPECT_FALSE(m.events->Click(quitPixel)) << "the overlay takes the click";
  cover->GetComponent<engine::Image>()->raycastTarget = false;
  EXPECT_TRUE(m.events->Click(quitPixel));
  EXPECT_TRUE(m.quit->IsSelected());
  EXPECT_EQ(m.clicks, std::vector<std::string>{"Quit"});
  // Close to the top left corner, away from the menu, so no control is hit.
  EXPECT_FALSE(m.events->Click({5.0f, 5.0f}));

  // The selected control shows its selected tint after the frame's layout.
  m.quit->colors.selectedColor = Vec4(1.0f, 0.8f, 0.0f, 1.0f);
  Step(world, 8);  // Past the pressed tint
  EXPECT_EQ(m.quit->graphic()->drawColor(), Vec4(1.0f, 0.8f, 0.0f, 1.0f));
}

TEST(Ui, FilledImageAndTileShowTheirPart) {
  World world;
  Canvas* canvas = engine::CreateCanvas(world, "Canvas");
  auto* image = engine::CreateUiObject(world, "Bar", &canvas->transform(), {200.0f, 20.0f})
                    ->gameObject()->AddComponent<engine::Image>();
  image->sprite = {"textures/hud", {0.5f, 0.0f, 0.5f, 0.5f}};
  image->type = engine::Image::Type::Filled;
  // A quarter of the 200 units is drawn, from -100 to -50. The texture is cut to match, not
  // squeezed: the sprite starts at u = 0.5 and is 0.5 wide, so it ends at 0.5 + 0.25 * 0.5 =
  // 0.625.
  image->fillAmount = 0.25f;
  engine::Image::Quad q = image->DrawnQuad();
  EXPECT_FLOAT_EQ(q.area.min.x, -100.0f);
  EXPECT_FLOAT_EQ(q.area.max.x, -50.0f);
  EXPECT_FLOAT_EQ(q.uvMin.x, 0.5f);
  EXPECT_FLOAT_EQ(q.uvMax.x, 0.625f);
  EXPECT_FLOAT_EQ(q.uvMax.y, 0.5f);

  image->type = engine::Image::Type::Simple;
  // Scale and offset work inside the sprite's own region, not the whole texture: u starts at 0.5 +
  // 0.5 * 0.5 = 0.75 and ends 0.5 * 0.5 further on, at 1.0. A simple image ignores the fill amount
  // left over from above.
  image->textureScale = {0.5f, 0.5f};
  image->textureOffset = {0.5f, 0.0f};
  q = image->DrawnQuad();
  EXPECT_FLOAT_EQ(q.uvMin.x, 0.75f);
  EXPECT_FLOAT_EQ(q.uvMax.x, 1.0f);
  EXPECT_FLOAT_EQ(q.uvMax.y, 0.25f);
}

TEST(Ui, WorldSpacePageIsPlacedByItsTransformAndSeenThroughTheCamera) {
  World world;
  Canvas* page = engine::CreateCanvas(world, "Canvas", Canvas::RenderMode::WorldSpace, {64.0f, 36.0f});
  page->transform().SetPosition({100.0f, 0.0f, 5.0f});
  RectTransform* target = engine::CreateUiObject(world, "CameraTarget", &page->transform(), {1.0f, 1.0f}, {10.0f, -4.0f});
  Button* play = MakeButton(world, "Play", &page->transform(), {0.0f, 0.0f});
  // The page is just 64 x 36 units, so the usual 200 x 60 button would be larger than the page.
  play->GetComponent<RectTransform>()->SetSizeDelta({8.0f, 4.0f});
  auto& ui = world.GetOrCreateSystem<engine::UiSystem>();
  Step(world, 1);
  EXPECT_EQ(page->transform().position(), Vec3(100.0f, 0.0f, 5.0f)) << "the page stays where it was put";
  EXPECT_EQ(target->transform().position(), Vec3(110.0f, -4.0f, 5.0f));

  EXPECT_TRUE(ui.BuildDrawList(world).empty()) << "no camera, nothing to see";
  // An orthographic camera 10 pixels per metre, centred on the page.
  ui.worldToScreen = [](const Vec3& w, Vec2& out) {
    // World y points up and screen y down, hence the minus.
    out = {960.0f + (w.x - 100.0f) * 10.0f, 540.0f - w.y * 10.0f};
    return true;
  };
  std::vector<engine::UiDrawItem> items = ui.BuildDrawList(world);
  // CameraTarget has a rectangle but no graphic, so only the button is drawn.
  ASSERT_EQ(items.size(), 1u);
  // The button's bottom left is at world (96, -2): 960 - 4 * 10 = 920 and 540 + 2 * 10 = 560. The
  // hit tests below fall 10 pixels either side of its right edge at 1000.
  EXPECT_EQ(items[0].corners[0], Vec2(920.0f, 560.0f));
  EXPECT_EQ(items[0].corners[2], Vec2(1000.0f, 520.0f));
  EXPECT_EQ(ui.HitTest(world, {990.0f, 530.0f}), play);
  EXPECT_EQ(ui.HitTest(world, {1010.0f, 530.0f}), nullptr);
}

TEST(Ui, EventSystemReadsTheMenuActionsOfPlayerZero) {
  World world;
  Menu m;
  BuildMenu(world, m);
  std::vector<std::string> events;
  m.play->gameObject()->AddComponent<Listener>(&events);
  // No input object is set on the event system in this test, so what it reads comes from these
  // controls.
  game::InstallControls(world);
  engine::Player& player = world.GetOrCreateSystem<engine::InputSystem>().player(0);
  Step(world, 1);

  // A scripted value holds until it is set again, so each action is put back to 0 before the next
  // one is checked.
  player.SetScriptedValue("UICancel", 1.0f);
  Step(world, 1);
  player.SetScriptedValue("UICancel", 0.0f);
  player.SetScriptedValue("UIVertical", -1.0f);
  Step(world, 1);
  player.SetScriptedValue("UIVertical", 0.0f);
  player.SetScriptedValue("UISubmit", 1.0f);
  Step(world, 1);
  // Only Play has a listener, so the selection of Options does not appear in the log and is
  // checked separately.
  EXPECT_EQ(events, (std::vector<std::string>{"Play:select", "Play:cancel", "Play:deselect"}));
  EXPECT_TRUE(m.options->IsSelected());
  EXPECT_EQ(m.clicks, std::vector<std::string>{"Options"});
}
