#pragma once
// Small helpers of the sliding screen panels.

#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}

namespace game::screenslide {

// Half the screen's width in whole units of the canvas that holds `rect`, so a panel moved by it
// leaves the screen at any window size (the canvas scales with the screen).
float HalfScreenWidth(const engine::RectTransform* rect);

// Moves `rect` one frame of `dt` toward `target` by critically damped smoothing.
void SmoothToward(engine::RectTransform& rect, const engine::Vec2& target, engine::Vec2& velocity, float smoothTime,
                  float dt);

}  // namespace game::screenslide
