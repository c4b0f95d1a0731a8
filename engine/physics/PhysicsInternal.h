#pragma once
// Bullet-side records shared by the physics files; not for game code.

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Physics.h"

namespace engine {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// Vertex and index storage a triangle-mesh shape points into.
struct ShapeStore {
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
};

// One Bullet collision object: a body (compound of its solid colliders), a static collider, or a
// trigger collider (static, or riding on a body).
struct PhysicsObject {
  enum class Kind { Body, Solo };
  Kind kind = Kind::Solo;
  Rigidbody* body = nullptr;                    // The body, or the body a trigger rides on
  std::vector<Collider*> colliders;             // One for Solo; the compound's children for Body
  std::vector<btTransform> childLocal;          // Body: each child in the object's frame
  std::unique_ptr<btCollisionObject> object;    // A btRigidBody for Body
  std::unique_ptr<btCompoundShape> compound;
  btTransform frame = btTransform::getIdentity();   // Body: centre-of-mass frame in the object
  btTransform frameInverse = btTransform::getIdentity();  // Body: frame.inverse(), kept with it
  bool inWorld = false;
  bool isTrigger = false;                       // As built
  bool kinematic = false;                       // As built
  Vec3 lastPosition{0.0f};                      // Solo: the pose Bullet has
  Quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool trigger() const { return isTrigger; }
  bool dynamic() const { return kind == Kind::Body && !kinematic; }
  bool hasBody() const { return body != nullptr; }
};

class BulletWorld;

}  // namespace engine
