/*
 * Gives sliding panels their travel distance in canvas units and their movement per frame, with
 * the velocity kept by the caller between frames.
 */
#include "game/play/screens/ScreenSlide.h"

#include <cmath>

#include "engine/math/Math.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game::screenslide {

float HalfScreenWidth(const engine::RectTransform* rect) {
  engine::Vec2 screen(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
  float scale = 1.0f;
  // Only the root canvas sets the scale. At 1920 pixels and scale 1.5 the width is 1280 units, so
  // the result is 640.
  for (const engine::Transform* t = rect ? &rect->transform() : nullptr; t; t = t->parent()) {
    if (auto* canvas = t->gameObject()->GetComponent<engine::Canvas>()) {
      if (canvas->isRootCanvas()) scale = canvas->ScaleFactorFor(screen);
    }
  }
  // Written as a negated test so that NaN also falls back to 1.
  if (!(scale > 0.0f)) scale = 1.0f;
  return std::floor(screen.x / scale * 0.5f);
}

void SmoothToward(engine::RectTransform& rect, const engine::Vec2& target, engine::Vec2& velocity, float smoothTime,
                  float dt) {
  engine::Vec2 pos = rect.anchoredPosition();
  pos.x = engine::SmoothDamp(pos.x, target.x, velocity.x, smoothTime, dt);
  pos.y = engine::SmoothDamp(pos.y, target.y, velocity.y, smoothTime, dt);
  rect.SetAnchoredPosition(pos);
}

}  // namespace game::screenslide
