#pragma once
// Lights. Drawing uses one directional light (the first enabled: the sun), the scene's ambient
// light and up to RenderSystem's kMaxDrawnLights point and spot lights per camera, lit per pixel.
// A scene sets its ambient light and dims its sun with a SceneLighting component (a night scene
// is dark but for its lamps).

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light : public Behaviour {
 public:
  LightType type = LightType::Directional;
  Vec4 color{1.0f, 0.96f, 0.9f, 1.0f};
  float intensity = 1.0f;
  float range = 10.0f;       // m, point and spot: nothing beyond it is lit
  float spotAngle = 30.0f;   // Degrees, spot: the whole cone along the object's forward

  void OnEnable() override;
  void OnDisable() override;
};

// The scene's own light settings, on any object of the scene: gone with the scene, so the next
// scene starts from the render system's defaults. The last one enabled counts.
class SceneLighting : public Behaviour {
 public:
  Vec4 ambientColor{0.35f, 0.37f, 0.42f, 1.0f};
  float ambientIntensity = 1.0f;       // Scales the ambient colour
  float directionalIntensity = 1.0f;   // Scales the sun's own colour and intensity

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
