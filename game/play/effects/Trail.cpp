/*
 * Draws a ribbon behind a moving object from a list of timed points, newest first. Update drops
 * expired points, extends or refreshes the head while emitting, and rebuilds the mesh. Once
 * emission stops, the mesh stays as last built and the material fades until the trail destroys
 * itself. Fading works on the trail's own material.
 */
#include "game/play/effects/Trail.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace game {

namespace {

constexpr const char* kTint = "_TintColor";

// Needs a list that is not empty, as size() - 1 would wrap round; its callers deal with zero and
// one entry themselves. With three entries, f 0.75 gives t 1.5, halfway between the second and the
// third.
template <class T>
T Along(const std::vector<T>& list, float f) {
  float t = std::clamp(f, 0.0f, 1.0f) * static_cast<float>(list.size() - 1);
  size_t k = static_cast<size_t>(t);
  if (k + 1 >= list.size()) return list.back();
  float w = t - static_cast<float>(k);
  return list[k] + (list[k + 1] - list[k]) * w;
}

}  // namespace

engine::Vec4 Trail::ColorAt(const std::vector<engine::Vec4>& list, float f) {
  f = std::clamp(f, 0.0f, 1.0f);
  // Without colours the trail goes from opaque white to nothing: at f 0.25 all four channels are
  // 0.75.
  if (list.empty()) return engine::Vec4(1.0f - f);
  if (list.size() == 1) return glm::mix(list[0], engine::Vec4(0.0f), f);
  return Along(list, f);
}

float Trail::WidthAt(const std::vector<float>& list, float f) {
  if (list.empty()) return 1.0f;
  if (list.size() == 1) return list[0];
  return Along(list, f);
}

void Trail::Awake() {
  engine::GameObject* o = world().CreateObject("Trail");
  // The ribbon's object stays at the origin, unturned and without a parent, so world positions
  // serve directly as mesh vertices.
  o->transform().SetPositionAndRotation(engine::Vec3(0.0f), engine::Identity());
  mesh = std::make_shared<engine::Mesh>("Trail");
  o->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
  auto* renderer = o->AddComponent<engine::MeshRenderer>();
  trailObj = o;
  // A copy, so that fading this trail does not change others that use the same material.
  instanceMaterial = material ? material->Clone(material->name + " (Instance)") : std::make_shared<engine::Material>("Trail");
  renderer->SetSharedMaterial(instanceMaterial);
  // A material already invisible counts as faded: it goes as soon as emission stops.
  float alpha = instanceMaterial->GetColor(kTint).w;
  fadeOutRatio = alpha > 0.0f ? 1.0f / alpha : 0.0f;
  SetRendererOn(false);
}

void Trail::OnDestroy() {
  if (engine::GameObject* o = trailObj.get()) world().Destroy(o);
}

void Trail::SetRendererOn(bool on) {
  if (engine::GameObject* o = trailObj.get()) {
    if (auto* r = o->GetComponent<engine::MeshRenderer>()) r->SetEnabled(on);
  }
}

// Shifts the live points one slot towards the old end and writes the new one into slot 0. The
// vector may be longer than pointCnt, which alone tells how many points are live.
void Trail::InsertPoint(double now) {
  if (pointCnt >= static_cast<int>(points.size())) points.resize(points.size() + kGrowth);
  // Runs from the old end, so no point is overwritten before it has been copied.
  for (int k = pointCnt; k > 0; --k) points[static_cast<size_t>(k)] = points[static_cast<size_t>(k - 1)];
  points[0] = Point{now, 1.0f, transform().position(), transform().rotation()};
  ++pointCnt;
}

// Moves the newest point along with the object instead of adding one, and resets its age. Slot 0
// must exist; Update makes sure of two points first.
void Trail::RefreshHead(double now) {
  if (!points[0]) points[0] = Point{};
  points[0]->timeCreated = now;
  points[0]->position = transform().position();
  points[0]->rotation = transform().rotation();
}

