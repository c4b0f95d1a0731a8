#pragma once
// Shorthands for scene builders: UI objects with their rectangle.

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// An object with a rectangle of `size` canvas units at `position` from its parent's centre.
inline RectTransform* CreateUiObject(World& world, std::string name, Transform* parent, Vec2 size = Vec2(100.0f),
                                     Vec2 position = Vec2(0.0f)) {
  GameObject* object = world.CreateObject(std::move(name), parent);
  auto* rect = object->AddComponent<RectTransform>();
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return rect;
}

// A root canvas covering the screen (or, in world space, a page of `size` units).
inline Canvas* CreateCanvas(World& world, std::string name, Canvas::RenderMode mode = Canvas::RenderMode::ScreenSpaceOverlay,
                            Vec2 size = Vec2(100.0f)) {
  RectTransform* rect = CreateUiObject(world, std::move(name), nullptr, size);
  auto* canvas = rect->gameObject()->AddComponent<Canvas>();
  canvas->renderMode = mode;
  return canvas;
}

}  // namespace engine
