#include "game/scenes/dev/LanguageCheckScene.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/frame/text/Localization.h"
#include "game/frame/text/LocalizeMe.h"

namespace game {

namespace {

// `count` characters of the private use area, which no font draws: what a text looks like when
// the font lacks its glyphs.
std::string Unknown(int count) {
  std::string text;
  for (int k = 0; k < count; ++k) text += "\xee\x80\x80";  // U+E000
  return text;
}

// Switches the language (or stands in marks for missing glyphs) at each step.
class LanguageStepper : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> label;

  void Update() override {
    const int step = static_cast<int>(world().time().frameCount / kLanguageCheckFramesPerStep);
    if (step == step_) return;
    step_ = step;
    switch (step) {
      case 0: Localization::UpdateLanguage(Localization::LANGUAGE_ENGLISH); break;
      case 1: Localization::UpdateLanguage(Localization::LANGUAGE_RUSSIAN); break;
      case 2: label->SetText(Unknown(7)); break;  // As many as "Русский" has letters
      case 3: Localization::UpdateLanguage(Localization::LANGUAGE_CHINESE_SIMPLIFIED); break;
      case 4: Localization::UpdateLanguage(Localization::LANGUAGE_CHINESE_TRADITIONAL); break;
      case 5: label->SetText(Unknown(4)); break;  // As many as "简体中文" has characters
      case 6: Localization::UpdateLanguage(Localization::LANGUAGE_JAPANESE); break;
      case 7: Localization::UpdateLanguage(Localization::LANGUAGE_KOREAN); break;
      default: break;
    }
  }

 private:
  int step_ = -1;
};

}  // namespace

void BuildLanguageCheckScene(engine::World& world) {
  // The text object first, so the label finds the service when it wakes.
  if (!Localization::i) BuildTextObject(world);

  engine::Canvas* canvas = engine::CreateCanvas(world, "Canvas");
  engine::RectTransform* panel = engine::CreateUiObject(world, "Panel", &canvas->transform(), {900.0f, 300.0f});
  panel->gameObject()->AddComponent<engine::Image>()->color = engine::Vec4(0.10f, 0.16f, 0.30f, 1.0f);
  engine::RectTransform* rect = engine::CreateUiObject(world, "Language", &panel->transform(), {860.0f, 260.0f});
  auto* label = rect->gameObject()->AddComponent<engine::Text>();
  label->text = "txt_language";
  label->fontSize = 120.0f;
  label->alignment = engine::TextAnchor::MiddleCenter;
  label->color = engine::Vec4(1.0f);
  rect->gameObject()->AddComponent<LocalizeMe>();

  world.CreateObject("LanguageStepper")->AddComponent<LanguageStepper>()->label = label;
}

}  // namespace game
