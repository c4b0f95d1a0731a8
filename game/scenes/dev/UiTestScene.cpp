/*
 * Builds a canvas with one panel, and on it a title and two buttons made by the helpers AddLabel
 * and AddButton. The event system comes last, because it needs the finished Drive button as its
 * first selection.
 */
#include "game/scenes/dev/UiTestScene.h"

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"

namespace game {

namespace {

using engine::Vec2;
using engine::Vec4;

// Size and position go straight to the label's rectangle, relative to the given parent; the text
// is centred within it.
engine::Text* AddLabel(engine::World& world, const char* name, engine::Transform* parent, Vec2 size, Vec2 position,
                       const char* text, float fontSize, Vec4 color) {
  engine::RectTransform* rect = engine::CreateUiObject(world, name, parent, size, position);
  auto* label = rect->gameObject()->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = engine::TextAnchor::MiddleCenter;
  return label;
}

// The name does double duty as the object's name and the visible caption. The caption's rectangle
// has the button's own size, 480 by 90, so changing one means changing the other.
engine::Button* AddButton(engine::World& world, const char* name, engine::Transform* parent, Vec2 position) {
  engine::RectTransform* rect = engine::CreateUiObject(world, name, parent, {480.0f, 90.0f}, position);
  rect->gameObject()->AddComponent<engine::Image>();
  auto* button = rect->gameObject()->AddComponent<engine::Button>();
  button->colors.normalColor = Vec4(0.42f, 0.45f, 0.52f, 1.0f);
  button->colors.selectedColor = Vec4(1.0f, 0.6f, 0.0f, 1.0f);
  AddLabel(world, "Label", &rect->transform(), {480.0f, 90.0f}, {0.0f, 0.0f}, name, 40.0f,
           Vec4(0.05f, 0.05f, 0.08f, 1.0f));
  return button;
}

}  // namespace

void BuildUiTestScene(engine::World& world) {
  engine::Canvas* canvas = engine::CreateCanvas(world, "Canvas");
  engine::RectTransform* panel = engine::CreateUiObject(world, "Panel", &canvas->transform(), {900.0f, 600.0f});
  panel->gameObject()->AddComponent<engine::Image>()->color = Vec4(0.10f, 0.16f, 0.30f, 1.0f);
  // The colour markup inside the string tints the second word; the rest takes the white passed as
  // the label's colour.
  AddLabel(world, "Title", &panel->transform(), {800.0f, 120.0f}, {0.0f, 200.0f},
           "Countersteer <color=#FFCC00>UI</color>", 64.0f, Vec4(1.0f));
  engine::Button* drive = AddButton(world, "Drive", &panel->transform(), {0.0f, 20.0f});
  // The buttons' centres are 150 apart and each is 90 high, which leaves a gap of 60.
  AddButton(world, "Quit", &panel->transform(), {0.0f, -130.0f});

  auto* events = world.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
  events->firstSelectedGameObject = drive->gameObject();
}

}  // namespace game
