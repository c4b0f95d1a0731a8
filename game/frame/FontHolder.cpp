/*
 * Returns the font string for the current language from the registered holder, plain or styled,
 * and no value when there is none, so callers must check the result before using it.
 */
#include "game/frame/FontHolder.h"

namespace game {

const std::string& LanguageFonts::Slot(FontSlot slot) const {
  switch (slot) {
    case FontSlot::ru_ru: return ru_ru;
    case FontSlot::de_de: return de_de;
    case FontSlot::es_es: return es_es;
    case FontSlot::fr_fr: return fr_fr;
    case FontSlot::it_it: return it_it;
    case FontSlot::pt_br: return pt_br;
    case FontSlot::ja_jp: return ja_jp;
    case FontSlot::ko_kr: return ko_kr;
    case FontSlot::zh_cn: return zh_cn;
    case FontSlot::zh_tw: return zh_tw;
    // English shares the final return, which also catches values outside the enum.
    case FontSlot::en_us: break;
  }
  return en_us;
}

std::optional<std::string> FontHolder::getFont() {
  FontHolder* holder = i.get();
  if (!holder) return std::nullopt;
  return holder->Slot(Localization::CurrentFontSlot());
}

void FontHolder::Awake() {
  // A holder that is already registered stays; one waking later does not replace it.
  if (!i) i = this;
}

std::optional<std::string> StyledFontHolder::getStyledFont() {
  StyledFontHolder* holder = i.get();
  if (!holder) return std::nullopt;
  return holder->Slot(Localization::CurrentFontSlot());
}

void StyledFontHolder::Awake() {
  if (!i) i = this;
}

}  // namespace game
