/*
 * Holds mesh data and generates the built-in primitives. A primitive's function adds vertices and
 * faces to a Builder, which fixes the winding and hands its arrays to a new Mesh. The setters
 * replace one array at a time and call Touch; vertices must go in before triangles, because
 * indices are checked against the current vertex count. Bounds are not updated by the setters, so
 * RecalculateBounds has to follow a change of vertices.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Atomic, so meshes created on different threads still get distinct ids.
std::atomic<uint64_t> nextMeshId{1};

// Builds primitives; every triangle is wound so its face normal points along `outward`.
struct Builder {
  std::vector<Vec3> v;
  std::vector<Vec3> n;
  std::vector<Vec2> uv;
  std::vector<int> t;

  int Add(const Vec3& p, const Vec3& normal, const Vec2& coord) {
    v.push_back(p);
    n.push_back(normal);
    uv.push_back(coord);
    return static_cast<int>(v.size()) - 1;
  }
  void Triangle(int a, int b, int c, const Vec3& outward) {
    Vec3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
    // Swapping two corners reverses the face normal, so callers need not work out the order
    // themselves. The cube's +X face is an example: its u is Z and its w is Y, whose cross product
    // is -X, so both its triangles are swapped.
    if (glm::dot(face, outward) < 0.0f) std::swap(b, c);
    t.insert(t.end(), {a, b, c});
  }
  // A quad of corners a, b, c, d in order around its edge.
  void Quad(int a, int b, int c, int d, const Vec3& outward) {
    Triangle(a, b, c, outward);
    Triangle(a, c, d, outward);
  }
  // Moves the arrays out, so a Builder makes one mesh. SetTriangles comes after SetVertices, or
  // its index check would reject every triangle.
  std::shared_ptr<Mesh> Finish(const char* name) {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUV(std::move(uv));
    mesh->SetTriangles(std::move(t));
    mesh->RecalculateBounds();
    return mesh;
  }
};

// Adds a square centred at half along the normal, with u and w as its edge directions. Each face
// has four vertices of its own, so the cube has 24 and its edges stay sharp instead of sharing
// averaged normals.
void Face(Builder& b, const Vec3& normal, const Vec3& u, const Vec3& w, float half) {
  Vec3 c = normal * half;
  int i0 = b.Add(c - u * half - w * half, normal, {0, 0});
  int i1 = b.Add(c + u * half - w * half, normal, {1, 0});
  int i2 = b.Add(c + u * half + w * half, normal, {1, 1});
  int i3 = b.Add(c - u * half + w * half, normal, {0, 1});
  b.Quad(i0, i1, i2, i3, normal);
}

std::shared_ptr<Mesh> Cube() {
  Builder b;
  Face(b, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 0.5f);
  Face(b, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 0.5f);
  Face(b, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 0.5f);
  Face(b, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}, 0.5f);
  Face(b, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 0.5f);
  Face(b, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, 0.5f);
  return b.Finish("Cube");
}

std::shared_ptr<Mesh> Plane() {
  Builder b;
  constexpr int cells = 10;
  for (int z = 0; z <= cells; ++z) {
    for (int x = 0; x <= cells; ++x) {
      float fx = static_cast<float>(x) / cells, fz = static_cast<float>(z) / cells;
      b.Add({fx * 10.0f - 5.0f, 0.0f, fz * 10.0f - 5.0f}, Vectors::up, {fx, fz});
    }
  }
  for (int z = 0; z < cells; ++z) {
    for (int x = 0; x < cells; ++x) {
      // Rows hold 11 vertices for 10 cells. The cell at x 3, z 2 starts at 25, and its corners are
      // 25, 26, 37 and 36.
      int i = z * (cells + 1) + x;
      b.Quad(i, i + 1, i + cells + 2, i + cells + 1, Vectors::up);
    }
  }
  return b.Finish("Plane");
}

std::shared_ptr<Mesh> Quad() {
  Builder b;
  Vec3 n{0, 0, -1};
  int i0 = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
  int i1 = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
  int i2 = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
  int i3 = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
  b.Quad(i0, i1, i2, i3, n);
  return b.Finish("Quad");
}

std::shared_ptr<Mesh> Cylinder() {
  Builder b;
  constexpr int sides = 24;
  // Each side has its own four vertices, so the last one can end at u = 1 where the first begins
  // at 0. The normals are radial and match between neighbouring sides, which makes the wall shade
  // as round.
  for (int s = 0; s < sides; ++s) {
    float a0 = 2.0f * glm::pi<float>() * s / sides, a1 = 2.0f * glm::pi<float>() * (s + 1) / sides;
    Vec3 n0{std::cos(a0), 0, std::sin(a0)}, n1{std::cos(a1), 0, std::sin(a1)};
    float u0 = static_cast<float>(s) / sides, u1 = static_cast<float>(s + 1) / sides;
    int i0 = b.Add(n0 * 0.5f + Vec3(0, -1, 0), n0, {u0, 0});
    int i1 = b.Add(n1 * 0.5f + Vec3(0, -1, 0), n1, {u1, 0});
    int i2 = b.Add(n1 * 0.5f + Vec3(0, 1, 0), n1, {u1, 1});
    int i3 = b.Add(n0 * 0.5f + Vec3(0, 1, 0), n0, {u0, 1});
    b.Quad(i0, i1, i2, i3, (n0 + n1) * 0.5f);
  }
  // The caps repeat the rim positions with vertical normals, keeping the edge with the wall sharp.
  for (float y : {1.0f, -1.0f}) {
    Vec3 n{0, y, 0};
    int centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
    int first = static_cast<int>(b.v.size());
    for (int s = 0; s < sides; ++s) {
      float a = 2.0f * glm::pi<float>() * s / sides;
      b.Add({0.5f * std::cos(a), y, 0.5f * std::sin(a)}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    // The modulo wraps the last triangle back to the first rim vertex: at s = 23 the next one is
    // 0.
    for (int s = 0; s < sides; ++s) b.Triangle(centre, first + s, first + (s + 1) % sides, n);
  }
  return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> Sphere() {
  Builder b;
  constexpr int rings = 12, segments = 24;
  for (int r = 0; r <= rings; ++r) {
    float phi = glm::pi<float>() * r / rings;
    // The loop includes s = segments, so a 25th column repeats the first position with u = 1;
    // without it the last cell would squeeze the whole texture backwards.
    for (int s = 0; s <= segments; ++s) {
      float theta = 2.0f * glm::pi<float>() * s / segments;
      Vec3 n{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
      b.Add(n * 0.5f, n, {static_cast<float>(s) / segments, static_cast<float>(r) / rings});
    }
  }
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      int i = r * (segments + 1) + s;
      int j = i + segments + 1;
      // The sum of the corner normals points out of the cell and is used only for its sign, so it
      // needs no normalizing.
      Vec3 out = b.n[i] + b.n[i + 1] + b.n[j] + b.n[j + 1];
      // The pole rows have one zero-area triangle per cell; skip it.
      if (r != 0) b.Triangle(i, i + 1, j + 1, out);
      if (r != rings - 1) b.Triangle(i, j + 1, j, out);
    }
  }
  return b.Finish("Sphere");
}

}  // namespace

Mesh::Mesh() : Mesh("Mesh") {}
Mesh::Mesh(std::string n) : name(std::move(n)), id_(nextMeshId++) {}

// Written out because the copy needs an id of its own; every other member listed here is
// duplicated.
Mesh::Mesh(const Mesh& o)
    : name(o.name), vertices_(o.vertices_), normals_(o.normals_), tangents_(o.tangents_),
      colors_(o.colors_), uv_(o.uv_), triangles_(o.triangles_), bounds_(o.bounds_),
      id_(nextMeshId++) {}

void Mesh::SetVertices(std::vector<Vec3> vertices) { vertices_ = std::move(vertices); Touch(); }
void Mesh::SetNormals(std::vector<Vec3> normals) { normals_ = std::move(normals); Touch(); }
void Mesh::SetTangents(std::vector<Vec4> tangents) { tangents_ = std::move(tangents); Touch(); }
void Mesh::SetColors(std::vector<Vec4> colors) { colors_ = std::move(colors); Touch(); }
void Mesh::SetUV(std::vector<Vec2> uv) { uv_ = std::move(uv); Touch(); }

// Nothing is stored until the whole list passes, so a rejected list leaves the old triangles in
// place. An empty list is accepted.
bool Mesh::SetTriangles(std::vector<int> triangles) {
  if (triangles.size() % 3 != 0) {
    Log::EngineWarning(fmt::format("mesh {}: {} triangle indices is not a multiple of 3", name, triangles.size()));
    return false;
  }
  for (int index : triangles) {
    if (index < 0 || index >= vertexCount()) {
      Log::EngineWarning(fmt::format("mesh {}: triangle index {} is outside its {} vertices", name, index, vertexCount()));
      return false;
    }
  }
  triangles_ = std::move(triangles);
  Touch();
  return true;
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  tangents_.clear();
  colors_.clear();
  uv_.clear();
  triangles_.clear();
  bounds_ = {};
  Touch();
}

// Clearing a vector keeps its capacity, so refilling at a similar size need not allocate. The
// result refers to this mesh's own arrays: what is written there skips SetTriangles' checks, and
// the bounds stay empty until RecalculateBounds runs.
Mesh::Arrays Mesh::Refill() {
  Clear();
  return Arrays{vertices_, normals_, colors_, uv_, triangles_};
}

void Mesh::RecalculateNormals() {
  std::vector<Vec3> n(vertices_.size(), Vec3(0.0f));
  for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    // The cross product's length weights each face by its area.
    Vec3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    // Faces are summed by vertex index, not by position, so vertices duplicated along a hard edge
    // keep separate normals.
    n[a] += face;
    n[b] += face;
    n[c] += face;
  }
  for (Vec3& v : n) v = Normalized(v);
  normals_ = std::move(n);
  Touch();
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // Starting from the first vertex rather than zero keeps the origin out of the box when the mesh
  // lies away from it.
  Vec3 lo = vertices_[0], hi = vertices_[0];
  for (const Vec3& v : vertices_) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_ = Bounds{lo, hi};
}

std::shared_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Cube: return Cube();
    case PrimitiveType::Plane: return Plane();
    case PrimitiveType::Quad: return Quad();
    case PrimitiveType::Cylinder: return Cylinder();
    case PrimitiveType::Sphere: return Sphere();
  }
  // Reached only by a value outside the enum, which gets a cube. Each call builds a new mesh, so
  // callers can edit the result freely.
  return Cube();
}

}  // namespace engine
