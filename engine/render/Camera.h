#pragma once
// Cameras: where the scene is drawn from, and the blur effect a camera can carry.

#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/RenderSystem.h"

namespace engine {

class Camera : public Behaviour {
 public:
  float fieldOfView = 60.0f;          // Degrees, vertical, when perspective
  bool orthographic = false;
  float orthographicSize = 5.0f;      // m, half the view's height, when orthographic
  float nearClipPlane = 0.3f;         // m
  float farClipPlane = 1000.0f;       // m
  Vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  float depth = 0.0f;                 // Cameras draw from the lowest depth up
  Vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // Viewport x, y, width, height as screen fractions
  uint32_t cullingMask = 0xFFFFFFFFu; // Layers this camera draws

  void OnEnable() override;
  void OnDisable() override;

  // --- Geometry ---
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;               // Viewport width over height
  Mat4 worldToCameraMatrix() const;   // To OpenGL eye space: the camera looks down -z
  Mat4 projectionMatrix() const;
  // x and y 0..1 from the viewport's bottom left; z in m along the camera's forward.
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 WorldToScreenPoint(const Vec3& world) const;   // x and y in screen pixels
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;

  // The first enabled camera tagged "MainCamera" of the current world; nullptr if none.
  static Camera* main();
  static std::vector<Camera*> allCameras();

 private:
  RenderSystem* system_ = nullptr;
};

// A full-screen blur over what its camera draws, while enabled.
class BlurEffect final : public Behaviour {
 public:
  int iterations = 3;        // Passes of a 9-tap blur, each wider than the last
  float blurSpread = 0.6f;   // Pixels between taps of the first pass
};

}  // namespace engine
