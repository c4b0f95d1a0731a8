#pragma once
// Colliders: the shapes objects touch with, on the object they sit on (a centre offset aside).
//
// A collider belongs to the nearest enabled Rigidbody on its object or above it; without one it
// is static (it never moves by physics, but follows its transform when game code moves it).
// Shapes take the object's scale when they are built; changing a size, the trigger flag or a mesh
// rebuilds the shape before the next step. Trigger colliders never push anything: they report
// OnTriggerEnter/Stay/Exit, and ray casts pass through them.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/physics/PhysicsMaterial.h"

class btCollisionShape;

namespace engine {

class Rigidbody;
class PhysicsWorld;
struct PhysicsObject;
struct ShapeStore;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  // Shared with every collider of the same surface; null reads as the default (friction 0.6).
  const std::shared_ptr<PhysicsMaterial>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<PhysicsMaterial> material);

  // The body this collider moves with, or null for a static collider.
  Rigidbody* attachedRigidbody() const;
  // World-space bounds as of the last physics step (empty before the collider joins).
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The shape in the collider's own frame, at `scale` (the object's lossy scale).
  virtual std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool onDynamicBody, ShapeStore& store) = 0;
  // Offset of the shape from the object's origin, in the object's unscaled local axes.
  virtual Vec3 shapeOffset(const Vec3& scale) const { (void)scale; return Vec3(0.0f); }
  // Volume at `scale`, for sharing a body's mass among its colliders.
  virtual float Volume(const Vec3& scale) const = 0;
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend struct PhysicsInternals;
  bool isTrigger_ = false;
  std::shared_ptr<PhysicsMaterial> material_;
  // Kept by PhysicsWorld.
  PhysicsWorld* physics_ = nullptr;
  uint64_t physicsId_ = 0;            // Join order; orders contact pairs and their callbacks
  PhysicsObject* holder_ = nullptr;   // Bullet object this collider is part of
  int childIndex_ = 0;                // Its index in that object's compound (0 when alone)
  Rigidbody* attached_ = nullptr;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<ShapeStore> store_;
  Vec3 builtScale_{1.0f};
  bool shapeDirty_ = true;
};

class BoxCollider final : public Collider {
 public:
  const Vec3& size() const { return size_; }
  void SetSize(const Vec3& size);     // m, edge lengths before scale
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& center); // m, in the object's local axes

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool onDynamicBody, ShapeStore& store) override;
  Vec3 shapeOffset(const Vec3& scale) const override { return center_ * scale; }
  float Volume(const Vec3& scale) const override;

 private:
  Vec3 size_{1.0f};
  Vec3 center_{0.0f};
};

class SphereCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);       // m before scale; the largest scale axis applies
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& center);

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool onDynamicBody, ShapeStore& store) override;
  Vec3 shapeOffset(const Vec3& scale) const override { return center_ * scale; }
  float Volume(const Vec3& scale) const override;

 private:
  float radius_ = 0.5f;
  Vec3 center_{0.0f};
};

class CapsuleCollider final : public Collider {
 public:
  enum Axis { X = 0, Y = 1, Z = 2 };
  float radius() const { return radius_; }
  void SetRadius(float radius);       // m before scale
  float height() const { return height_; }
  void SetHeight(float height);       // m end to end, caps included, before scale
  int direction() const { return direction_; }
  void SetDirection(int axis);        // X, Y or Z; others are ignored
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& center);

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool onDynamicBody, ShapeStore& store) override;
  Vec3 shapeOffset(const Vec3& scale) const override { return center_ * scale; }
  float Volume(const Vec3& scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = Y;
  Vec3 center_{0.0f};
};

// Triangles for a MeshCollider, in the object's local space.
struct CollisionMesh {
  std::vector<Vec3> vertices;
  std::vector<int> triangles;         // Three vertex indices per triangle
};

// A triangle mesh. Static and kinematic colliders keep the triangles; on a dynamic body (or with
// `convex` set) the mesh stands for its convex hull, the only mesh form a moving body can push.
class MeshCollider final : public Collider {
 public:
  const std::shared_ptr<const CollisionMesh>& sharedMesh() const { return mesh_; }
  // Triangles naming a vertex out of range are dropped with a warning.
  void SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh);
  bool convex() const { return convex_; }
  void SetConvex(bool convex);

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool onDynamicBody, ShapeStore& store) override;
  float Volume(const Vec3& scale) const override;

 private:
  std::shared_ptr<const CollisionMesh> mesh_;
  bool convex_ = false;
};

}  // namespace engine
