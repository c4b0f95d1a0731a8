#pragma once
// The physics world of one World, on Bullet (single precision), and the queries game code makes.
//
// Each fixed step (0.02 s, after every FixedUpdate of that step) the world:
//   1. applies what changed since the last step: colliders and bodies that joined or left,
//      rebuilt shapes, transforms that game code moved (static colliders follow, dynamic bodies
//      teleport, kinematic bodies glide to their target), drag;
//   2. steps Bullet once by dt; contacts are found at the poses the step started from;
//   3. writes the poses of moving dynamic bodies back to their transforms (parents first);
//   4. compares the touching collider pairs with the last step's and calls OnTriggerEnter/Stay/
//      Exit or OnCollisionEnter/Stay/Exit on every enabled component of each collider's object
//      and, for a collider under a body, of the body's object. Pairs run in the order their
//      colliders joined, the lower one's side first.
// A collider or body that leaves (disabled, deactivated, destroyed) ends its pairs at once with
// exit events to the side that stays.
//
// Which pairs touch: two colliders of different bodies whose layers the collision matrix lets
// meet, when at least one of them has a body (kinematic counts; two static colliders never
// pair). A trigger pair reports while the shapes overlap; a solid pair needs a dynamic body and
// reports while the shapes are in contact.
//
// Same inputs give the same poses, bit for bit, in a fresh world of the same build.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

struct ContactPoint {
  Vec3 point{0.0f};             // World position, between the two surfaces
  Vec3 normal{0.0f};            // Unit, pointing from the other collider toward this one
  float separation = 0.0f;      // m; negative while the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// One side's view of a collision between two colliders. Pointers are valid during the callback.
struct Collision {
  Collider* collider = nullptr;       // The other collider
  Rigidbody* rigidbody = nullptr;     // The other collider's body, null when static
  GameObject* gameObject = nullptr;   // The other collider's object
  // Velocity of the other body minus this body's, both as they were before the step's solver
  // (m/s; a static side counts as still). Exit events carry the last value seen.
  Vec3 relativeVelocity{0.0f};
  std::vector<ContactPoint> contacts; // Empty in OnCollisionExit
  Transform* transform() const { return gameObject ? &gameObject->transform() : nullptr; }
  int contactCount() const { return static_cast<int>(contacts.size()); }
};

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};                  // Unit, facing the ray
  float distance = 0.0f;              // m from the ray's origin
  Collider* collider = nullptr;       // Valid until the end of the frame
  Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
  Transform* transform() const { return collider ? &collider->transform() : nullptr; }
  PhysicsMaterial* material() const { return collider ? collider->sharedMaterial().get() : nullptr; }
  const std::string& materialName() const;   // "" without a material
};

struct PhysicsObject;
class BulletWorld;

class PhysicsWorld final : public System {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  void FixedStep(World& world, float dt) override;

  Vec3 gravity() const { return gravity_; }
  void SetGravity(const Vec3& g);                       // m/s^2, (0, -9.81, 0) at first
  // The collision matrix: which layers' colliders touch. Every pair touches at first.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;

  // Ray casts; trigger colliders are never hit. `direction` need not be unit length (zero gives
  // no hit); `maxDistance` is in metres along it; `layerMask` has bit n for layer n.
  bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
               uint32_t layerMask = Layers::kAll);
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                     uint32_t layerMask = Layers::kAll);   // One hit per collider, nearest first

  // Membership, called by the components.
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void ColliderChanged(Collider* c);
  void AddBody(Rigidbody* rb);
  void RemoveBody(Rigidbody* rb);
  void BodyChanged(Rigidbody* rb);          // Kinematic flag: the body re-joins Bullet
  void AddJoint(FixedJoint* j);
  void RemoveJoint(FixedJoint* j);
  void JointChanged() { jointsDirty_ = true; }
  // Brings Bullet up to date with joins, leaves and rebuilds (queries call it too). Inline: once
  // per ray cast, and almost always with nothing to do.
  void Flush() {
    if (attachDirty_ || !dirtyBodies_.empty() || !dirtyStatics_.empty() || jointsDirty_) FlushChanges();
  }

  // Body frame maintenance, called by Rigidbody.
  void ApplyBodyFrame(Rigidbody* rb);       // Centre of mass or inertia axes moved
  void ApplyMassProps(Rigidbody* rb);       // Mass or inertia changed
  void ApplyGravityFlag(Rigidbody* rb);
  void Teleport(Rigidbody* rb, const Vec3& p, const Quat& q);   // Body and its frames to a pose

  size_t colliderCount() const { return colliders_.size(); }
  size_t bodyCount() const { return bodies_.size(); }

 private:
  struct Pair;
  struct Event;
  bool PairAllowed(const PhysicsObject& a, const PhysicsObject& b) const;
  bool LayersTouch(const Collider* a, const Collider* b) const;
  void FlushChanges();
  void RebuildAttachments();
  void BuildBody(Rigidbody* rb);
  void DestroyBody(Rigidbody* rb);
  void BuildStatic(Collider* c);
  void DestroyHolder(PhysicsObject* holder);
  void BuildShape(Collider* c, bool onDynamicBody);
  void BuildJoint(FixedJoint* j);
  void DestroyJoint(FixedJoint* j);
  void SyncBeforeStep(float dt);
  void WriteBack();
  void GatherContacts();
  void EndPairsOf(Collider* c);
  void Dispatch();
  void DeliverEvent(const Event& e);

  std::unique_ptr<BulletWorld> bt_;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  uint32_t layerMatrix_[Layers::kCount];
  uint64_t nextId_ = 1;
  std::vector<Collider*> colliders_;        // Registered, in join order
  std::vector<Rigidbody*> bodies_;
  std::vector<FixedJoint*> joints_;
  std::vector<std::unique_ptr<PhysicsObject>> holders_;
  bool attachDirty_ = false;                // Joins or leaves: colliders may change owner
  std::vector<Rigidbody*> dirtyBodies_;
  std::vector<Collider*> dirtyStatics_;
  bool jointsDirty_ = false;                // A joint or one of its bodies changed
  std::map<std::pair<uint64_t, uint64_t>, std::unique_ptr<Pair>> pairs_;   // Touching now
  std::vector<Event> queue_;
  std::vector<Rigidbody*> moved_;           // WriteBack's list of the step's moved bodies
  bool dispatching_ = false;
  friend struct PhysicsInternals;
};

// Game-side access to the current world's physics.
namespace Physics {
PhysicsWorld& Current();
bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = 1e30f,
             uint32_t layerMask = Layers::kAll);
bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = 1e30f, uint32_t layerMask = Layers::kAll);
std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = 1e30f,
                                   uint32_t layerMask = Layers::kAll);
Vec3 gravity();
void SetGravity(const Vec3& g);
void IgnoreLayerCollision(int a, int b, bool ignore = true);
bool GetIgnoreLayerCollision(int a, int b);
}  // namespace Physics

}  // namespace engine
