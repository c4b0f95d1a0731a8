#pragma once
// One font per language for labels: FontHolder for plain labels, StyledFontHolder for styled
// ones. The scene fills the eleven slots with font names; the first holder of each kind created
// is the one asked, later ones are ignored.

#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "game/frame/text/Localization.h"

namespace game {

struct LanguageFonts {
  std::string en_us, ru_ru, de_de, es_es, fr_fr, it_it, pt_br, ja_jp, ko_kr, zh_cn, zh_tw;

  const std::string& Slot(FontSlot slot) const;
};

class FontHolder : public engine::Behaviour, public LanguageFonts {
 public:
  static inline const WorldLocal<engine::Ref<FontHolder>> i;

  // The font of the current language; nothing when no holder exists.
  static std::optional<std::string> getFont();

  void Awake() override;
};

class StyledFontHolder : public engine::Behaviour, public LanguageFonts {
 public:
  static inline const WorldLocal<engine::Ref<StyledFontHolder>> i;

  // The styled font of the current language; nothing when no holder exists.
  static std::optional<std::string> getStyledFont();

  void Awake() override;
};

}  // namespace game
