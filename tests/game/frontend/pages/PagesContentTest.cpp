// The credits and controls pages' contents on a small canvas: the objects exist, every text key
// has its row in the text table, and the bindings shown are the input maps' own.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/Player.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/frame/FrameFixture.h"
#include "game/frame/controls/DefaultControls.h"
#include "game/frame/input/ControlSchemeManager.h"
#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"
#include "game/frame/text/LocalizeMe.h"
#include "game/frame/text/Localization.h"
#include "game/frontend/pages/BindingsContent.h"
#include "game/frontend/pages/CreditsContent.h"
#include "game/frontend/shared/ControllerGlyphs.h"

namespace {

using testsupport::FrameTest;

// Builds the credits and bindings contents under a bare page of 1200 by 600 and inspects the
// resulting objects by path. Each content test builds, runs one frame and only then reads labels,
// keys, glyphs and rectangles. Many expected values are taken from CreditedLibraries,
// DefaultControls, BindingsRows and ControllerGlyphs and not written out, so the tests follow
// changes made there, while a few literal strings pin the exact wording. The page belongs to the
// world, so a test that calls Fresh has to build its content again.
class Pages : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    world->MakeCurrent();
    game::InstallControls(*world);
    world->BeginBuild();
    // The text table's object comes first, so that it exists before any test adds localized
    // labels.
    game::BuildTextObject(*world);
    engine::Canvas* canvas = engine::CreateCanvas(*world, "Canvas");
    page = engine::CreateUiObject(*world, "Page", &canvas->transform(), {1200.0f, 600.0f});
    world->EndBuild();
  }
  // Takes a path relative to the page and gives null when either the object or its Text is
  // missing.
  engine::Text* LabelAt(const std::string& path) {
    engine::GameObject* o = world->Find("Canvas/Page/" + path);
    return o ? o->GetComponent<engine::Text>() : nullptr;
  }
  // Every localized label under the page shows a text of the table, not its key.
  void ExpectEveryKeyTranslated() {
    // A key without a row is shown as the key itself, so a label whose text equals its id gives
    // the missing row away. The loop also passes when there are no such labels, so callers check
    // first that their content exists.
    for (game::LocalizeMe* l : world->FindObjectsOfType<game::LocalizeMe>()) {
      ASSERT_NE(l->label.get(), nullptr);
      EXPECT_NE(l->label->text, l->id) << "no row for " << l->id;
    }
  }
  // Every label's rectangle lies inside the page.
  void ExpectInsidePage() {
    engine::Vec3 outer[4];
    // Corner 0 is used as the lower left and corner 2 as the upper right, which is enough for an
    // upright rectangle.
    page->GetWorldCorners(outer);
    for (engine::Text* t : world->FindObjectsOfType<engine::Text>()) {
      engine::Vec3 c[4];
      t->rectTransform()->GetWorldCorners(c);
      // The slack is a thousandth of the page's height, so it suits both sizes used here: 0.6 for
      // a height of 600 and 0.036 for a height of 36.
      float slack = (outer[2].y - outer[0].y) * 0.001f;
      EXPECT_GE(c[0].y, outer[0].y - slack) << t->gameObject()->name << " " << t->text;
      EXPECT_LE(c[2].y, outer[2].y + slack) << t->gameObject()->name << " " << t->text;
      EXPECT_GE(c[0].x, outer[0].x - slack) << t->gameObject()->name << " " << t->text;
      EXPECT_LE(c[2].x, outer[2].x + slack) << t->gameObject()->name << " " << t->text;
    }
  }
  engine::RectTransform* page = nullptr;
};

