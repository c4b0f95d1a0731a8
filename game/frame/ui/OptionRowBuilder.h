#pragma once
// Builds an option row the way every menu lays it out: the selectable control `name` with its
// "Selected" and "DeSelected" looks (each a "Label" and the "LArrow" and "RArrow" marks), a child
// "Row" carrying the row component with its "Prev" and "Next" buttons, and left and right on the
// selected control stepping the row.

#include <string>

#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "game/frame/ui/Option.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

struct OptionRowParts {
  engine::GameObject* control = nullptr;  // The selectable object, the row's parentObject
  engine::GameObject* rowObject = nullptr;  // The child that carries the row component
};

// The objects of a row, without its component.
OptionRowParts BuildOptionRowObjects(engine::World& world, engine::Transform* parent, const std::string& name,
                                     engine::Vec2 at, engine::Vec2 size);
// Wires a row component onto its objects: its parentObject, the buttons and the move input.
void WireOptionRow(const OptionRowParts& parts, Option* row);

// A layout root of `size` canvas units at the middle of `content`, scaled down to fit the
// content's rectangle when that is smaller (a menu page's content area), never up.
engine::RectTransform* FittedLayout(engine::World& world, engine::Transform* content, const std::string& name,
                                    engine::Vec2 size);

// A row of type T at `at` (canvas units from the parent's centre).
template <class T>
T* BuildOptionRow(engine::World& world, engine::Transform* parent, const std::string& name, engine::Vec2 at,
                  engine::Vec2 size = engine::Vec2(760.0f, 64.0f)) {
  OptionRowParts parts = BuildOptionRowObjects(world, parent, name, at, size);
  T* row = parts.rowObject->AddComponent<T>();
  WireOptionRow(parts, row);
  return row;
}

}  // namespace game
