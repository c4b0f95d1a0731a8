/*
 * Checks that labels follow the language in use, both in their text and in their font. A label's
 * Text starts out holding a key; LocalizeMe reads that key when it wakes and then replaces it with
 * the line from Localization and the font from FontHolder. UpdateLanguage redraws the labels that
 * have woken, even if they are inactive now, while the others catch up on waking. The services
 * therefore have to be built before any label.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Text.h"
#include "game/frame/text/FontHolder.h"
#include "game/frame/text/LocalizeMe.h"
#include "game/frame/text/Localization.h"
#include "support/Fixtures.h"

namespace {

using game::Localization;
using game::LocalizeMe;

// "Fran" and "ais" are separate literals because a hex escape takes in every hex digit after it,
// and the "a" would become part of the character code.
const char* const kTable =
    "KEY,English,Notes,SC,TC,FR,DE,IT,JA,KO,PT,RU,ES\n"
    "txt_language,English,,\xe7\xae\x80\xe4\xbd\x93\xe4\xb8\xad\xe6\x96\x87,\xe7\xb9\x81\xe9\xab\x94\xe4\xb8\xad\xe6\x96\x87,"
    "Fran\xc3\xa7" "ais,Deutsch,Italiano,\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e,\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4,"
    "Portugu\xc3\xaas,\xd0\xa0\xd1\x83\xd1\x81\xd1\x81\xd0\xba\xd0\xb8\xd0\xb9,Espa\xc3\xb1ol\n"
    "txt_Play,Play,,,,Jouer,Spielen,,,,,\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0\xd1\x82\xd1\x8c\n";

class LocalizeMeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Preferences::Use(engine::MakeMemoryPreferences());
    // A stored language keeps the locale of the machine running the test out of the result.
    engine::Preferences::SetInt("LANGUAGE", Localization::LANGUAGE_ENGLISH);
  }
  void TearDown() override { engine::Preferences::Use(nullptr); }

  // The text object and font holder come first, as in the game's first scene.
  void BuildServices(bool withFontHolder) {
    world.BeginBuild();
    world.CreateObject("Localization")->AddComponent<Localization>()->textCSV = kTable;
    if (withFontHolder) {
      auto* fonts = world.CreateObject("Fonts")->AddComponent<game::FontHolder>();
      fonts->en_us = "Latin";
      fonts->ru_ru = "Cyrillic";
      fonts->de_de = "German";
      fonts->ja_jp = "Japanese";
      fonts->fr_fr = "French";
    }
    world.EndBuild();
  }

  engine::Text* Label(const char* name, const char* key, engine::Transform* parent = nullptr) {
    engine::GameObject* go = world.CreateObject(name, parent);
    auto* text = go->AddComponent<engine::Text>();
    // The key goes in before LocalizeMe is added, since outside a build the component may wake at
    // once and would find no key. The font name is a marker that shows whether a holder replaced
    // it.
    text->text = key;
    text->font = "Authored";
    go->AddComponent<LocalizeMe>();
    return text;
  }

  engine::World world;
};

}  // namespace

TEST_F(LocalizeMeTest, LanguageSwitchRedrawsEveryLabelActiveOrNot) {
  BuildServices(true);
  world.BeginBuild();
  engine::Text* play = Label("Play", "txt_Play");
  engine::Text* language = Label("Language", "txt_language");
  engine::Text* unknown = Label("Unknown", "txt_not_in_table");
  engine::GameObject* hiddenPanel = world.CreateObject("Hidden");
  engine::Text* hidden = Label("HiddenPlay", "txt_Play", &hiddenPanel->transform());
  world.EndBuild();

  EXPECT_EQ(play->text, "Play");
  EXPECT_EQ(play->font, "Latin");
  EXPECT_EQ(language->text, "English");
  EXPECT_EQ(unknown->text, "txt_not_in_table");

  // Switched off only after the build, so the label inside has already woken and read its key.
  // That is what lets the switch reach it while inactive.
  hiddenPanel->SetActive(false);
  Localization::UpdateLanguage(Localization::LANGUAGE_RUSSIAN);
  EXPECT_EQ(play->text, "\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0\xd1\x82\xd1\x8c");
  EXPECT_EQ(play->font, "Cyrillic");
  EXPECT_EQ(language->text, "\xd0\xa0\xd1\x83\xd1\x81\xd1\x81\xd0\xba\xd0\xb8\xd0\xb9");
  EXPECT_EQ(hidden->text, play->text);  // Inactive labels are redrawn too
  EXPECT_EQ(hidden->font, "Cyrillic");
  EXPECT_EQ(unknown->text, "txt_not_in_table");

  Localization::UpdateLanguage(Localization::LANGUAGE_JAPANESE);
  EXPECT_EQ(play->text, "");  // An empty Japanese cell shows empty
  EXPECT_EQ(language->text, "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e");
  EXPECT_EQ(language->font, "Japanese");
  EXPECT_EQ(game::Localization::i->currentLanguageIndex, Localization::JAPANESE_COLUMN);
}

TEST_F(LocalizeMeTest, LabelKeepsItsFontWithoutAFontHolder) {
  BuildServices(false);
  world.BeginBuild();
  engine::Text* play = Label("Play", "txt_Play");
  world.EndBuild();
  Localization::UpdateLanguage(Localization::LANGUAGE_GERMAN);
  EXPECT_EQ(play->text, "Spielen");
  // Without a holder there is no font to take, so the text is still translated but the authored
  // font stays.
  EXPECT_EQ(play->font, "Authored");
}

TEST_F(LocalizeMeTest, LabelWokenLaterShowsTheLanguageInUse) {
  BuildServices(true);
  Localization::UpdateLanguage(Localization::LANGUAGE_GERMAN);
  // A label on an object that was never active has not read its key yet; it does on waking.
  engine::GameObject* page = world.CreateObject("Page");
  page->SetActive(false);
  // The parent is inactive, so this label does not wake here and its Text keeps the raw key
  // through the switch to French.
  engine::Text* play = Label("Play", "txt_Play", &page->transform());
  Localization::UpdateLanguage(Localization::LANGUAGE_FRENCH);
  EXPECT_EQ(play->text, "txt_Play");
  page->SetActive(true);
  // Waking uses the language of that moment, French, and not the German that was set when the
  // label was made.
  EXPECT_EQ(play->text, "Jouer");
  EXPECT_EQ(play->font, "French");
}