TEST_F(Pages, CreditsListTheGameLibrariesAndFontsWithLicences) {
  EXPECT_EQ(game::BuildCreditsContent(*world, &page->transform()), nullptr);
  testsupport::Step(*world, 1);
  ASSERT_NE(LabelAt("GameCredit"), nullptr);
  EXPECT_EQ(LabelAt("GameCredit")->text, "Countersteer - a game by the Countersteer team");
  EXPECT_EQ(LabelAt("Libraries/Heading")->text, "Libraries");
  EXPECT_EQ(LabelAt("Fonts/Heading")->text, "Fonts");
  // The objects are named by their place in the list, counted from 1, so this also checks the
  // order of the credits.
  int n = 1;
  for (const game::CreditLine& line : game::CreditedLibraries()) {
    engine::Text* label = LabelAt("Libraries/" + std::to_string(n++));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, std::string(line.name) + " - " + std::string(line.licence));
  }
  EXPECT_EQ(LabelAt("Libraries/1")->text, "SDL2 2.26 - zlib licence");
  // Searching backwards from position 0 can match only at the very start, so this tests the prefix
  // and leaves the licence wording open.
  EXPECT_EQ(LabelAt("Fonts/1")->text.rfind("DejaVu Sans - ", 0), 0u);
  EXPECT_EQ(LabelAt("Fonts/2")->text.rfind("WenQuanYi Micro Hei - ", 0), 0u);
  ExpectEveryKeyTranslated();
  ExpectInsidePage();
}

TEST_F(Pages, KeyboardBindingsAreTheMapsKeys) {
  EXPECT_EQ(game::BuildBindingsContent(*world, &page->transform(), game::BindingsDevice::Keyboard), nullptr);
  testsupport::Step(*world, 1);
  engine::InputMapLibrary library = game::DefaultControls();
  for (int category = 0; category < engine::InputCategory::Count; ++category) {
    SCOPED_TRACE(category);
    // Layout 0 is the one used for the keyboard in each category.
    const engine::MapDefinition* map = library.FindMap(engine::ControllerType::Keyboard, category, 0);
    ASSERT_NE(map, nullptr);
    EXPECT_NE(LabelAt("Bindings/" + std::to_string(category) + "/Heading"), nullptr);
    // Each binding's key is on its action's row of the category's column.
    for (const engine::ActionBinding& b : map->bindings) {
      bool found = false;
      // Rows are numbered from 1 without gaps, so the first missing Action label marks the end of
      // the column. A binding on the third row passes over 1 and 2 and is found at 3; one that has
      // no row leaves found false.
      for (int n = 1; !found; ++n) {
        std::string row = "Bindings/" + std::to_string(category) + "/" + std::to_string(n);
        engine::Text* action = LabelAt(row + "/Action");
        if (!action) break;
        game::LocalizeMe* key = action->GetComponent<game::LocalizeMe>();
        // Compares text keys, not the words shown, so the search does not depend on the language.
        if (key->id != game::ActionTextKey(b.action)) continue;
        engine::Text* keys = LabelAt(row + "/Keys");
        ASSERT_NE(keys, nullptr);
        // A row may join several keys in one text, so the binding's key only has to occur
        // somewhere in it.
        EXPECT_NE(keys->text.find(b.element), std::string::npos) << b.action << ": " << keys->text;
        found = true;
      }
      EXPECT_TRUE(found) << b.action << " " << b.element;
    }
  }
  // A pair of opposite keys reads as one.
  game::BindingsRow steer{0, "Horizontal",
                          {{"Horizontal", "Left", engine::Pole::Negative}, {"Horizontal", "Right"},
                           {"Horizontal", "A", engine::Pole::Negative}, {"Horizontal", "D"}}};
  // Left carries the negative pole and Right the default one, so they join with a slash; A and D
  // form the second pair, and a comma separates the pairs.
  EXPECT_EQ(game::KeysText(steer), "Left / Right, A / D");
  // Two keys that do the same thing are alternatives, not opposites, and are only listed with a
  // comma.
  EXPECT_EQ(game::KeysText(game::BindingsRow{0, "Brake", {{"Brake", "Down"}, {"Brake", "S"}}}), "Down, S");
  ExpectEveryKeyTranslated();
  ExpectInsidePage();
}

