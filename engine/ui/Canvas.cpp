/*
 * Scales overlay canvases to the screen and climbs the transform parents to find where a canvas
 * tree begins; waking a canvas makes sure the world has a UiSystem.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

float Canvas::ScaleFactorFor(const Vec2& screen) const {
  // Unusable sizes take the constant scale too, keeping zero and negative ratios out of the
  // logarithms.
  if (scaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f ||
      screen.x <= 0.0f || screen.y <= 0.0f) {
    return constantScaleFactor > 0.0f ? constantScaleFactor : 1.0f;
  }
  // Blends in log space, so a screen twice as wide and half as high stays at scale 1.
  float w = std::log2(screen.x / referenceResolution.x);
  float h = std::log2(screen.y / referenceResolution.y);
  float m = Clamp01(matchWidthOrHeight);
  // At 3840 x 1080 against 1920 x 1080, w is 1 and h is 0, so a match of 0.5 gives about 1.41.
  return std::exp2(w + (h - w) * m);
}

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform().parent(); t; t = t->parent()) {
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  }
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (Transform* t = transform().parent(); t; t = t->parent()) {
    // Climbing goes on past each canvas found, so the outermost one wins.
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
  }
  return root;
}

void Canvas::Awake() { world().GetOrCreateSystem<UiSystem>().Attach(world()); }

}  // namespace engine
