/*
 * Picks a font name in two steps: Localization turns the current language into a slot, and the
 * holder returns the name in that slot. BuildTextObject puts the localization and both holders on
 * one object and fills them, so the table and the fonts come and go together.
 */
#include "game/frame/text/FontHolder.h"

#include "engine/core/Resources.h"
#include "engine/core/World.h"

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
    // Leaves the switch for the return below, which also answers a value outside the enumeration.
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
  if (!i) i = this;
}

std::optional<std::string> StyledFontHolder::getStyledFont() {
  StyledFontHolder* holder = i.get();
  // A missing holder gives no value, whereas an unfilled slot would give an empty string.
  if (!holder) return std::nullopt;
  return holder->Slot(Localization::CurrentFontSlot());
}

void StyledFontHolder::Awake() {
  if (!i) i = this;
}

namespace {

// The drawn font merges a Latin and Cyrillic face with a CJK one; the slots name the face each
// language reads in.
void FillSlots(LanguageFonts& fonts) {
  const std::string latin = "DejaVu Sans";
  const std::string cjk = "WenQuanYi Micro Hei";
  fonts.en_us = fonts.ru_ru = fonts.de_de = fonts.es_es = fonts.fr_fr = fonts.it_it = fonts.pt_br = latin;
  fonts.ja_jp = fonts.ko_kr = fonts.zh_cn = fonts.zh_tw = cjk;
}

}  // namespace

engine::GameObject* BuildTextObject(engine::World& world, engine::Transform* parent) {
  engine::GameObject* object = world.CreateObject("Localization", parent);
  auto* localization = object->AddComponent<Localization>();
  // The text must be in place before Localization::Awake parses it. If loading gives nothing, the
  // table has no rows and getString returns the ids themselves.
  localization->textCSV = engine::Resources::LoadText(Localization::kTablePath).value_or("");
  FillSlots(*object->AddComponent<FontHolder>());
  FillSlots(*object->AddComponent<StyledFontHolder>());
  return object;
}

}  // namespace game
