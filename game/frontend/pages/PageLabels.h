#pragma once
// Small builders for the menu pages' contents: labels placed from the top-left corner of a
// content rectangle, in canvas units.

#include <string>

#include "engine/core/World.h"
#include "engine/math/TextAnchor.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace game::PageLabels {

inline const engine::Vec4 kHeading{1.0f, 0.62f, 0.1f, 1.0f};
inline const engine::Vec4 kBody{0.93f, 0.94f, 0.96f, 1.0f};

// The size of a content rectangle (a transform without one counts as 1600 x 800).
engine::Vec2 SizeOf(engine::Transform* content);

// A label whose rectangle's top-left corner sits at `topLeft` (x right, y down from the content's
// top-left corner). A localized label shows the text key in the current language and follows
// language changes.
engine::Text* Add(engine::World& world, const std::string& name, engine::Transform* parent, engine::Vec2 topLeft,
                  engine::Vec2 size, const std::string& text, float fontSize, const engine::Vec4& color,
                  bool localized, engine::TextAnchor alignment = engine::TextAnchor::MiddleLeft);

// An empty object with a rectangle placed the same way (a group of rows).
engine::RectTransform* Group(engine::World& world, const std::string& name, engine::Transform* parent,
                             engine::Vec2 topLeft, engine::Vec2 size);

}  // namespace game::PageLabels