void Trail::Update() {
  double now = engine::Time::time();
  // Stopping is one-way: once emit has been seen false, emittingDone forces it back to false on
  // later frames.
  if (!emit) emittingDone = true;
  if (emittingDone) emit = false;

  // Expired points go from the oldest end, while any remain.
  while (pointCnt > 0) {
    std::optional<Point>& oldest = points[static_cast<size_t>(pointCnt - 1)];
    // Points are kept in order of age, so the first one still young enough ends the search.
    if (oldest && now - oldest->timeCreated <= lifeTime) break;
    oldest.reset();
    --pointCnt;
  }

  // A long trail lays its points further apart, a step each frame.
  if (optimizeCount < pointCnt) {
    // Follows the highest point count reached and does not go down, so the limits stay raised when
    // the trail shortens.
    ++optimizeCount;
    maxAngle += optimizeAngleInterval;
    maxVertexDistance += optimizeDistanceInterval;
  }

  if (emit) {
    // Two points are the minimum: slot 0 rides with the object and slot 1 is the fixed one that
    // distance and angle are measured from.
    if (pointCnt == 0) {
      InsertPoint(now);
      InsertPoint(now);
    } else if (pointCnt == 1) {
      InsertPoint(now);
    }
    const Point& second = *points[1];
    float distance = glm::distance(transform().position(), second.position);
    // Up to the minimum distance the head just follows; beyond the maximum a point is added. In
    // between, only a turn above maxAngle adds one.
    if (distance <= minVertexDistance) {
      RefreshHead(now);
    } else if (distance > maxVertexDistance) {
      InsertPoint(now);
    } else {
      // A quaternion and its negative are the same rotation, hence the absolute value. The angle
      // is twice the arc cosine: a dot of 0.966 gives about 30 degrees.
      float dot = std::fabs(glm::dot(transform().rotation(), second.rotation));
      float angle = dot > 0.999999f ? 0.0f : 2.0f * std::acos(std::min(dot, 1.0f)) * engine::Rad2Deg;
      if (angle > maxAngle) {
        InsertPoint(now);
      } else {
        RefreshHead(now);
      }
    }
  }

  if (pointCnt < 2) {
    SetRendererOn(false);
    // Even with too little left to draw, fading must go on, because it is what finally destroys
    // the trail.
    if (!emit) Fade();
    return;
  }
  SetRendererOn(true);
  // BuildMesh uses this to scale a point's age: 0.5 s in a 2 s lifetime gives 0.25.
  lifeTimeRatio = lifeTime > 0.0f ? 1.0f / lifeTime : 0.0f;
  if (emit) {
    if (mesh) BuildMesh(*mesh, now);
    return;
  }
  Fade();
}

void Trail::Fade() {
  engine::Vec4 tint = instanceMaterial->GetColor(kTint);
  tint.w -= fadeOutRatio * lifeTimeRatio * engine::Time::deltaTime();
  if (fadeOutRatio <= 0.0f) tint.w = 0.0f;
  tint.w = std::max(tint.w, 0.0f);
  instanceMaterial->SetColor(kTint, tint);
  // The renderer draws "_Color": it follows the tint.
  instanceMaterial->color.w = tint.w;
  if (tint.w <= 0.0f) {
    if (engine::GameObject* o = trailObj.get()) world().Destroy(o);
    // Removes this component as well as the ribbon's object; the object that carried the trail
    // remains.
    world().Destroy(this);
  }
}

void Trail::BuildMesh(engine::Mesh& target, double now) const {
  int n = std::min(pointCnt, static_cast<int>(points.size()));
  std::vector<engine::Vec3> vertices;
  std::vector<engine::Vec4> vertexColors;
  std::vector<engine::Vec2> uvs;
  std::vector<int> triangles;
  vertices.reserve(static_cast<size_t>(n) * 2);
  vertexColors.reserve(vertices.capacity());
  uvs.reserve(vertices.capacity());
  triangles.reserve(static_cast<size_t>(std::max(n - 1, 0)) * 6);
  double newest = n > 0 && points[0] ? points[0]->timeCreated : now;
  double oldest = n > 0 && points[static_cast<size_t>(n - 1)] ? points[static_cast<size_t>(n - 1)]->timeCreated : now;
  double span = newest - oldest;
  for (int k = 0; k < n; ++k) {
    const std::optional<Point>& p = points[static_cast<size_t>(k)];
    if (!p) continue;
    float f = static_cast<float>(now - p->timeCreated) * lifeTimeRatio;
    engine::Vec4 colour = ColorAt(colors, f);
    float half = WidthAt(widths, f) * 0.5f;
    // The ribbon widens along the point's own up axis, half the width to each side.
    engine::Vec3 side = p->rotation * engine::Vectors::up * half;
    // Runs from 0 at the newest point to 1 at the oldest. Points made in the same instant have no
    // span, and u then stays 0.
    float u = span > 0.0 ? static_cast<float>((newest - p->timeCreated) / span) : 0.0f;
    int i = static_cast<int>(vertices.size());
    vertices.push_back(p->position + side);
    vertices.push_back(p->position - side);
    vertexColors.push_back(colour);
    vertexColors.push_back(colour);
    uvs.emplace_back(u, 0.0f);
    uvs.emplace_back(u, 1.0f);
    // Two triangles join this pair to the one before: i = 2 gives 0, 1, 2 and 3, 2, 1. The first
    // pair has nothing to join to.
    if (i >= 2) triangles.insert(triangles.end(), {i - 2, i - 1, i, i + 1, i, i - 1});
  }
  target.Clear();
  target.SetVertices(std::move(vertices));
  target.SetColors(std::move(vertexColors));
  target.SetUV(std::move(uvs));
  target.SetTriangles(std::move(triangles));
  target.RecalculateNormals();
  target.RecalculateBounds();
}

}  // namespace game
