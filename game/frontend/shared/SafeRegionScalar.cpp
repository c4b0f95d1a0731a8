#include "game/frontend/shared/SafeRegionScalar.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace game {

void SafeRegionScalar::Start() {
  if (scaleFactor >= 1.0f) return;
  auto* rect = GetComponent<engine::RectTransform>();
  if (!rect) return;
  // The rectangle's size is its laid-out one: the canvas may not have met the screen yet.
  world().GetOrCreateSystem<engine::UiSystem>().UpdateLayout(world());
  float c = (1.0f - scaleFactor) * 0.5f;
  engine::Vec2 size = rect->rect().size();
  rect->SetOffsetMin(size * c);
  rect->SetOffsetMax(-size * c);
}

}  // namespace game
