#pragma once
// Tyre marks left on the ground: a ring of mark sections fed by the car's wheels, drawn as one
// mesh of quads that fade with each mark's intensity. The object draws in world space: it leaves
// the car when it is made (so the marks stay where they were laid) and goes when the car goes.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Mesh.h"

namespace game {

class Skidmarks : public engine::Behaviour {
 public:
  struct MarkSection {
    engine::Vec3 pos{0.0f};
    engine::Vec3 normal{0.0f};
    engine::Vec4 tangent{0.0f};
    engine::Vec3 posl{0.0f};  // Left edge
    engine::Vec3 posr{0.0f};  // Right edge
    float intensity = 0.0f;   // 0..1
    int32_t lastIndex = 0;    // The mark this one continues; -1 starts a trail
  };

  int32_t maxMarks = 1024;     // Ring size
  float markWidth = 0.275f;    // m; each wheel sets its own width before adding
  float groundOffset = 0.02f;  // m above the ground along its normal
  float minDistance = 0.1f;    // Not used here
  float indexShift = 0.1f;     // Not used here
  int32_t numMarks = 0;        // Marks added so far; never wraps
  std::vector<MarkSection> skidmarks;
  bool updated = false;

  // Makes the ring and, when the object has none, an empty mesh.
  void InitSkidmarks();
  // The new mark's index, or -1 when nothing was added (no intensity, or no ring to add to).
  int32_t AddSkidMark(const engine::Vec3& pos, const engine::Vec3& normal, float intensity, int32_t lastIndex);
  // Fills `mesh` with one quad per mark whose predecessor is still in the ring.
  void BuildMesh(engine::Mesh& mesh) const;
  // The drawn mesh (after InitSkidmarks).
  std::shared_ptr<engine::Mesh> mesh() const;

  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Ref<engine::GameObject> car_;  // The car it was made on
  bool fromCar_ = false;
  bool warnedNoRing_ = false;
};

}  // namespace game
