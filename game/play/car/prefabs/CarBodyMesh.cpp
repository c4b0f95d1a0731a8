/*
 * Stamps a reshaped copy of one unit cube per block into shared vertex and index lists, then
 * computes normals and bounds once for the merged mesh.
 */
#include "game/play/car/prefabs/CarBodyMesh.h"

namespace game {

namespace {

// A corner of the unit cube (-0.5..0.5) moved onto the block.
engine::Vec3 Shape(const BodyBlock& b, const engine::Vec3& p) {
  float top = p.y + 0.5f;  // 0 at the bottom face, 1 at the top
  // The inset is taken off each side: a cabin 1.54 m wide with 0.12 m goes from ±0.77 at the foot
  // to ±0.65 at the roof.
  float halfX = b.size.x / 2.0f - top * b.topSideInset;
  float z = p.z > 0.0f ? b.size.z / 2.0f - top * b.topFrontInset : -(b.size.z / 2.0f - top * b.topBackInset);
  return b.center + engine::Vec3(p.x > 0.0f ? halfX : -halfX, p.y * b.size.y, z);
}

}  // namespace

std::shared_ptr<engine::Mesh> BuildBodyMesh(std::string name, const std::vector<BodyBlock>& blocks) {
  const std::shared_ptr<engine::Mesh> cube = engine::Mesh::CreatePrimitive(engine::PrimitiveType::Cube);
  std::vector<engine::Vec3> vertices;
  std::vector<int> triangles;
  for (const BodyBlock& block : blocks) {
    // Taken before this block's vertices go in, since the cube's indices count from 0.
    int base = static_cast<int>(vertices.size());
    for (const engine::Vec3& v : cube->vertices()) vertices.push_back(Shape(block, v));
    for (int index : cube->triangles()) triangles.push_back(base + index);
  }
  auto mesh = std::make_shared<engine::Mesh>(std::move(name));
  mesh->SetVertices(std::move(vertices));
  mesh->SetTriangles(std::move(triangles));
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace game
