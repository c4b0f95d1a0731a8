#pragma once
// Meshes: triangle lists with per-vertex positions, normals, tangents, colours and texture
// coordinates, built from primitives or filled at run time.
//
// A mesh is shared (std::shared_ptr) between the objects that draw it. Every write bumps its
// version, which tells the GPU side to upload it again. Positions are in the object's local
// space; triangles wind clockwise as seen from the front, so RecalculateNormals points normals
// out of the front face.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Math.h"

namespace engine {

enum class PrimitiveType {
  Cube,      // 1 x 1 x 1, centred
  Plane,     // 10 x 10 on x and z, facing up, 10 x 10 cells
  Quad,      // 1 x 1 on x and y, facing -z (towards a camera looking along +z)
  Cylinder,  // Radius 0.5, height 2 along y, centred
  Sphere,    // Radius 0.5
};

class Mesh {
 public:
  Mesh();
  explicit Mesh(std::string name);
  Mesh(const Mesh& other);  // A copy is a new mesh with its own id
  Mesh& operator=(const Mesh&) = delete;

  std::string name;

  // --- Vertex data: each array is empty or has one entry per vertex ---
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<Vec3>& normals() const { return normals_; }
  const std::vector<Vec4>& tangents() const { return tangents_; }
  const std::vector<Vec4>& colors() const { return colors_; }     // Linear RGBA 0..1
  const std::vector<Vec2>& uv() const { return uv_; }
  const std::vector<int>& triangles() const { return triangles_; }  // Three indices per triangle
  int vertexCount() const { return static_cast<int>(vertices_.size()); }

  void SetVertices(std::vector<Vec3> vertices);
  void SetNormals(std::vector<Vec3> normals);
  void SetTangents(std::vector<Vec4> tangents);
  void SetColors(std::vector<Vec4> colors);
  void SetUV(std::vector<Vec2> uv);
  // Refused with a warning (the triangles unchanged) when the count is not a multiple of three
  // or an index is outside the vertices; false then.
  bool SetTriangles(std::vector<int> triangles);
  void Clear();  // Removes every vertex and triangle

  // For a mesh rebuilt every frame (a trail's ribbon): every array emptied but its storage kept,
  // to be filled again in place, so a rebuild of about the same size allocates nothing. The
  // caller fills each array empty or with one entry per vertex, keeps every triangle index
  // inside the vertices, and recalculates the bounds. Counts as a write.
  struct Arrays {
    std::vector<Vec3>& vertices;
    std::vector<Vec3>& normals;
    std::vector<Vec4>& colors;
    std::vector<Vec2>& uv;
    std::vector<int>& triangles;
  };
  Arrays Refill();

  // Face-weighted vertex normals from the triangles.
  void RecalculateNormals();
  // The box around every vertex.
  void RecalculateBounds();
  const Bounds& bounds() const { return bounds_; }

  uint64_t id() const { return id_; }            // Unique per mesh in this run
  uint64_t version() const { return version_; }  // Changes with every write

  static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type);

 private:
  void Touch() { ++version_; }
  std::vector<Vec3> vertices_;
  std::vector<Vec3> normals_;
  std::vector<Vec4> tangents_;
  std::vector<Vec4> colors_;
  std::vector<Vec2> uv_;
  std::vector<int> triangles_;
  Bounds bounds_;
  uint64_t id_;
  uint64_t version_ = 1;
};

}  // namespace engine
