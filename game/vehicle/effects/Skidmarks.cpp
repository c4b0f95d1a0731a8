/*
 * Turns wheel contacts into a strip of quads laid in world space. AddSkidMark writes a section
 * into the ring and hands back its running index, which the caller passes in again as lastIndex to
 * continue the trail. That index keeps counting up, and taking it modulo maxMarks gives the slot,
 * so old marks are overwritten in place. LateUpdate rebuilds the whole mesh from the ring, at most
 * once a frame and only after a mark was added.
 */
#include "game/vehicle/effects/Skidmarks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace game {

void Skidmarks::Awake() {
  if (engine::Transform* parent = transform().parent()) {
    // Must be read before the detach below, since the car can't be reached through the parent
    // afterwards.
    car_ = parent->root()->gameObject();
    // Tells an object whose car has gone from one that had no parent to begin with; LateUpdate
    // destroys only the former.
    fromCar_ = true;
    transform().SetParent(nullptr, false);
  }
  // Mark positions are stored as given and used directly as vertices, so the object's own
  // transform must add nothing to them.
  transform().SetPositionAndRotation(engine::Vec3(0.0f), engine::Identity());
  transform().SetLocalScale(engine::Vec3(1.0f));
  InitSkidmarks();
}

void Skidmarks::InitSkidmarks() {
  skidmarks.assign(static_cast<size_t>(std::max(maxMarks, 0)), MarkSection{});
  engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
  if (!filter) filter = gameObject()->AddComponent<engine::MeshFilter>();
  if (!filter->sharedMesh) filter->sharedMesh = std::make_shared<engine::Mesh>("Skidmarks");
}

std::shared_ptr<engine::Mesh> Skidmarks::mesh() const {
  engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
  return filter ? filter->sharedMesh : nullptr;
}

int32_t Skidmarks::AddSkidMark(const engine::Vec3& pos, const engine::Vec3& normal, float intensity,
                               int32_t lastIndex) {
  if (skidmarks.empty() || static_cast<int32_t>(skidmarks.size()) != maxMarks) InitSkidmarks();
  // A ring of no sections has no slot to write: nothing is added.
  if (maxMarks < 1) {
    if (!warnedNoRing_) {
      warnedNoRing_ = true;
      engine::Log::Warning("Skid marks: the ring holds no marks (maxMarks " + std::to_string(maxMarks) +
                           "); none are drawn");
    }
    return -1;
  }
  // A NaN comes through std::min unchanged, as 1 < NaN is false, and is stopped by the test below.
  intensity = std::min(intensity, 1.0f);
  if (!(intensity > 0.0f)) return -1;  // Also refuses a NaN
  MarkSection& curr = skidmarks[static_cast<size_t>(numMarks % maxMarks)];
  curr.intensity = intensity;
  curr.normal = normal;
  curr.pos = pos + normal * groundOffset;
  curr.lastIndex = lastIndex;
  if (lastIndex >= 0) {
    MarkSection& last = skidmarks[static_cast<size_t>(lastIndex % maxMarks)];
    // The cross product of the travel direction and the ground normal points sideways. Travel
    // (0,0,1) on normal (0,1,0) gives (-1,0,0), and with markWidth 0.275 the edges lie 0.1375 to
    // either side of the centre.
    engine::Vec3 across = glm::cross(curr.pos - last.pos, normal);
    float length = glm::length(across);
    // Two marks at the same spot have no direction; a zero vector avoids dividing by zero and puts
    // both edges on the centre.
    engine::Vec3 x = length > 0.00001f ? across / length : engine::Vec3(0.0f);
    engine::Vec3 half = x * (markWidth * 0.5f);
    curr.posl = curr.pos + half;
    curr.posr = curr.pos - half;
    curr.tangent = engine::Vec4(x, 1.0f);
    // A trail's first mark takes its edges from the second.
    if (last.lastIndex == -1) {
      last.tangent = curr.tangent;
      last.posl = curr.pos + half;
      last.posr = curr.pos - half;
    }
  }
  updated = true;
  return numMarks++;
}

void Skidmarks::BuildMesh(engine::Mesh& target) const {
  std::vector<engine::Vec3> vertices, normals;
  std::vector<engine::Vec4> tangents, colors;
  std::vector<engine::Vec2> uvs;
  std::vector<int> triangles;
  // A ring resized since its marks were laid draws nothing until it is made again.
  int32_t slots = maxMarks >= 1 && static_cast<int32_t>(skidmarks.size()) == maxMarks ? std::min(numMarks, maxMarks) : 0;
  // With maxMarks 1024 and numMarks 1030 this is 6: slot 5 now holds mark 1029, so a mark
  // continuing mark 5 must not be joined to it. Until the ring is full the value is zero or
  // negative and rejects nothing.
  int32_t oldestKept = numMarks - maxMarks;
  vertices.reserve(static_cast<size_t>(slots) * 4);
  normals.reserve(vertices.capacity());
  tangents.reserve(vertices.capacity());
  colors.reserve(vertices.capacity());
  uvs.reserve(vertices.capacity());
  triangles.reserve(static_cast<size_t>(slots) * 6);
  for (int32_t i = 0; i < slots; ++i) {
    const MarkSection& curr = skidmarks[static_cast<size_t>(i)];
    // The predecessor must still be in the ring: at or after the oldest mark kept.
    if (curr.lastIndex < 0 || curr.lastIndex < oldestKept) continue;
    const MarkSection& last = skidmarks[static_cast<size_t>(curr.lastIndex % maxMarks)];
    int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {last.posl, last.posr, curr.posl, curr.posr});
    normals.insert(normals.end(), {last.normal, last.normal, curr.normal, curr.normal});
    tangents.insert(tangents.end(), {last.tangent, last.tangent, curr.tangent, curr.tangent});
    colors.insert(colors.end(), {engine::Vec4(0.0f, 0.0f, 0.0f, last.intensity), engine::Vec4(0.0f, 0.0f, 0.0f, last.intensity),
                                 engine::Vec4(0.0f, 0.0f, 0.0f, curr.intensity), engine::Vec4(0.0f, 0.0f, 0.0f, curr.intensity)});
    uvs.insert(uvs.end(), {engine::Vec2(0.0f, 0.0f), engine::Vec2(1.0f, 0.0f), engine::Vec2(0.0f, 1.0f), engine::Vec2(1.0f, 1.0f)});
    // Corners base + 1 and base + 2 form the diagonal that both triangles share.
    triangles.insert(triangles.end(), {base, base + 2, base + 1, base + 2, base + 3, base + 1});
  }
  target.Clear();
  target.SetVertices(std::move(vertices));
  target.SetNormals(std::move(normals));
  target.SetTangents(std::move(tangents));
  target.SetTriangles(std::move(triangles));
  target.SetColors(std::move(colors));
  target.SetUV(std::move(uvs));
  target.RecalculateBounds();
}

void Skidmarks::LateUpdate() {
  if (fromCar_ && !car_) {
    world().Destroy(gameObject());
    return;
  }
  if (!updated) return;
  updated = false;
  if (std::shared_ptr<engine::Mesh> m = mesh()) BuildMesh(*m);
}

}  // namespace game
