/*
 * Checks the service that turns a text key into the line for the language in use, from a CSV table
 * with one column per language. A language number selects a column, and getString takes that cell
 * from the first row whose key matches. It falls back to English when the row is too short and to
 * the key itself when no row fits. The number comes from the LANGUAGE preference or, on a first
 * start, from the locale. One shared instance serves all callers, so each test builds its own in a
 * world of its own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "game/frame/text/CSVReader.h"
#include "game/frame/text/FontHolder.h"
#include "game/frame/platform/LeaderboardTypes.h"
#include "game/frame/text/Localization.h"
#include "support/Fixtures.h"

using game::Localization;

namespace {

// Sets LC_ALL for one test and puts the old value back.
class ScopedLocale {
 public:
  explicit ScopedLocale(const char* locale) {
    // The value is copied into a string before setenv runs, because the pointer from getenv may no
    // longer be valid once the environment changes.
    if (const char* old = std::getenv("LC_ALL")) old_ = old;
    setenv("LC_ALL", locale, 1);
  }
  ~ScopedLocale() {
    if (old_) setenv("LC_ALL", old_->c_str(), 1);
    else unsetenv("LC_ALL");
  }

 private:
  // Empty when the variable was not set at all, which differs from being set to an empty text: the
  // first is undone with unsetenv, the second with setenv.
  std::optional<std::string> old_;
};

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Preferences::Use(engine::MakeMemoryPreferences()); }
  void TearDown() override { engine::Preferences::Use(nullptr); }

  Localization* MakeService(const std::string& table) {
    // As a scene does: the table is set while building, before the objects wake.
    world.BeginBuild();
    auto* loc = world.CreateObject("Localization")->AddComponent<Localization>();
    loc->textCSV = table;
    world.EndBuild();
    return loc;
  }

  engine::World world;
};

// Columns: key, English, unused, SC, TC, FR, DE, IT, JA, KO, PT, RU, ES.
const char* const kTable =
    "KEY,English,Notes,SC,TC,FR,DE,IT,JA,KO,PT,RU,ES\n"
    "txt_short,Hello,,\xe4\xbd\xa0\xe5\xa5\xbd\n"
    "txt_quoted,\"Wait, \"\"what\"\"?\",,,,\"Attends, \"\"quoi\"\" ?\"\n"
    "txt_empty_fr,Start,,,,,Beginnen\n"
    "txt_dup,First,,,,,,,,,,\xd0\x9f\xd0\xb5\xd1\x80\xd0\xb2\xd1\x8b\xd0\xb9\n"
    "txt_dup,Second,,,,,,,,,,\xd0\x92\xd1\x82\xd0\xbe\xd1\x80\xd0\xbe\xd0\xb9\n"
    "txt_key_only\n"
    "\n"
    "Txt_Case,Upper\n";

}  // namespace

TEST_F(LocalizationTest, LooksUpByLanguageWithEnglishForShortRows) {
  engine::Preferences::SetInt("LANGUAGE", Localization::LANGUAGE_ENGLISH);
  MakeService(kTable);
  // Language numbers are not columns: 10 reads column 1, 40 column 3, 14 column 5, 15 column 6, 21
  // column 7 and 30 column 11. A cell that exists but is empty is shown as it is; only a cell past
  // the end of the row falls back to English. "txt_short" has cells 0 to 3, so 40 finds its text
  // and 41 does not.
  struct Case {
    int language;
    const char* key;
    const char* text;
  };
  const Case cases[] = {
      {40, "txt_short", "\xe4\xbd\xa0\xe5\xa5\xbd"},          // Column 3
      {41, "txt_short", "Hello"},                             // Row too short for column 4
      {10, "txt_quoted", "Wait, \"what\"?"},
      {14, "txt_quoted", "Attends, \"quoi\" ?"},
      {14, "txt_empty_fr", ""},                               // An empty cell shows empty
      {15, "txt_empty_fr", "Beginnen"},
      {21, "txt_empty_fr", "Start"},                          // Past the row's end: English
      {30, "txt_dup", "\xd0\x9f\xd0\xb5\xd1\x80\xd0\xb2\xd1\x8b\xd0\xb9"},  // The first row wins
      {10, "txt_dup", "First"},
      {10, "txt_key_only", "txt_key_only"},                   // A key-only line is dropped
      {10, "txt_missing", "txt_missing"},
      {10, "txt_case", "txt_case"},                           // Keys match case-sensitively
      {10, "", ""},
      {9, "txt_short", "Hello"},                              // Dutch reads English
  };
  for (const Case& c : cases) {
    Localization::UpdateLanguage(c.language);
    EXPECT_EQ(Localization::getString(c.key), c.text) << c.key << " in language " << c.language;
  }
}

TEST_F(LocalizationTest, CrLfTableFallsBackToEnglishLikeAnLfTable) {
  engine::Preferences::SetInt("LANGUAGE", Localization::LANGUAGE_CHINESE_SIMPLIFIED);
  // The trailing comma of the first line adds no cell, so "txt_a" has cells 0 and 1 only. Column 3
  // then lies past its end, and English is used.
  MakeService("txt_a,Play,\r\ntxt_b,Quit\r\ntxt_only\r\n");
  // Without the carriage return taken off, column 3 of "txt_a" would be an empty cell and
  // "txt_only" would be a two-cell row with an empty English text.
  EXPECT_EQ(Localization::getString("txt_a"), "Play");
  EXPECT_EQ(Localization::getString("txt_b"), "Quit");
  EXPECT_EQ(Localization::getString("txt_only"), "txt_only");
}

TEST_F(LocalizationTest, FirstStartTakesTheDeviceLanguageAndStoresIt) {
  // Each locale leads to three separate results: the number stored, the table column and the font.
  // For German these are 15, 6 and de_de.
  struct Case {
    const char* locale;
    int stored;
    int column;
    game::FontSlot font;
  };
  const Case cases[] = {
      {"de_DE.UTF-8", 15, 6, game::FontSlot::de_de},
      {"nl_NL.UTF-8", 9, 1, game::FontSlot::en_us},   // Not in the table: its own number, English
      {"zh_TW.UTF-8", 41, 4, game::FontSlot::zh_tw},
      {"ru_RU.UTF-8", 30, 11, game::FontSlot::ru_ru},
      {"C", 10, 1, game::FontSlot::en_us},
  };
  for (const Case& c : cases) {
    ScopedLocale locale(c.locale);
    // Without a stored number the service has to ask the locale, so each pass clears what the
    // previous one wrote.
    engine::Preferences::DeleteAll();
    // A world per pass ends with the pass and takes its service along. Otherwise the next service
    // would be a second one and do nothing.
    engine::World fresh;
    auto* loc = fresh.CreateObject("Localization")->AddComponent<Localization>();
    EXPECT_EQ(engine::Preferences::GetInt("LANGUAGE", -1), c.stored) << c.locale;
    EXPECT_EQ(loc->currentLanguage, c.stored) << c.locale;
    EXPECT_EQ(loc->currentLanguageIndex, c.column) << c.locale;
    EXPECT_EQ(Localization::CurrentFontSlot(), c.font) << c.locale;
  }
}

TEST_F(LocalizationTest, StoredLanguageWinsAndASecondServiceDoesNothing) {
  // The locale says French while the preference says Russian, so the checks below show which of
  // the two is used.
  ScopedLocale locale("fr_FR.UTF-8");
  engine::Preferences::SetInt("LANGUAGE", Localization::LANGUAGE_RUSSIAN);
  Localization* first = MakeService(kTable);
  EXPECT_EQ(first->currentLanguageIndex, Localization::RUSSIAN_COLUMN);
  EXPECT_EQ(engine::Preferences::GetInt("LANGUAGE"), Localization::LANGUAGE_RUSSIAN);
  EXPECT_TRUE(first->gameObject()->keptAcrossLoads());

  Localization* second = MakeService("txt_dup,Other\n");
  EXPECT_EQ(Localization::i.get(), first);
  // The second service keeps its place in the scene but reads no table and does not survive loads.
  // "txt_dup" therefore still comes from the first table, in Russian, and not as "Other".
  EXPECT_TRUE(second->strings.empty());
  EXPECT_FALSE(second->gameObject()->keptAcrossLoads());
  EXPECT_EQ(Localization::getString("txt_dup"), "\xd0\x9f\xd0\xb5\xd1\x80\xd0\xb2\xd1\x8b\xd0\xb9");
}

TEST_F(LocalizationTest, WithoutAServiceKeysShowUnchanged) {
  EXPECT_FALSE(Localization::i);
  Localization::UpdateLanguage(Localization::LANGUAGE_GERMAN);  // Nothing to switch
  EXPECT_EQ(Localization::getString("txt_Play"), "txt_Play");
  EXPECT_EQ(Localization::CurrentFontSlot(), game::FontSlot::en_us);
}

TEST(SystemLanguage, LocaleNamesGiveThePlatformNumbers) {
  // Encoding and modifier after the name are ignored, and so is the region, except for Chinese: CN
  // and SG give 40, HK and Hant give 41. "POSIX" and an empty name count as English (10), while an
  // unknown language gives 42.
  struct Case {
    const char* locale;
    int number;
  };
  const Case cases[] = {
      {"en_US.UTF-8", 10}, {"fr_CA", 14},   {"de_AT.UTF-8", 15}, {"it_IT", 21},
      {"ja_JP.UTF-8", 22}, {"ko_KR", 23},   {"pt_BR.UTF-8", 28}, {"ru_RU", 30},
      {"es_ES@euro", 34},  {"zh_CN", 40},   {"zh_SG.UTF-8", 40}, {"zh_HK.UTF-8", 41},
      {"zh-Hant", 41},     {"nl_BE", 9},    {"POSIX", 10},       {"", 10},
      {"tlh_KL", 42},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Localization::SystemLanguageFromLocale(c.locale), c.number) << c.locale;
  }
}

TEST(LocalizationTable, EveryRowOfTheGamesTableHasEveryLanguage) {
  std::optional<std::string> text = engine::Resources::LoadText(Localization::kTablePath);
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(text->find('\r'), std::string::npos) << "the table is written with LF line ends";
  auto table = Localization::BuildTable(game::CSVReader::SplitCsvGrid(*text));
  // An empty table would pass the loop below without a single check.
  ASSERT_GE(table.size(), 2u);
  bool hasLanguageName = false;
  for (const auto& row : table) {
    // A short row would quietly show English in the game, so the full width is required here. It
    // is an assertion because the loop below reads up to column 12, which must exist.
    ASSERT_EQ(row.size(), 13u) << row[0];
    // Column 2 is left out: no language reads it, so it may be empty.
    for (int column : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
      EXPECT_FALSE(row[column].empty()) << row[0] << " column " << column;
    }
    hasLanguageName |= row[0] == "txt_language";
  }
  EXPECT_TRUE(hasLanguageName);
  // Every event's name, as the menus and leaderboards show it, is in the table.
  for (const char* key : game::LeaderboardTypes::k_LeaderboardNamesForDisplay) {
    bool found = false;
    for (const auto& row : table) found = found || row[0] == key;
    EXPECT_TRUE(found) << key;
  }
}

TEST_F(LocalizationTest, TheFirstScenesTextObjectCarriesTheGamesTableAndFonts) {
  // Stored before the build, as the service picks its language when it wakes.
  engine::Preferences::SetInt("LANGUAGE", Localization::LANGUAGE_RUSSIAN);
  world.BeginBuild();
  game::BuildTextObject(world);
  world.EndBuild();
  EXPECT_EQ(Localization::getString("txt_language"), "\xd0\xa0\xd1\x83\xd1\x81\xd1\x81\xd0\xba\xd0\xb8\xd0\xb9");
  EXPECT_EQ(game::FontHolder::getFont(), "DejaVu Sans");
  // One switch must change the texts and the fonts together; the Japanese font is read from the
  // styled holder, the Russian one above from the plain holder.
  Localization::UpdateLanguage(Localization::LANGUAGE_JAPANESE);
  EXPECT_EQ(Localization::getString("txt_language"), "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e");
  EXPECT_EQ(game::StyledFontHolder::getStyledFont(), "WenQuanYi Micro Hei");
}
