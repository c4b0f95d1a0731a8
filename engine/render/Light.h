#pragma once
// Lights. Drawing uses one directional light (the first enabled) and the ambient light of the
// render system; point and spot lights are kept for the game and not drawn.

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light : public Behaviour {
 public:
  LightType type = LightType::Directional;
  Vec4 color{1.0f, 0.96f, 0.9f, 1.0f};
  float intensity = 1.0f;
  float range = 10.0f;       // m, point and spot
  float spotAngle = 30.0f;   // Degrees, spot

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
