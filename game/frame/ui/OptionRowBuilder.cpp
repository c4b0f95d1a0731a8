/*
 * Lays out a row's objects first and wires the behaviour second, because the row component's type
 * is known only to the caller. BuildOptionRowObjects returns the control and the child for the
 * component, the caller adds its component to that child, and WireOptionRow connects the two with
 * clicks and moves. The object names used here are the paths by which Option finds its labels,
 * arrows and buttons, so both sides must change together.
 */
#include "game/frame/ui/OptionRowBuilder.h"

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/frame/ui/OptionRowInput.h"

namespace game {

namespace {

using engine::Vec2;
using engine::Vec4;

const Vec4 kDark(0.05f, 0.05f, 0.08f, 1.0f);

engine::Text* Label(engine::World& world, const char* name, engine::Transform* parent, Vec2 size, Vec2 at,
                    const char* text, float fontSize) {
  auto* label = engine::CreateUiObject(world, name, parent, size, at)->gameObject()->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = kDark;
  label->alignment = engine::TextAnchor::MiddleCenter;
  return label;
}

}  // namespace

OptionRowParts BuildOptionRowObjects(engine::World& world, engine::Transform* parent, const std::string& name,
                                     Vec2 at, Vec2 size) {
  engine::RectTransform* root = engine::CreateUiObject(world, name, parent, size, at);
  root->gameObject()->AddComponent<engine::Image>()->color = Vec4(1.0f);
  auto* control = root->gameObject()->AddComponent<engine::Selectable>();
  control->colors.normalColor = Vec4(0.42f, 0.45f, 0.52f, 1.0f);
  control->colors.selectedColor = Vec4(1.0f, 0.6f, 0.0f, 1.0f);
  // Vertical navigation leaves left and right free for OptionRowInput, which steps the row with
  // them.
  control->navigation.mode = engine::Navigation::Mode::Vertical;
  // For a 760 x 64 row the marks sit at -355 and 355. The label is 650 wide and ends at 325, just
  // short of the 40-wide mark that begins at 335.
  const float arrowX = size.x / 2.0f - 25.0f;
  const float fontSize = size.y * 0.5f;
  for (const char* look : {"Selected", "DeSelected"}) {
    engine::RectTransform* l = engine::CreateUiObject(world, look, &root->transform(), size, Vec2(0.0f));
    Label(world, "Label", &l->transform(), {size.x - 110.0f, size.y}, Vec2(0.0f), "", fontSize);
    Label(world, "LArrow", &l->transform(), {40.0f, size.y}, {-arrowX, 0.0f}, "<", fontSize + 6.0f);
    Label(world, "RArrow", &l->transform(), {40.0f, size.y}, {arrowX, 0.0f}, ">", fontSize + 6.0f);
    // One look is drawn: the control's tint tells selected from not.
    if (std::string(look) == "DeSelected") l->gameObject()->SetActive(false);
  }
  engine::RectTransform* rowObject = engine::CreateUiObject(world, "Row", &root->transform(), size, Vec2(0.0f));
  for (auto [button, x] : {std::pair{"Prev", -arrowX}, std::pair{"Next", arrowX}}) {
    engine::RectTransform* b = engine::CreateUiObject(world, button, &rowObject->transform(), {50.0f, size.y}, {x, 0.0f});
    // Directional navigation passes the buttons by, so moving up and down goes between the
    // controls of the rows.
    b->gameObject()->AddComponent<engine::Button>()->navigation.mode = engine::Navigation::Mode::None;
  }
  return {root->gameObject(), rowObject->gameObject()};
}

engine::RectTransform* FittedLayout(engine::World& world, engine::Transform* content, const std::string& name,
                                    Vec2 size) {
  engine::RectTransform* layout = engine::CreateUiObject(world, name, content, size, Vec2(0.0f));
  float scale = 1.0f;
  if (auto* area = content ? content->gameObject()->GetComponent<engine::RectTransform>() : nullptr) {
    const engine::Rect r = area->rect();
    // An 800 x 600 area and a 1600 x 900 layout give min(1, 0.5, 0.67), a scale of 0.5. An area
    // with no width or height keeps scale 1, as it would otherwise shrink the layout to nothing.
    if (r.width() > 0.0f && r.height() > 0.0f) scale = std::min({1.0f, r.width() / size.x, r.height() / size.y});
  }
  layout->transform().SetLocalScale({scale, scale, 1.0f});
  return layout;
}

void WireOptionRow(const OptionRowParts& parts, Option* row) {
  // Without parentObject a redraw finds no labels and the row's text stays blank, so this must be
  // set before the row's StartInit runs.
  row->parentObject = parts.control;
  engine::Ref<Option> ref(row);
  for (const char* name : {"Prev", "Next"}) {
    engine::Transform* b = parts.rowObject->transform().Find(name);
    auto* button = b ? b->gameObject()->GetComponent<engine::Button>() : nullptr;
    if (!button) continue;
    bool next = std::string(name) == "Next";
    // The listener holds a reference and checks it on each click, so a click after the row is gone
    // does nothing. Wiring the same row twice would add a second listener and make one click step
    // twice.
    button->onClick.AddListener([ref, next] {
      if (Option* r = ref.get()) next ? r->Next() : r->Previous();
    });
  }
  parts.control->AddComponent<OptionRowInput>()->row = row;
}

}  // namespace game
