// The glyph table: lookups by pad model, element and axis side; a table read as outside data;
// the committed table and its pictures; and the button display that shows a glyph or a key name.

#include <gtest/gtest.h>

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_scancode.h>

#include <filesystem>
#include <string>

#include "engine/core/Resources.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Player.h"
#include "engine/input/VirtualPad.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/frame/FrameFixture.h"
#include "game/frame/controls/DefaultControls.h"
#include "game/frontend/shared/ControllerButtonDisplay.h"
#include "game/frontend/shared/ControllerGlyphs.h"

namespace {

using engine::AxisRange;
using game::ControllerGlyphs;
using testsupport::FrameTest;

// A small table: one pad model with a stick that has only a positive picture of its own, and a
// second entry with no hardware map that must never answer.
const char* kTable = R"({"controllers": [
  {"name": "no map", "glyphs": [{"element": "a", "glyph": "Textures/G/nomap"}]},
  {"name": "Test pad", "joystick": "TestPad", "glyphs": [
    {"element": "a", "glyph": "Textures/G/a"},
    {"element": "a", "glyph": "Textures/G/second"},
    {"element": "leftx", "glyph": "Textures/G/lx", "glyphPos": "Textures/G/lx_pos"},
    {"element": "lefty", "glyph": "Textures/G/ly", "glyphPos": "Textures/G/ly_pos", "glyphNeg": "Textures/G/ly_neg"}
  ]},
  {"name": "Later pad", "joystick": "TestPad", "glyphs": [{"element": "b", "glyph": "Textures/G/later_b"}]}
]})";

// Fixture for the lookup and parser tests. GetGlyph is static and answers from the controllers
// list of the shared Instance, so a test picks its table by replacing that list. UseTable does the
// replacing and Of turns the answer into text.
class Glyphs : public FrameTest {
 protected:
  // The base SetUp must run first, because the next line already uses world.
  void SetUp() override {
    FrameTest::SetUp();
    world->MakeCurrent();
  }
  // Swaps only the controllers list and keeps the Instance object, so the pointer stays the same
  // while the lookups see the new table. No skip list is passed, so dropped entries go unnoticed
  // here.
  void UseTable(const char* json) { ControllerGlyphs::Instance()->controllers = ControllerGlyphs::Parse(json); }
  // A null sprite becomes "none", so a lookup without an answer can sit in the same column of
  // expected strings as a texture path and is never dereferenced.
  static std::string Of(const engine::Sprite* s) { return s ? s->texture : std::string("none"); }
};

TEST_F(Glyphs, LookupByModelElementAndSide) {
  UseTable(kTable);
  // Ids are looked up by element name, so the cases don't depend on how the elements are numbered.
  int a = engine::PadElementIdentifierId("a"), b = engine::PadElementIdentifierId("b");
  int lx = engine::PadElementIdentifierId("leftx"), ly = engine::PadElementIdentifierId("lefty");
  struct Case {
    const char* model;
    int element;
    AxisRange range;
    std::string want;
  };
  // The expected paths show what parsing does to a table path: "Textures/G/a" gains the
  // "Resources/" prefix and the ".png" ending.
  const Case cases[] = {
      {"TestPad", a, AxisRange::Full, "Resources/Textures/G/a.png"},        // The first entry of the element
      {"TestPad", lx, AxisRange::Negative, "Resources/Textures/G/lx.png"},  // No negative picture: the whole
      {"TestPad", lx, AxisRange::Positive, "Resources/Textures/G/lx_pos.png"},
      {"TestPad", ly, AxisRange::Negative, "Resources/Textures/G/ly_neg.png"},
      {"TestPad", ly, AxisRange::Full, "Resources/Textures/G/ly.png"},
      {"TestPad", b, AxisRange::Full, "none"},      // Only the first matching model answers
      {"OtherPad", a, AxisRange::Full, "none"},     // Unknown model
      {"", a, AxisRange::Full, "none"},             // The entry without a hardware map never answers
      {"TestPad", a, static_cast<AxisRange>(7), "none"},  // Any other range
  };
  for (const Case& c : cases) {
    // The trace leaves out the range, so the two leftx cases print the same text; the expected
    // path tells them apart.
    SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.element));
    EXPECT_EQ(Of(ControllerGlyphs::GetGlyph(c.model, c.element, c.range)), c.want);
  }
}

