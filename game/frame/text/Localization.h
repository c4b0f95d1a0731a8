#pragma once
// The text service: every visible text of the game is a text key looked up here.
//
// The table is a comma-separated text (see CSVReader): column 0 the key, column 1 English, column
// 2 unused, columns 3 to 12 the other languages. Languages are the platform's system-language
// numbers (English 10, German 15, ...); the chosen one is kept in the save under "LANGUAGE", and
// until the player picks one the device's language is used. A key without a row, or a service
// that does not exist, shows the key itself.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "game/GameServices.h"
#include "game/frame/text/CSVReader.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace game {

// The font slots of the font holders, one per language of the table.
enum class FontSlot { en_us, ru_ru, de_de, es_es, fr_fr, it_it, pt_br, ja_jp, ko_kr, zh_cn, zh_tw };

class Localization : public engine::Behaviour {
 public:
  static inline const WorldLocal<engine::Ref<Localization>> i;  // The one service; later copies stay inert

  static constexpr const char* LANGUAGE_PREF = "LANGUAGE";
  static constexpr const char* kTablePath = "Localization/text";  // Resource of the table

  // Table columns.
  static constexpr int ENGLISH_COLUMN = 1;
  static constexpr int SIMP_CHINESE_COLUMN = 3;
  static constexpr int TRAD_CHINESE_COLUMN = 4;
  static constexpr int FRENCH_COLUMN = 5;
  static constexpr int GERMAN_COLUMN = 6;
  static constexpr int ITALIAN_COLUMN = 7;
  static constexpr int JAPANESE_COLUMN = 8;
  static constexpr int KOREAN_COLUMN = 9;
  static constexpr int PORTUGESE_COLUMN = 10;
  static constexpr int RUSSIAN_COLUMN = 11;
  static constexpr int SPANISH_COLUMN = 12;

  // System-language numbers of the languages the table carries.
  static constexpr int LANGUAGE_ENGLISH = 10;
  static constexpr int LANGUAGE_FRENCH = 14;
  static constexpr int LANGUAGE_GERMAN = 15;
  static constexpr int LANGUAGE_ITALIAN = 21;
  static constexpr int LANGUAGE_JAPANESE = 22;
  static constexpr int LANGUAGE_KOREAN = 23;
  static constexpr int LANGUAGE_PORTUGUESE = 28;
  static constexpr int LANGUAGE_RUSSIAN = 30;
  static constexpr int LANGUAGE_SPANISH = 34;
  static constexpr int LANGUAGE_CHINESE_SIMPLIFIED = 40;
  static constexpr int LANGUAGE_CHINESE_TRADITIONAL = 41;

  std::string textCSV;                         // The table text, set by the scene
  std::vector<std::vector<std::string>> strings;  // The parsed table
  int idColumnIndex = 0;                       // The key column
  int currentLanguageIndex = ENGLISH_COLUMN;   // The column read for the current language
  int currentLanguage = LANGUAGE_ENGLISH;      // The current system-language number

  // The text of `id` in the current language.
  static std::string getString(std::string_view id);
  // Switches to system-language number `sl` and redraws every localized label and option row.
  static void UpdateLanguage(int sl);
  // The table column of a system-language number (English for every language not carried).
  static int detectLanguage(int sl);
  // The font slot of the current language (en_us when no service exists).
  static FontSlot CurrentFontSlot();

  // The rows of a grid that hold two filled cells or more, unfilled cells dropped.
  static std::vector<std::vector<std::string>> BuildTable(const CsvGrid& grid);
  // The system-language number of a locale name ("de_DE.UTF-8" is 15, "nl_NL" is 9).
  static int SystemLanguageFromLocale(std::string_view locale);
  // The device's system-language number, from the locale environment.
  static int SystemLanguage();

  // Redraws the option rows after a language change; the option row widget installs it.
  static void SetOptionRowRedraw(std::function<void(engine::World&)> redraw);

  void Awake() override;

 private:
  void readCSV();
};

// The persistent text object of the first scene: the service with the game's table and the two
// font holders. Scenes create it before any localized label.
engine::GameObject* BuildTextObject(engine::World& world, engine::Transform* parent = nullptr);

}  // namespace game
