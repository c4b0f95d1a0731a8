/*
 * Turns the settings of box, sphere, capsule and mesh colliders into Bullet shapes and volumes. A
 * setter stores its value and calls ShapeChanged, which only leaves marks; PhysicsWorld calls
 * BuildShape later with the object's scale, so several changes in a row can cost one rebuild.
 * Volume feeds the sharing of a body's mass. BuildShape must return a real shape even for missing
 * data, since the caller uses the result at once.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kMinSize = 1e-4f;   // m; shapes never get thinner than this

// Mirrored objects have negative scale axes, but a shape's size needs the magnitude.
Vec3 AbsScale(const Vec3& s) { return Vec3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)); }
float MaxAxis(const Vec3& s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }
}  // namespace

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::OnEnable() { world().GetOrCreateSystem<PhysicsWorld>().AddCollider(this); }

// Null when the collider never joined, or when the physics world was destroyed first and cleared
// the pointer.
void Collider::OnDisable() {
  if (physics_) physics_->RemoveCollider(this);
}

void Collider::ShapeChanged() {
  shapeDirty_ = true;
  if (physics_) physics_->ColliderChanged(this);
}

void Collider::SetTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

// No rebuild is needed: friction and bounce are read through the collider as contact points are
// added.
void Collider::SetSharedMaterial(std::shared_ptr<PhysicsMaterial> material) { material_ = std::move(material); }

Rigidbody* Collider::attachedRigidbody() const {
  if (!physics_) return nullptr;
  // attached_ is only brought up to date by a flush, so pending changes are worked off before it
  // is read.
  physics_->Flush();
  return attached_;
}

Bounds Collider::bounds() const {
  Bounds b;
  if (!holder_ || !holder_->object || !shape_) return b;
  btTransform world = holder_->object->getWorldTransform();
  // A body's Bullet object sits at its centre of mass, so the child transform is needed to reach
  // this collider's own place.
  if (holder_->compound) world = world * holder_->compound->getChildTransform(childIndex_);
  btVector3 mn, mx;
  shape_->getAabb(world, mn, mx);
  b.min = FromBt(mn);
  b.max = FromBt(mx);
  return b;
}

// --- Box ---

void BoxCollider::SetSize(const Vec3& size) {
  size_ = size;
  ShapeChanged();
}

void BoxCollider::SetCenter(const Vec3& center) {
  center_ = center;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vec3& scale, bool, ShapeStore&) {
  // Bullet takes half extents. Size (2, 0, 1) at scale 1 gives (1, 0.0001, 0.5), so a flat box
  // still has some thickness.
  Vec3 half = glm::max(AbsScale(size_ * scale) * 0.5f, Vec3(kMinSize));
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  // Bullet's margin sits inside the box; keep it small for thin boxes.
  box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
  return box;
}

// Not clamped like the shape, so a flat box has volume 0; BuildBody copes with a total of zero.
float BoxCollider::Volume(const Vec3& scale) const {
  Vec3 s = AbsScale(size_ * scale);
  return s.x * s.y * s.z;
}

// --- Sphere ---

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void SphereCollider::SetCenter(const Vec3& center) {
  center_ = center;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vec3& scale, bool, ShapeStore&) {
  // The ball stays round under uneven scale: radius 0.5 at scale (1, 3, 2) becomes 1.5.
  return std::make_unique<btSphereShape>(std::max(std::fabs(radius_) * MaxAxis(scale), kMinSize));
}

float SphereCollider::Volume(const Vec3& scale) const {
  float r = std::fabs(radius_) * MaxAxis(scale);
  return 4.0f / 3.0f * kPi * r * r * r;
}

// --- Capsule ---

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < X || axis > Z) return;
  direction_ = axis;
  ShapeChanged();
}

void CapsuleCollider::SetCenter(const Vec3& center) {
  center_ = center;
  ShapeChanged();
}

namespace {
// Radius and straight length of a capsule at a scale.
std::pair<float, float> CapsuleDims(float radius, float height, int axis, const Vec3& scale) {
  // Height includes the caps, while Bullet wants only the straight part between them. Radius 0.5
  // and height 2 along y at scale 1 give r 0.5 and straight 1; at scale (2, 1, 1) r is 1 and
  // straight 0, which is a ball.
  Vec3 s = AbsScale(scale);
  float along = s[axis];
  float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  float r = std::max(std::fabs(radius) * across, kMinSize);
  float straight = std::max(std::fabs(height) * along - 2.0f * r, 0.0f);
  return {r, straight};
}
}  // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vec3& scale, bool, ShapeStore&) {
  auto [r, straight] = CapsuleDims(radius_, height_, direction_, scale);
  if (direction_ == X) return std::make_unique<btCapsuleShapeX>(r, straight);
  if (direction_ == Z) return std::make_unique<btCapsuleShapeZ>(r, straight);
  return std::make_unique<btCapsuleShape>(r, straight);
}

float CapsuleCollider::Volume(const Vec3& scale) const {
  auto [r, straight] = CapsuleDims(radius_, height_, direction_, scale);
  // A cylinder plus the two caps, which make one whole ball.
  return kPi * r * r * straight + 4.0f / 3.0f * kPi * r * r * r;
}

// --- Mesh ---

void MeshCollider::SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh) {
  mesh_ = std::move(mesh);
  ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
  if (convex == convex_) return;
  convex_ = convex;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vec3& scale, bool onDynamicBody, ShapeStore& store) {
  if (!mesh_ || mesh_->vertices.empty()) return std::make_unique<btEmptyShape>();
  const std::vector<Vec3>& vertices = mesh_->vertices;
  if (convex_ || onDynamicBody) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Scale is baked into the points. Passing false puts off the bounds update to the single call
    // after the loop.
    for (const Vec3& v : vertices) hull->addPoint(ToBt(v * scale), false);
    hull->recalcLocalAabb();
    return hull;
  }
  // Keep only the triangles whose three corners exist.
  const int n = static_cast<int>(vertices.size());
  const std::vector<int>& tris = mesh_->triangles;
  size_t dropped = 0;
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    int a = tris[i], b = tris[i + 1], c = tris[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
      ++dropped;
      continue;
    }
    store.indices.insert(store.indices.end(), {a, b, c});
  }
  // One or two indices left over at the end count as one more dropped triangle: 10 indices make
  // three triangles and one drop.
  if (dropped > 0 || tris.size() % 3 != 0) {
    Log::EngineWarning(fmt::format("mesh collider on \"{}\": {} triangle(s) with a vertex out of range dropped",
                                   gameObject()->name, dropped + (tris.size() % 3 != 0 ? 1 : 0)));
  }
  if (store.indices.empty()) return std::make_unique<btEmptyShape>();
  store.vertices.reserve(vertices.size() * 3);
  for (const Vec3& v : vertices) {
    Vec3 s = v * scale;
    store.vertices.insert(store.vertices.end(), {s.x, s.y, s.z});
  }
  // Bullet keeps these pointers and copies nothing, so both arrays must be complete by now and the
  // store must outlive the shape.
  store.array = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(store.indices.size() / 3), store.indices.data(), static_cast<int>(3 * sizeof(int)), n,
      store.vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
  return std::make_unique<btBvhTriangleMeshShape>(store.array.get(), true);
}

float MeshCollider::Volume(const Vec3& scale) const {
  if (!mesh_ || mesh_->vertices.empty()) return 0.0f;
  // The volume of the scaled bounding box stands in for the mesh's own, so a flat mesh lying along
  // an axis plane counts as 0.
  Vec3 mn(1e30f), mx(-1e30f);
  for (const Vec3& v : mesh_->vertices) {
    mn = glm::min(mn, v * scale);
    mx = glm::max(mx, v * scale);
  }
  Vec3 s = mx - mn;
  return s.x * s.y * s.z;
}

}  // namespace engine