TEST_F(Glyphs, NoTableOrNoControllersAnswersNone) {
  UseTable(R"({"controllers": []})");
  // Element 0 is passed without a name lookup: with no controllers to search, the element can't
  // affect the answer.
  EXPECT_EQ(ControllerGlyphs::GetGlyph("PadA", 0, AxisRange::Full), nullptr);
  ControllerGlyphs::Instance()->controllers.clear();
  EXPECT_EQ(ControllerGlyphs::GetGlyph("PadA", 0, AxisRange::Full), nullptr);
}

TEST_F(Glyphs, BadEntriesAreSkipped) {
  // Six entries are bad: in P a path that climbs with "..", an unknown element, an element that is
  // a number and an absolute path; after P a controller without a name and one whose joystick is a
  // number.
  const char* json = R"({"controllers": [
    {"name": "P", "joystick": "P", "glyphs": [
      {"element": "a", "glyph": "../../etc/passwd"},
      {"element": "nosuch", "glyph": "Textures/G/x"},
      {"element": 3, "glyph": "Textures/G/x"},
      {"element": "b", "glyph": "/abs/path"},
      {"element": "x", "glyph": "Textures/G/x"}
    ]},
    {"joystick": "nameless"},
    {"name": "Q", "joystick": 12}
  ]})";
  std::vector<std::string> skipped;
  auto table = ControllerGlyphs::Parse(json, &skipped);
  // A bad glyph costs only itself, so P survives with its one good glyph, while a controller with
  // a bad field of its own is dropped whole.
  ASSERT_EQ(table.size(), 1u);
  ASSERT_EQ(table[0].glyphs.size(), 1u);
  EXPECT_EQ(table[0].glyphs[0].glyph.texture, "Resources/Textures/G/x.png");
  // Four glyphs and two controllers: each dropped entry is reported once.
  EXPECT_EQ(skipped.size(), 6u);
  // Empty text, a cut-off object, an array at the top, a number in place of the list, and bytes
  // that aren't UTF-8. Parse must return an empty table for them without throwing, also when no
  // skip list is given.
  for (const char* broken : {"", "{", "[1,2]", "{\"controllers\": 5}", "\xff\xfe"}) {
    EXPECT_TRUE(ControllerGlyphs::Parse(broken).empty()) << broken;
  }
}

TEST_F(Glyphs, TheGameTableHasBothFamiliesWithEveryPicture) {
  // The capture has to exist before Instance is called, or messages logged while the table loads
  // would be missed.
  testsupport::LogCapture log;
  ControllerGlyphs* table = ControllerGlyphs::Instance();
  ASSERT_NE(table, nullptr);
  EXPECT_FALSE(log.Contains("Glyph table entry skipped")) << "the committed table has a bad entry";
  ASSERT_EQ(table->controllers.size(), 2u);
  EXPECT_EQ(ControllerGlyphs::Instance(), table);  // Loaded once
  for (std::string_view family : {ControllerGlyphs::kPadA, ControllerGlyphs::kPadB}) {
    SCOPED_TRACE(std::string(family));
    // Every pad element the game's maps bind has a picture, and each picture is a real image.
    const auto controls = game::DefaultControls();
    // The needed elements come from the default maps, not from a list kept here. Binding a new pad
    // element without adding its picture to both families fails this test.
    for (const engine::MapDefinition& map : controls.maps()) {
      if (map.type != engine::ControllerType::Joystick) continue;
      for (const engine::ActionBinding& b : map.bindings) {
        // The binding's own range is passed on, so an axis bound to one side may be answered by
        // its side picture or by the whole one.
        const engine::Sprite* glyph = ControllerGlyphs::GetGlyph(family, engine::PadElementIdentifierId(b.element), b.range);
        ASSERT_NE(glyph, nullptr) << b.element;
      }
    }
    for (const auto& c : table->controllers) {
      // Only a controller mapped to another family is left out. One without a joystick passes this
      // check, so its pictures would be loaded too; testing the optional first also keeps it from
      // being read while empty.
      if (c.joystick && *c.joystick != family) continue;
      for (const auto& g : c.glyphs) {
        for (const engine::Sprite* s : {&g.glyph, &g.glyphPos, &g.glyphNeg}) {
          // Side pictures are optional, and an empty sprite means there is none to load.
          if (s->empty()) continue;
          auto picture = engine::Texture::Load(s->texture);
          ASSERT_NE(picture, nullptr) << s->texture;
          EXPECT_EQ(picture->width(), 64);
          EXPECT_EQ(picture->height(), 64);
        }
      }
    }
  }
  // The two families draw the same face button differently.
  int a = engine::PadElementIdentifierId("a");
  // If both families lacked the picture, both sides would read "none" and this would fail too.
  EXPECT_NE(Of(ControllerGlyphs::GetGlyph(ControllerGlyphs::kPadA, a, AxisRange::Full)),
            Of(ControllerGlyphs::GetGlyph(ControllerGlyphs::kPadB, a, AxisRange::Full)));
}

