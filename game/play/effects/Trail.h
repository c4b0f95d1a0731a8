#pragma once
// A fading ribbon left behind a moving object. Points are laid as the object moves (closer
// together where it turns), live `lifeTime` seconds and colour and narrow the ribbon by their
// age. Once its emission stops the trail never restarts: it fades its material out and then
// removes itself. The ribbon is drawn by its own object at the world origin.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace game {

class Trail : public engine::Behaviour {
 public:
  struct Point {
    double timeCreated = 0.0;
    float fadeAlpha = 1.0f;  // Not used
    engine::Vec3 position{0.0f};
    engine::Quat rotation = engine::Identity();
  };
  static constexpr int kInitialSlots = 100;
  static constexpr int kGrowth = 50;

  std::shared_ptr<engine::Material> material;  // Scene value; its "_TintColor" alpha fades
  std::shared_ptr<engine::Material> instanceMaterial;
  bool emit = true;
  bool emittingDone = false;
  float lifeTime = 1.0f;  // s
  float lifeTimeRatio = 1.0f;
  float fadeOutRatio = 0.0f;
  std::vector<engine::Vec4> colors;  // Along the age, newest first
  std::vector<float> widths;         // m, along the age
  float maxAngle = 2.0f;             // Degrees of turn that lay a new point
  float minVertexDistance = 0.1f;    // m
  float maxVertexDistance = 1.0f;    // m
  float optimizeAngleInterval = 0.1f;
  float optimizeDistanceInterval = 0.05f;
  int optimizeCount = 30;
  engine::Ref<engine::GameObject> trailObj;
  std::shared_ptr<engine::Mesh> mesh;
  std::vector<std::optional<Point>> points = std::vector<std::optional<Point>>(kInitialSlots);  // 0 is the newest
  int pointCnt = 0;

  // The colour and the width at age share f (0 new, 1 at the end of its life).
  static engine::Vec4 ColorAt(const std::vector<engine::Vec4>& colors, float f);
  static float WidthAt(const std::vector<float>& widths, float f);
  // The ribbon through the live points at game time `now`.
  void BuildMesh(engine::Mesh& target, double now) const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void InsertPoint(double now);
  void RefreshHead(double now);
  void SetRendererOn(bool on);
  // One frame of the fade after emission stopped; removes the trail once invisible.
  void Fade();
};

}  // namespace game