TEST_F(Pages, PadBindingsShowTheFamilysGlyphsInTheChosenLayout) {
  struct Case {
    game::BindingsDevice device;
    std::string_view family;
    int savedLayout;  // Row index of the layout setting
  };
  const Case cases[] = {{game::BindingsDevice::PadA, game::ControllerGlyphs::kPadA, 0},
                        {game::BindingsDevice::PadB, game::ControllerGlyphs::kPadB, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.family));
    Fresh();
    // Stored after Fresh and before the build: the builder is given only the device, so it has to
    // find the layout from the save.
    game::SaveGame::SetInt(game::PlayerPrefsConstants::GAME_SETTINGS_CONTROLLER_LAYOUT, c.savedLayout);
    // The save holds a row index, while BindingsRows and the check for 7 below work with the
    // layout's id.
    int layout = game::ControlSchemeManager::SavedLayoutId();
    game::BuildBindingsContent(*world, &page->transform(), c.device);
    testsupport::Step(*world, 1);
    std::vector<game::BindingsRow> rows = game::BindingsRows(game::DefaultControls(), c.device, layout);
    ASSERT_FALSE(rows.empty());
    std::vector<int> perCategory(engine::InputCategory::Count, 0);
    for (const game::BindingsRow& row : rows) {
      // Raises the category's counter first, so numbering starts at 1 in each category. Rows of
      // categories 0, 0 and 1 give Bindings/0/1, Bindings/0/2 and Bindings/1/1.
      std::string path = "Bindings/" + std::to_string(row.category) + "/" + std::to_string(++perCategory[row.category]);
      ASSERT_NE(LabelAt(path + "/Action"), nullptr) << path;
      EXPECT_EQ(LabelAt(path + "/Action")->GetComponent<game::LocalizeMe>()->id, game::ActionTextKey(row.action));
      for (size_t k = 0; k < row.bindings.size(); ++k) {
        const engine::ActionBinding& b = row.bindings[k];
        // Glyphs count from 0, unlike the rows, and follow the order of the row's bindings.
        engine::GameObject* glyph = world->Find("Canvas/Page/" + path + "/Glyph" + std::to_string(k));
        ASSERT_NE(glyph, nullptr) << path << " " << b.element;
        auto* image = glyph->GetComponent<engine::Image>();
        ASSERT_NE(image, nullptr) << b.element;
        // The range is part of the lookup, so one element can have different pictures for
        // different parts of its travel.
        const engine::Sprite* want =
            game::ControllerGlyphs::GetGlyph(c.family, engine::PadElementIdentifierId(b.element), b.range);
        ASSERT_NE(want, nullptr);
        EXPECT_EQ(image->sprite.texture, want->texture);
      }
    }
    // The layout shows: the right-stick layout puts the throttle on the right stick.
    if (layout == 7) {
      auto throttle = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.action == "Throttle"; });
      ASSERT_NE(throttle, rows.end());
      EXPECT_EQ(throttle->bindings[0].element, "righty");
    }
    ExpectEveryKeyTranslated();
  }
}

TEST_F(Pages, AWorldSizedPageHoldsItAllToo) {
  // A page of the menu's world-space canvas is a few dozen units across.
  page->SetSizeDelta({64.0f, 36.0f});
  game::BuildCreditsContent(*world, &page->transform());
  testsupport::Step(*world, 1);
  ExpectInsidePage();
  for (game::BindingsDevice device : {game::BindingsDevice::Keyboard, game::BindingsDevice::PadB}) {
    Fresh();
    // Fresh has made a new page of 1200 by 600, so the small size must be set again.
    page->SetSizeDelta({64.0f, 36.0f});
    game::BuildBindingsContent(*world, &page->transform(), device);
    testsupport::Step(*world, 1);
    ExpectInsidePage();
    engine::Vec3 outer[4];
    page->GetWorldCorners(outer);
    // ExpectInsidePage looks only at labels, so the images are checked here on their own.
    for (engine::Image* image : world->FindObjectsOfType<engine::Image>()) {
      engine::Vec3 c[4];
      image->rectTransform()->GetWorldCorners(c);
      EXPECT_GE(c[0].x, outer[0].x - 0.01f);
      EXPECT_LE(c[2].x, outer[2].x + 0.01f);
      EXPECT_GE(c[0].y, outer[0].y - 0.01f);
      EXPECT_LE(c[2].y, outer[2].y + 0.01f);
    }
  }
}

TEST_F(Pages, TheSplashPanelTextHasItsRow) {
  EXPECT_EQ(game::Localization::getString("txt_press_any_key"), "Press any key");
  // The lookup follows the language in force at the time of the call, so the same key gives the
  // Russian text right after the switch.
  game::Localization::UpdateLanguage(game::Localization::LANGUAGE_RUSSIAN);
  EXPECT_EQ(game::Localization::getString("txt_press_any_key"), "Нажмите любую клавишу");
}

}  // namespace
