#pragma once
// An axis-aligned box, shared by colliders and renderers.

#include "engine/math/Math.h"

namespace engine {

struct Bounds {
  Vec3 min{0.0f};
  Vec3 max{0.0f};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
  Vec3 extents() const { return (max - min) * 0.5f; }   // Half the size
  // Grows the box to hold `point`.
  void Encapsulate(const Vec3& point) {
    min = glm::min(min, point);
    max = glm::max(max, point);
  }
  bool Contains(const Vec3& point) const {
    return glm::all(glm::greaterThanEqual(point, min)) && glm::all(glm::lessThanEqual(point, max));
  }
  static Bounds FromCenterAndExtents(const Vec3& center, const Vec3& extents) {
    return Bounds{center - extents, center + extents};
  }
};

}  // namespace engine
