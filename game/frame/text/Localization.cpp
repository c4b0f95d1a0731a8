/*
 * Looks up texts by id in a table parsed from CSV, in the column of the current language. Awake
 * parses the table and takes the language from the save or, failing that, from the environment's
 * locale. The language is held twice, as a system-language number that picks the font and as a
 * column index that picks the text, so the two must change together. The static calls go through
 * the one kept instance and fall back to the id or to English when there is none.
 */
#include "game/frame/text/Localization.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/frame/text/LocalizeMe.h"
#include "game/frame/save/SaveGame.h"

namespace game {

namespace {

const WorldLocal<std::function<void(engine::World&)>> optionRowRedraw;

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::vector<std::vector<std::string>> Localization::BuildTable(const CsvGrid& grid) {
  std::vector<std::vector<std::string>> table;
  for (const CsvRow& row : grid) {
    std::vector<std::string> cells;
    for (const CsvCell& cell : row) {
      // Missing cells come only after a line's last field, so dropping them shifts no column. An
      // empty string is a real cell and stays.
      if (cell) cells.push_back(*cell);
    }
    // Drops blank lines, the grid's extra last row and lines with a single field. The line "a,b"
    // gives two strings and one missing cell, so it is kept with two cells.
    if (cells.size() >= 2) table.push_back(std::move(cells));
  }
  return table;
}

int Localization::detectLanguage(int sl) {
  switch (sl) {
    case LANGUAGE_FRENCH: return FRENCH_COLUMN;
    case LANGUAGE_GERMAN: return GERMAN_COLUMN;
    case LANGUAGE_ITALIAN: return ITALIAN_COLUMN;
    case LANGUAGE_JAPANESE: return JAPANESE_COLUMN;
    case LANGUAGE_KOREAN: return KOREAN_COLUMN;
    case LANGUAGE_PORTUGUESE: return PORTUGESE_COLUMN;
    case LANGUAGE_RUSSIAN: return RUSSIAN_COLUMN;
    case LANGUAGE_SPANISH: return SPANISH_COLUMN;
    case LANGUAGE_CHINESE_SIMPLIFIED: return SIMP_CHINESE_COLUMN;
    case LANGUAGE_CHINESE_TRADITIONAL: return TRAD_CHINESE_COLUMN;
    // A language without a column shows English text, though currentLanguage keeps its own number.
    default: return ENGLISH_COLUMN;
  }
}

// Works from the language number, not the column, so a new language needs a case here as well as
// in detectLanguage.
FontSlot Localization::CurrentFontSlot() {
  Localization* loc = i.get();
  if (!loc) return FontSlot::en_us;
  switch (loc->currentLanguage) {
    case LANGUAGE_FRENCH: return FontSlot::fr_fr;
    case LANGUAGE_GERMAN: return FontSlot::de_de;
    case LANGUAGE_ITALIAN: return FontSlot::it_it;
    case LANGUAGE_JAPANESE: return FontSlot::ja_jp;
    case LANGUAGE_KOREAN: return FontSlot::ko_kr;
    case LANGUAGE_PORTUGUESE: return FontSlot::pt_br;
    case LANGUAGE_RUSSIAN: return FontSlot::ru_ru;
    case LANGUAGE_SPANISH: return FontSlot::es_es;
    case LANGUAGE_CHINESE_SIMPLIFIED: return FontSlot::zh_cn;
    case LANGUAGE_CHINESE_TRADITIONAL: return FontSlot::zh_tw;
    default: return FontSlot::en_us;
  }
}

int Localization::SystemLanguageFromLocale(std::string_view locale) {
  // The platform's system-language numbers, by ISO 639-1 code.
  static const std::pair<const char*, int> kCodes[] = {
      {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"cs", 7},
      {"da", 8},  {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14},
      {"de", 15}, {"el", 16}, {"he", 17}, {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20},
      {"in", 20}, {"it", 21}, {"ja", 22}, {"ko", 23}, {"lv", 24}, {"lt", 25}, {"nb", 26},
      {"nn", 26}, {"no", 26}, {"pl", 27}, {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sr", 31},
      {"hr", 31}, {"bs", 31}, {"sh", 31}, {"sk", 32}, {"sl", 33}, {"es", 34}, {"sv", 35},
      {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
  };
  constexpr int kUnknown = 42;
  std::string name = Lower(locale);
  // "C.UTF-8" becomes "c.utf-8" and counts as English here, while "ca_ES" does not match and goes
  // on to the table.
  if (name.empty() || name == "c" || name == "posix" || name.rfind("c.", 0) == 0) return LANGUAGE_ENGLISH;
  // "pt_BR.UTF-8" is cut at the underscore to "pt", which the table turns into 28. A bare "de" has
  // no separator and stays whole.
  std::string lang = name.substr(0, name.find_first_of("_-.@"));
  if (lang == "zh") {
    // Taiwan, Hong Kong and Macao write traditional characters, as does the Hant script.
    std::string rest = name.substr(lang.size());
    // For "zh_TW.UTF-8" the rest is "_tw.utf-8", which contains "tw". A plain "zh" leaves nothing
    // to search and counts as simplified.
    for (const char* traditional : {"tw", "hk", "mo", "hant"}) {
      if (rest.find(traditional) != std::string::npos) return LANGUAGE_CHINESE_TRADITIONAL;
    }
    return LANGUAGE_CHINESE_SIMPLIFIED;
  }
  for (const auto& [code, number] : kCodes) {
    if (lang == code) return number;
  }
  return kUnknown;
}

int Localization::SystemLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // The first variable that is set and not empty decides, even if its language is unknown; later
    // ones are then not read.
    if (value && *value) return SystemLanguageFromLocale(value);
  }
  return LANGUAGE_ENGLISH;
}

void Localization::SetOptionRowRedraw(std::function<void(engine::World&)> redraw) {
  optionRowRedraw = std::move(redraw);
}

void Localization::Awake() {
  if (i) return;  // A second text object stays and does nothing
  world().DontDestroyOnLoad(gameObject());
  i = this;
  readCSV();

  // The number -1 stands for no stored choice. The detected language is then saved, so later
  // starts use the saved number instead of the locale.
  int stored = SaveGame::GetInt(LANGUAGE_PREF, -1);
  if (stored == -1) {
    currentLanguage = SystemLanguage();
    currentLanguageIndex = detectLanguage(currentLanguage);
    SaveGame::SetInt(LANGUAGE_PREF, currentLanguage);
  } else {
    currentLanguage = stored;
    currentLanguageIndex = detectLanguage(stored);
  }
}

void Localization::readCSV() { strings = BuildTable(CSVReader::SplitCsvGrid(textCSV)); }

std::string Localization::getString(std::string_view id) {
  Localization* loc = i.get();
  if (!loc) return std::string(id);
  const auto key = static_cast<size_t>(loc->idColumnIndex);
  const auto column = static_cast<size_t>(loc->currentLanguageIndex);
  // Rows are searched from the top, so with a duplicate id the first row wins.
  for (const auto& row : loc->strings) {
    if (row.size() <= key || row[key] != id) continue;
    // A row too short for the current column falls back to English. A cell that is present but
    // empty is returned as it is, without the fallback.
    if (column == key || row.size() <= column) return row[ENGLISH_COLUMN];
    return row[column];
  }
  return std::string(id);
}

void Localization::UpdateLanguage(int sl) {
  Localization* loc = i.get();
  if (!loc) return;
  // Both values change before the labels and option rows are told, so any getString call they make
  // already reads the new column. The choice is not written to LANGUAGE_PREF here.
  loc->currentLanguage = sl;
  loc->currentLanguageIndex = detectLanguage(sl);
  engine::World& world = loc->world();
  for (LocalizeMe* label : world.FindObjectsOfType<LocalizeMe>(true)) label->UpdateLanguage();
  // The redraw callback is optional; without one only the labels are refreshed.
  if (optionRowRedraw) optionRowRedraw(world);
}

}  // namespace game
