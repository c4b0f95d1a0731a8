/*
 * Places labels and groups by their top-left corner, converting it to the centre-based position
 * that UI objects take. Add builds on Group, and Group reads the parent's size at the time of the
 * call, so a parent needs its final size before children are placed in it.
 */
#include "game/frontend/pages/PageLabels.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "game/frame/text/LocalizeMe.h"

namespace game::PageLabels {

namespace {

// The anchored position of a child's centre for its top-left corner in the parent.
engine::Vec2 CentreOf(engine::Transform* parent, engine::Vec2 topLeft, engine::Vec2 size) {
  engine::Vec2 room = SizeOf(parent);
  // The y axis flips, since positions here count upwards from the parent's centre. In a 1600 x 800
  // parent, a 200 x 40 child at (100, 50) gets (-800 + 100 + 100, 400 - 50 - 20) = (-600, 330).
  return {-room.x * 0.5f + topLeft.x + size.x * 0.5f, room.y * 0.5f - topLeft.y - size.y * 0.5f};
}

}  // namespace

engine::Vec2 SizeOf(engine::Transform* content) {
  if (content) {
    if (auto* rect = content->gameObject()->GetComponent<engine::RectTransform>()) return rect->rect().size();
  }
  return {1600.0f, 800.0f};
}

engine::RectTransform* Group(engine::World& world, const std::string& name, engine::Transform* parent,
                             engine::Vec2 topLeft, engine::Vec2 size) {
  return engine::CreateUiObject(world, name, parent, size, CentreOf(parent, topLeft, size));
}

engine::Text* Add(engine::World& world, const std::string& name, engine::Transform* parent, engine::Vec2 topLeft,
                  engine::Vec2 size, const std::string& text, float fontSize, const engine::Vec4& color,
                  bool localized, engine::TextAnchor alignment) {
  engine::RectTransform* rect = Group(world, name, parent, topLeft, size);
  auto* label = rect->gameObject()->AddComponent<engine::Text>();
  label->SetText(text);
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = alignment;
  // Keeps the text on one line even when it is wider than its rectangle.
  label->wrap = false;
  // The key is read from the label's text when the label wakes.
  if (localized) rect->gameObject()->AddComponent<LocalizeMe>();
  return label;
}

}  // namespace game::PageLabels
