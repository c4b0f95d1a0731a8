#pragma once
// A road's centreline: control points with a width, smoothed through a Catmull-Rom curve and
// sampled every metre. Stations s run along it from the first control point; a closed road
// wraps round.

#include <vector>

#include "engine/math/Math.h"

namespace game {

struct RoadPoint {
  float x = 0.0f, z = 0.0f, width = 0.0f;
  float y = 0.0f;  // Height of the road's surface, m
};

class RoadPath {
 public:
  struct Sample {
    engine::Vec3 position;  // On the road's surface
    engine::Vec3 tangent;   // Unit, along the road over the ground (no climb)
    engine::Vec3 right;     // Unit, to the right of the tangent
    float width = 0.0f;     // m, edge to edge
    float s = 0.0f;         // m from the start
  };

  // Longer roads are not sampled (their length reads 0): a track is a few kilometres at most.
  static constexpr float kMaxLength = 50000.0f;

  RoadPath() = default;
  RoadPath(const std::vector<RoadPoint>& points, bool closed);

  bool closed() const { return closed_; }
  float length() const { return length_; }
  const std::vector<Sample>& samples() const { return samples_; }
  // The road at station s (wrapped on a closed road, clamped on an open one).
  Sample At(float s) const;
  // The point at station s, d metres to the right.
  engine::Vec3 Place(float s, float d) const;
  // The road's climb at station s, m up per m along (below 0 going down), over the 2 m round it.
  float Gradient(float s) const;
  // Whether the road's height changes anywhere (some control point has a height).
  bool Climbs() const { return climbs_; }

 private:
  std::vector<Sample> samples_;
  float length_ = 0.0f;
  bool closed_ = false;
  bool climbs_ = false;
};

}  // namespace game
