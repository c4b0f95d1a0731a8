/*
 * Turns point lists into camera-facing strips, rebuilt for each view that collects them. Both
 * renderers gather world-space points with a width and colour for each, have BuildRibbon fill a
 * scratch mesh, then queue that mesh for drawing. A line's points are set by its owner, while a
 * trail records its own in OnEnable and LateUpdate and drops them by age.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/World.h"

namespace engine {

// Puts two vertices at each point, half a width to either side, and joins neighbours with two
// triangles: 3 points give 6 vertices and 12 indices. The widths and colors lists must be as long
// as points, since they are indexed without a check.
void BuildRibbon(Mesh& mesh, const std::vector<Vec3>& points, const std::vector<float>& widths,
                 const std::vector<Vec4>& colors, const CameraView& view) {
  size_t n = points.size();
  if (n < 2) {
    mesh.Clear();
    return;
  }
  // Refilled in place: a trail's ribbon is rebuilt every frame at about the same size.
  Mesh::Arrays out = mesh.Refill();
  std::vector<Vec3>& vertices = out.vertices;
  std::vector<Vec3>& normals = out.normals;
  std::vector<Vec4>& vertexColors = out.colors;
  std::vector<Vec2>& uv = out.uv;
  std::vector<int>& triangles = out.triangles;
  vertices.reserve(n * 2);
  normals.reserve(n * 2);
  vertexColors.reserve(n * 2);
  uv.reserve(n * 2);
  triangles.reserve((n - 1) * 6);
  Vec3 lastSide = view.right;
  for (size_t i = 0; i < n; ++i) {
    // The direction runs from the previous point to the next, so a bend is shared by both
    // segments. At the ends the index is clamped and the single adjoining segment decides.
    Vec3 tangent = Normalized(points[std::min(i + 1, n - 1)] - points[i == 0 ? 0 : i - 1]);
    // Orthographic view rays are all parallel, so one direction serves every point; in perspective
    // it differs by point.
    Vec3 toCamera = view.orthographic ? -view.forward : Normalized(view.position - points[i]);
    Vec3 side = Normalized(glm::cross(tangent, toCamera));
    // A segment pointing straight at the camera has no side; keep the last one.
    if (side == Vec3(0.0f)) side = lastSide;
    lastSide = side;
    Vec3 offset = side * (widths[i] * 0.5f);
    float u = static_cast<float>(i) / static_cast<float>(n - 1);
    vertices.push_back(points[i] - offset);
    vertices.push_back(points[i] + offset);
    normals.push_back(toCamera);
    normals.push_back(toCamera);
    vertexColors.push_back(colors[i]);
    vertexColors.push_back(colors[i]);
    uv.emplace_back(u, 0.0f);
    uv.emplace_back(u, 1.0f);
    if (i + 1 < n) {
      int a = static_cast<int>(i * 2);
      // For the first segment, a is 0 and the triangles are 0, 1, 3 and 0, 3, 2, where 2 and 3
      // belong to the next point.
      triangles.insert(triangles.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
  }
  mesh.RecalculateBounds();
}

// --- LineRenderer ---

void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(count, 0)), Vec3(0.0f)); }

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vec3(0.0f);
  return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, const Vec3& p) {
  if (index < 0 || index >= positionCount()) return;
  positions_[static_cast<size_t>(index)] = p;
}

void LineRenderer::SetPositions(std::vector<Vec3> positions) { positions_ = std::move(positions); }

void LineRenderer::Collect(const CameraView& view, DrawList& out) {
  if (positions_.size() < 2) return;
  std::vector<Vec3> points;
  points.reserve(positions_.size() + 1);
  Mat4 toWorld = transform().localToWorldMatrix();
  for (const Vec3& p : positions_) points.push_back(useWorldSpace ? p : Vec3(toWorld * Vec4(p, 1.0f)));
  // The closing point is a copy of the first but takes the end width and colour. With 3 points
  // looped, t runs 0, 1/3, 2/3, 1.
  if (loop) points.push_back(points.front());
  std::vector<float> widths(points.size());
  std::vector<Vec4> colors(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    float t = static_cast<float>(i) / static_cast<float>(points.size() - 1);
    widths[i] = glm::mix(startWidth, endWidth, t);
    colors[i] = glm::mix(startColor, endColor, t);
  }
  // The strip faces one camera, so the mesh is picked by pass. Its points are already in world
  // space, hence the identity matrix below.
  const std::shared_ptr<Mesh>& mesh = ScratchMesh(view.passIndex);
  BuildRibbon(*mesh, points, widths, colors, view);
  AddDrawItems(mesh, Mat4(1.0f), view, out);
}

// --- TrailRenderer ---

void TrailRenderer::Clear() { points_.clear(); }

Vec3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vec3(0.0f);
  return points_[static_cast<size_t>(index)].position;
}

void TrailRenderer::OnEnable() {
  Renderer::OnEnable();
  Record();
}

void TrailRenderer::LateUpdate() { Record(); }

// Ageing comes before the emitting test, so a stopped trail still shrinks. Points are stored
// oldest first, so the expired ones form a prefix: with time 5 at now 12, births 6, 6.5 and 8 lose
// the first two.
void TrailRenderer::Record() {
  double now = world().time().time;
  size_t expired = 0;
  while (expired < points_.size() && now - points_[expired].birth > time) ++expired;
  points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(expired));
  if (!emitting) return;
  Vec3 p = transform().position();
  if (points_.empty() || glm::distance(points_.back().position, p) >= minVertexDistance) {
    points_.push_back({p, now});
  }
}

void TrailRenderer::Collect(const CameraView& view, DrawList& out) {
  double now = world().time().time;
  std::vector<Vec3>& points = ribbonPoints_;
  std::vector<double>& ages = ribbonAges_;
  points.clear();
  ages.clear();
  for (const Point& p : points_) {
    points.push_back(p.position);
    ages.push_back(now - p.birth);
  }
  Vec3 head = transform().position();
  // Recorded points lag the object by up to minVertexDistance; this extra head closes the gap
  // without being stored.
  if (emitting && (points.empty() || points.back() != head)) {
    points.push_back(head);
    ages.push_back(0.0);
  }
  if (points.size() < 2) return;
  std::vector<float>& widths = ribbonWidths_;
  std::vector<Vec4>& colors = ribbonColors_;
  widths.resize(points.size());
  colors.resize(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    // Age sets the blend, not position in the list: with time 5, a point 2.5 s old is halfway to
    // the end values. A zero time would divide by zero, so it counts as fully aged.
    float t = time > 0.0f ? Clamp01(static_cast<float>(ages[i] / time)) : 1.0f;
    widths[i] = glm::mix(startWidth, endWidth, t);
    colors[i] = glm::mix(startColor, endColor, t);
  }
  const std::shared_ptr<Mesh>& mesh = ScratchMesh(view.passIndex);
  BuildRibbon(*mesh, points, widths, colors, view);
  AddDrawItems(mesh, Mat4(1.0f), view, out);
}

}  // namespace engine
