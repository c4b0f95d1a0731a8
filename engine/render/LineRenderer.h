#pragma once
// Lines and trails: ribbons that turn to face the camera.

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// A ribbon through a list of points.
class LineRenderer : public Renderer {
 public:
  bool useWorldSpace = true;   // Off: points are in this object's local space
  bool loop = false;           // Joins the last point to the first
  float startWidth = 0.1f;     // m at the first point
  float endWidth = 0.1f;       // m at the last point
  Vec4 startColor{1.0f};
  Vec4 endColor{1.0f};

  int positionCount() const { return static_cast<int>(positions_.size()); }
  void SetPositionCount(int count);               // New points start at the origin
  Vec3 GetPosition(int index) const;              // Zero outside the list
  void SetPosition(int index, const Vec3& p);     // Ignored outside the list
  void SetPositions(std::vector<Vec3> positions);
  const std::vector<Vec3>& positions() const { return positions_; }

  void Collect(const CameraView& view, DrawList& out) override;

 private:
  std::vector<Vec3> positions_;
};

// A ribbon left behind a moving object: a point every `minVertexDistance` metres, each kept for
// `time` seconds of game time, narrowing and fading from the object towards the tail.
class TrailRenderer : public Renderer {
 public:
  float time = 5.0f;               // s a point lives
  float minVertexDistance = 0.1f;  // m between recorded points
  float startWidth = 1.0f;         // m at the object
  float endWidth = 0.0f;           // m at the tail
  Vec4 startColor{1.0f};
  Vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  bool emitting = true;            // Off: no new points; the old ones still age away

  void Clear();
  // Recorded points, oldest first (the object's current position is drawn as the head).
  int positionCount() const { return static_cast<int>(points_.size()); }
  Vec3 GetPosition(int index) const;

  void OnEnable() override;
  void LateUpdate() override;
  void Collect(const CameraView& view, DrawList& out) override;

 private:
  struct Point {
    Vec3 position;
    double birth;   // Game time
  };
  void Record();
  std::vector<Point> points_;
  // The ribbon's points, ages, widths and colours while it is built; kept to reuse their storage.
  std::vector<Vec3> ribbonPoints_;
  std::vector<double> ribbonAges_;
  std::vector<float> ribbonWidths_;
  std::vector<Vec4> ribbonColors_;
};

// Fills `mesh` with a camera-facing strip through `points` (at least two), with one width and
// colour per point.
void BuildRibbon(Mesh& mesh, const std::vector<Vec3>& points, const std::vector<float>& widths,
                 const std::vector<Vec4>& colors, const CameraView& view);

}  // namespace engine