// Adds a display to the table fixture: the image sits on the display's own object and the label
// two levels below it, under Holder. Neither is assigned to the display, which has to find them
// itself.
class ButtonDisplay : public Glyphs {
 protected:
  void SetUp() override {
    Glyphs::SetUp();
    game::InstallControls(*world);
    engine::Canvas* canvas = engine::CreateCanvas(*world, "Canvas");
    engine::RectTransform* rect = engine::CreateUiObject(*world, "Display", &canvas->transform());
    image = rect->gameObject()->AddComponent<engine::Image>();
    engine::RectTransform* holder = engine::CreateUiObject(*world, "Holder", &rect->transform());
    label = engine::CreateUiObject(*world, "Label", &holder->transform())->gameObject()->AddComponent<engine::Text>();
    // Added last, so the image and the label already exist whenever the display looks for them;
    // the step then lets it run.
    display = rect->gameObject()->AddComponent<game::ControllerButtonDisplay>();
    testsupport::Step(*world, 1);
  }
  // These point at components created in SetUp on objects in the world; the fixture never deletes
  // them.
  engine::Image* image = nullptr;
  engine::Text* label = nullptr;
  game::ControllerButtonDisplay* display = nullptr;
};

TEST_F(ButtonDisplay, KeyboardShowsTheKeyNamePadShowsTheGlyph) {
  ASSERT_EQ(display->displayImage.get(), image);
  ASSERT_EQ(display->displayText.get(), label);
  engine::Player& player = engine::Input::player(0);
  // For the keyboard the controller id is 0, and the key bound to UISubmit is shown by name with
  // the image switched off.
  display->SetupGlpyh(&player, engine::ControllerType::Keyboard, 0, "UISubmit");
  EXPECT_EQ(label->text, "Return");
  EXPECT_TRUE(label->enabled());
  EXPECT_FALSE(image->enabled());

  // Created only after the keyboard checks. The step below is needed before the player's joystick
  // list is read.
  engine::VirtualPad pad("Glyph pad");
  ASSERT_TRUE(pad.attached());
  testsupport::Step(*world, 1);
  ASSERT_EQ(player.joysticks().size(), 1u);
  // The id is taken from the player's list instead of being assumed, since the display looks up
  // the action on that very controller.
  int id = player.joysticks()[0]->id();
  display->SetupGlpyh(&player, engine::ControllerType::Joystick, id, "UICancel");
  EXPECT_FALSE(label->enabled());
  EXPECT_TRUE(image->enabled());
  // UICancel is bound to element b, and the virtual pad gets its pictures from the PadA family.
  EXPECT_EQ(image->sprite.texture, "Resources/Textures/ControllerGlyphs/PadA/b.png");
  EXPECT_EQ(display->currentInputAction, "UICancel");

  // An action without an element on that controller, or no player, changes nothing.
  display->SetupGlpyh(&player, engine::ControllerType::Joystick, id, "NoSuchAction");
  // Both calls must leave the pad glyph from above in place, so the checks below compare with that
  // earlier state. The null player must be turned away before it is used.
  display->SetupGlpyh(nullptr, engine::ControllerType::Keyboard, 0, "UISubmit");
  EXPECT_EQ(image->sprite.texture, "Resources/Textures/ControllerGlyphs/PadA/b.png");
  EXPECT_FALSE(label->enabled());
  // A disabled map is skipped: the replay maps start off.
  display->SetupGlpyh(&player, engine::ControllerType::Keyboard, 0, "PlayPause");
  // A found key would have switched the label on, as UISubmit did, so a label that is still off
  // shows that the call changed nothing.
  EXPECT_FALSE(label->enabled());
}

}  // namespace
