/*
 * Runs a Bullet dynamics world behind the collider, rigidbody and joint components. Adding or
 * changing a component mostly sets dirty marks, which FlushChanges works off in order: attachments
 * first, because they fill the lists of bodies and lone colliders to build, and joints last,
 * because they need the built bodies' frames. A fixed step flushes, copies moved transforms into
 * Bullet, simulates, writes poses back, compares the contacts with those of the previous step and
 * delivers the resulting events. User pointers lead from Bullet objects to their PhysicsObject and
 * from shapes to their Collider, which is how callbacks and ray casts find the components.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace {
// Solid pairs count as touching up to this gap (m); trigger pairs only while overlapping.
constexpr float kContactOffset = 0.01f;
// Rays longer than this are cut short, so hit fractions keep millimetre precision.
constexpr float kMaxRayLength = 10000.0f;
// Below these speeds for 2 s a body falls asleep.
constexpr float kSleepLinear = 0.05f;   // m/s
constexpr float kSleepAngular = 0.05f;  // rad/s
}  // namespace

// Bullet callbacks and other code that reaches into the components' physics state.
struct PhysicsInternals {
  static PhysicsObject* Holder(const btCollisionObject* o) { return static_cast<PhysicsObject*>(o->getUserPointer()); }
  // Null for a body's compound, since only the colliders' own shapes are given a user pointer.
  static Collider* ShapeCollider(const btCollisionShape* s) { return s ? static_cast<Collider*>(s->getUserPointer()) : nullptr; }
  static Collider* LeafCollider(const btCollisionObjectWrapper* w) {
    // Against a mesh, Bullet wraps one triangle at a time in a temporary shape with no user
    // pointer, so the search climbs to the nearest parent shape that names a collider.
    for (; w; w = w->m_parent) {
      if (Collider* c = ShapeCollider(w->getCollisionShape())) return c;
    }
    return nullptr;
  }
  static bool PairAllowed(const PhysicsWorld* w, const PhysicsObject& a, const PhysicsObject& b) {
    return w->PairAllowed(a, b);
  }
  static const btCollisionShape* Shape(const Collider* c) { return c->shape_.get(); }
  static bool RegisteredWith(const Rigidbody* rb, const PhysicsWorld* w) { return rb->physics_ == w; }
  static float Friction(const Collider* c) { return c && c->material_ ? c->material_->friction : 0.6f; }
  static float Bounce(const Collider* c) { return c && c->material_ ? c->material_->bounciness : 0.0f; }

  // Every new contact point: name the colliders by their index in their object, and mix the
  // two materials.
  static bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) {
    Collider* c0 = LeafCollider(w0);
    Collider* c1 = LeafCollider(w1);
    if (c0) {
      cp.m_partId0 = -1;
      // Replaces Bullet's own index, since GatherContacts uses this number to look up the collider
      // in PhysicsObject::colliders.
      cp.m_index0 = c0->childIndex_;
    }
    if (c1) {
      cp.m_partId1 = -1;
      cp.m_index1 = c1->childIndex_;
    }
    if (c0 || c1) {
      // Plain averages: friction 0.6 against 0.2 gives 0.4. A side without a collider or material
      // counts as friction 0.6 and bounce 0.
      cp.m_combinedFriction = 0.5f * (Friction(c0) + Friction(c1));
      cp.m_combinedRestitution = 0.5f * (Bounce(c0) + Bounce(c1));
    }
    return true;
  }

  // Colliders inside a body's compound obey the collision matrix one by one.
  static bool ChildPair(const btCollisionShape* a, const btCollisionShape* b) {
    const Collider* ca = ShapeCollider(a);
    const Collider* cb = ShapeCollider(b);
    // A shape that names no collider has no layer to check, so the pair is let through.
    if (!ca || !cb || !ca->physics_) return true;
    return ca->physics_->LayersTouch(ca, cb);
  }
};

// Broadphase filter: the fixed rules (no static-static pairs, no pairs within one body, solid
// pairs need a dynamic body). Layers are checked every step in the near callback instead, so
// that a layer change takes effect on pairs that already overlap.
struct PhysicsFilter final : btOverlapFilterCallback {
  PhysicsWorld* owner = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Bullet's near callback is a plain function pointer with no user data, so the dispatcher carries
// the owner to it.
struct PhysicsDispatcher final : btCollisionDispatcher {
  explicit PhysicsDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {}
  PhysicsWorld* owner = nullptr;
};

// Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms from the start
// (4.4 MB a world); a scene of the game has a few hundred touching pairs at most, and a pair past
// the pool is taken from the heap as usual.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}

class BulletWorld {
 public:
  // Declaration order matters: the world keeps pointers to the four members above it, so they must
  // be built before it and destroyed after it.
  btDefaultCollisionConfiguration config{PoolSizes()};
  PhysicsDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PhysicsFilter filter;
};

namespace {

PhysicsObject* HolderOf(const btCollisionObject* o) { return PhysicsInternals::Holder(o); }

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  PhysicsObject* h0 = HolderOf(o0);
  PhysicsObject* h1 = HolderOf(o1);
  PhysicsWorld* owner = static_cast<PhysicsDispatcher&>(dispatcher).owner;
  if (h0 && h1 && owner) {
    // Bodies linked by a joint refuse each other here, because BuildJoint adds its constraint with
    // collisions between the two turned off.
    bool ok = o0->checkCollideWith(o1) && o1->checkCollideWith(o0);
    if (ok && h0->kind == PhysicsObject::Kind::Solo && h1->kind == PhysicsObject::Kind::Solo) {
      // A Solo object has exactly one collider, so layers can be checked here for the whole pair.
      // Pairs with a body's compound are checked child by child through the compound callbacks
      // that call ChildPair.
      ok = PhysicsInternals::ChildPair(PhysicsInternals::Shape(h0->colliders[0]), PhysicsInternals::Shape(h1->colliders[0]));
    } else if (ok && h0->kind == PhysicsObject::Kind::Solo && h1->kind == PhysicsObject::Kind::Body) {
      ok = !h1->colliders.empty();
    } else if (ok && h1->kind == PhysicsObject::Kind::Solo && h0->kind == PhysicsObject::Kind::Body) {
      ok = !h0->colliders.empty();
    }
    if (!ok) {
      // Drop the pair's contacts too, so the solver does not keep pushing on stale points.
      if (pair.m_algorithm) {
        // The algorithm's memory comes from the dispatcher's pool, so it is destroyed by hand and
        // handed back, not deleted. The default callback makes a new one if the pair is allowed
        // again later.
        pair.m_algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
        pair.m_algorithm = nullptr;
      }
      return;
    }
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Closest hit of one shape, for the ray walk below.
struct ShapeRayResult final : btCollisionWorld::ClosestRayResultCallback {
  ShapeRayResult(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
};

struct RayHitRecord {
  Collider* collider;
  // Position along the ray from 0 at its start to 1 at its end; callers multiply by the length to
  // get metres.
  float fraction;
  btVector3 normal;
};

// Walks the broadphase along a ray and tests each collider on its own, so a hit names its
// collider even inside a body's compound.
struct RayWalk final : btBroadphaseRayCallback {
  btVector3 from, to;
  btTransform fromT, toT;
  uint32_t mask = Layers::kAll;
  bool closestOnly = true;
  // Smallest fraction found so far when only the closest hit is wanted.
  float best = 1.0f;
  RayHitRecord closest{nullptr, 1.0f, btVector3(0, 0, 0)};
  std::vector<RayHitRecord> all;

  RayWalk(const btVector3& f, const btVector3& t) : from(f), to(t) {
    fromT.setIdentity();
    fromT.setOrigin(from);
    toT.setIdentity();
    toT.setOrigin(to);
    // The broadphase reads the inverse direction, signs and length from this object, so they must
    // be filled in before rayTest. Start and end must differ for the direction to exist. A ray
    // along -z gets inverse (large, large, -1) and signs (0, 0, 1); the large value avoids
    // dividing by zero.
    btVector3 dir = (to - from).normalized();
    m_rayDirectionInverse[0] = dir[0] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[0];
    m_rayDirectionInverse[1] = dir[1] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[1];
    m_rayDirectionInverse[2] = dir[2] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[2];
    m_signs[0] = m_rayDirectionInverse[0] < 0.0;
    m_signs[1] = m_rayDirectionInverse[1] < 0.0;
    m_signs[2] = m_rayDirectionInverse[2] < 0.0;
    m_lambda_max = dir.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    PhysicsObject* h = HolderOf(obj);
    // Rays pass through triggers, so a trigger object is skipped before its colliders are looked
    // at.
    if (!h || h->trigger()) return true;
    for (size_t i = 0; i < h->colliders.size(); ++i) {
      Collider* c = h->colliders[i];
      if (c->isTrigger() || !(mask & Layers::Bit(c->gameObject()->layer))) continue;
      // Child i of the compound is collider i, because BuildBody adds them in that order. Both ray
      // casts flush first, so a body that lost a collider is rebuilt before this relies on it.
      const btCollisionShape* shape = h->compound ? h->compound->getChildShape(static_cast<int>(i)) : obj->getCollisionShape();
      ShapeRayResult r(from, to);
      // Starting from the best fraction so far lets Bullet discard hits farther away than the one
      // already found.
      if (closestOnly) r.m_closestHitFraction = best;
      if (h->compound) {
        btTransform world = obj->getWorldTransform() * h->compound->getChildTransform(static_cast<int>(i));
        btCollisionWorld::rayTestSingle(fromT, toT, obj, shape, world, r);
      } else {
        btCollisionWorld::rayTestSingle(fromT, toT, obj, shape, obj->getWorldTransform(), r);
      }
      if (!r.hasHit()) continue;
      RayHitRecord rec{c, r.m_closestHitFraction, r.m_hitNormalWorld};
      if (closestOnly) {
        // On a tie the earlier find stays. The second test lets the first hit in even at fraction
        // 1, where the comparison alone would refuse it.
        if (rec.fraction < best || !closest.collider) {
          best = rec.fraction;
          closest = rec;
        }
      } else {
        all.push_back(rec);
      }
    }
    return true;
  }
};

// Exact comparison on purpose: the stored pose is a copy of what was last seen, so the slightest
// difference means that something wrote to the transform.
bool SamePose(const Vec3& p0, const Quat& q0, const Vec3& p1, const Quat& q1) {
  return p0 == p1 && q0.x == q1.x && q0.y == q1.y && q0.z == q1.z && q0.w == q1.w;
}

// Number of ancestors: 0 for a root, 2 for a grandchild. WriteBack sorts by it.
int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}

}  // namespace

bool PhysicsFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
  PhysicsObject* h0 = HolderOf(o0);
  PhysicsObject* h1 = HolderOf(o1);
  // Without both holders or an owner there is no rule to apply, so Bullet keeps the pair.
  if (!h0 || !h1 || !owner) return true;
  return PhysicsInternals::PairAllowed(owner, *h0, *h1) && o0->checkCollideWith(o1) && o1->checkCollideWith(o0);
}

// --- Pairs and events ---

struct PhysicsWorld::Pair {
  Collider* a = nullptr;   // The collider that joined first
  Collider* b = nullptr;
  // Remembered so that the exit is reported as the same kind of event as the enter, even if the
  // trigger flag has changed since.
  bool trigger = false;
  Vec3 relativeVelocity{0.0f};   // Of b relative to a
};

struct PhysicsWorld::Event {
  enum Type { Enter, Stay, Exit } type = Enter;
  bool trigger = false;
  Collider* a = nullptr;
  Collider* b = nullptr;
  Rigidbody* bodyA = nullptr;           // Their bodies when the event was made
  Rigidbody* bodyB = nullptr;
  Vec3 relativeVelocity{0.0f};
  std::vector<ContactPoint> contacts;   // As seen from a
};

// --- PhysicsWorld ---

PhysicsWorld::PhysicsWorld() : bt_(std::make_unique<BulletWorld>()) {
  // At first every layer touches every layer, itself included.
  for (uint32_t& row : layerMatrix_) row = Layers::kAll;
  // These three callbacks are Bullet globals shared by every PhysicsWorld, so the functions behind
  // them hold no world and reach it through the colliders they are given.
  gContactAddedCallback = &PhysicsInternals::ContactAdded;
  gCompoundChildShapePairCallback = &PhysicsInternals::ChildPair;
  gCompoundCompoundChildShapePairCallback = &PhysicsInternals::ChildPair;
  bt_->filter.owner = this;
  bt_->dispatcher.owner = this;
  bt_->dispatcher.setNearCallback(&NearCallback);
  bt_->world.getPairCache()->setOverlapFilterCallback(&bt_->filter);
  bt_->world.setGravity(ToBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
  // Components normally leave before the world goes; drop whatever is left without callbacks.
  queue_.clear();
  pairs_.clear();
  for (FixedJoint* j : std::vector<FixedJoint*>(joints_)) {
    // Constraints go before the objects are removed, since each one refers to its bodies.
    DestroyJoint(j);
    j->physics_ = nullptr;
  }
  for (auto& h : holders_) {
    // Works for both kinds of object: Bullet's dynamics world passes rigid bodies on to its own
    // removeRigidBody.
    if (h->inWorld) bt_->world.removeCollisionObject(h->object.get());
    h->inWorld = false;
  }
  for (Collider* c : colliders_) {
    // With the pointer cleared, a later OnDisable or setter on a surviving component finds no
    // world and does nothing here.
    c->physics_ = nullptr;
    c->holder_ = nullptr;
  }
  for (Rigidbody* rb : bodies_) {
    rb->physics_ = nullptr;
    rb->holder_ = nullptr;
    rb->body_ = nullptr;
  }
  holders_.clear();
}

void PhysicsWorld::SetGravity(const Vec3& g) {
  gravity_ = g;
  bt_->world.setGravity(ToBt(g));
  // Bullet's world passes new gravity only to bodies that are awake, so each body is also set
  // directly; otherwise a sleeping one would wake with the old value.
  for (Rigidbody* rb : bodies_) ApplyGravityFlag(rb);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) return;
  if (ignore) {
    // Both rows change so that the matrix stays symmetric and LayersTouch can read just one of
    // them. Ignoring 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
    layerMatrix_[a] &= ~Layers::Bit(b);
    layerMatrix_[b] &= ~Layers::Bit(a);
  } else {
    layerMatrix_[a] |= Layers::Bit(b);
    layerMatrix_[b] |= Layers::Bit(a);
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  // An out-of-range layer reads as not ignored, in line with LayersTouch, which lets such
  // colliders touch.
  if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) return false;
  return (layerMatrix_[a] & Layers::Bit(b)) == 0;
}

bool PhysicsWorld::LayersTouch(const Collider* a, const Collider* b) const {
  int la = a->gameObject()->layer;
  int lb = b->gameObject()->layer;
  if (la < 0 || la >= Layers::kCount || lb < 0 || lb >= Layers::kCount) return true;
  return (layerMatrix_[la] & Layers::Bit(lb)) != 0;
}

bool PhysicsWorld::PairAllowed(const PhysicsObject& a, const PhysicsObject& b) const {
  if (&a == &b) return false;
  if (!a.hasBody() && !b.hasBody()) return false;   // Two static colliders
  // At least one side has a body by now, so two null bodies cannot match here. The test also keeps
  // a body's own triggers from reporting its solid colliders.
  if (a.body == b.body) return false;                // Parts of one body
  // Triggers come before the dynamic test, so a kinematic body entering a trigger is reported,
  // while two solid kinematic bodies do not touch.
  if (a.trigger() || b.trigger()) return true;
  return a.dynamic() || b.dynamic();
}

// --- Membership ---

void PhysicsWorld::AddCollider(Collider* c) {
  if (c->physics_ == this) return;
  c->physics_ = this;
  // Id 0 means never joined. The id is kept after removal, which is what lets a returning collider
  // take its old place.
  if (c->physicsId_ == 0) c->physicsId_ = nextId_++;
  // Keep join order: a collider that re-joins keeps its first place.
  auto pos = std::upper_bound(colliders_.begin(), colliders_.end(), c,
                              [](const Collider* x, const Collider* y) { return x->physicsId_ < y->physicsId_; });
  colliders_.insert(pos, c);
  c->shapeDirty_ = true;
  attachDirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider* c) {
  if (c->physics_ != this) return;
  // The pairs end first, while the collider still names its body.
  EndPairsOf(c);
  Dispatch();
  // The exit callbacks have just run and may have removed this collider themselves. If events were
  // already being delivered, Dispatch returned at once and the exits wait for the outer loop.
  if (c->physics_ != this) return;
  PhysicsObject* h = c->holder_;
  if (h && h->kind == PhysicsObject::Kind::Body) {
    // Take it out of the compound now; the body is rebuilt before the next query or step.
    auto it = std::find(h->colliders.begin(), h->colliders.end(), c);
    if (it != h->colliders.end() && h->compound) {
      // The compound holds a plain pointer to the shape, so it has to let go before shape_ is
      // reset below.
      h->compound->removeChildShape(c->shape_.get());
      size_t index = static_cast<size_t>(it - h->colliders.begin());
      h->colliders.erase(it);
      h->childLocal.erase(h->childLocal.begin() + static_cast<long>(index));
      for (size_t i = 0; i < h->colliders.size(); ++i) h->colliders[i]->childIndex_ = static_cast<int>(i);
    }
    if (h->body) dirtyBodies_.push_back(h->body);
  } else if (h) {
    DestroyHolder(h);
  }
  c->holder_ = nullptr;
  c->attached_ = nullptr;
  c->physics_ = nullptr;
  // Shape first, then store: a mesh shape points into the arrays the store owns.
  c->shape_.reset();
  c->store_.reset();
  c->shapeDirty_ = true;
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
  dirtyStatics_.erase(std::remove(dirtyStatics_.begin(), dirtyStatics_.end(), c), dirtyStatics_.end());
  attachDirty_ = true;
}

void PhysicsWorld::ColliderChanged(Collider* c) {
  if (c->physics_ != this) return;
  c->shapeDirty_ = true;
  // The attachment pass is what notices shapeDirty_ and queues the collider, alone or with its
  // body, for building.
  attachDirty_ = true;
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
  if (rb->physics_ == this) return;
  rb->physics_ = this;
  bodies_.push_back(rb);
  attachDirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
  if (rb->physics_ != this) return;
  // Save the velocity for a later re-join.
  if (rb->body_) {
    // Has to happen before DestroyBody, which clears body_.
    rb->pendingVelocity_ = FromBt(rb->body_->getLinearVelocity());
    rb->pendingAngularVelocity_ = FromBt(rb->body_->getAngularVelocity());
  }
  DestroyBody(rb);
  rb->physics_ = nullptr;
  // A joint may still name this body, so the next flush looks at all joints again.
  jointsDirty_ = true;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), rb), bodies_.end());
  dirtyBodies_.erase(std::remove(dirtyBodies_.begin(), dirtyBodies_.end(), rb), dirtyBodies_.end());
  // Its colliders move to the next body up, or become static.
  for (Collider* c : colliders_) {
    if (c->attached_ != rb) continue;
    c->attached_ = nullptr;
    // Triggers attached to the body have Bullet objects of their own, which DestroyBody does not
    // touch and which still name the body. They are destroyed here and built again at the next
    // flush.
    if (c->holder_ && c->holder_->kind == PhysicsObject::Kind::Solo) DestroyHolder(c->holder_);
    c->holder_ = nullptr;
  }
  attachDirty_ = true;
}

void PhysicsWorld::BodyChanged(Rigidbody* rb) {
  if (rb->physics_ != this) return;
  // The same body may be queued several times; the flush builds it once.
  dirtyBodies_.push_back(rb);
}

void PhysicsWorld::AddJoint(FixedJoint* j) {
  if (j->physics_ == this) return;
  j->physics_ = this;
  joints_.push_back(j);
  jointsDirty_ = true;
}

void PhysicsWorld::RemoveJoint(FixedJoint* j) {
  if (j->physics_ != this) return;
  // Done at once and not left to a flush, because the constraint is a raw pointer that nobody
  // could free after the joint is gone.
  DestroyJoint(j);
  j->physics_ = nullptr;
  joints_.erase(std::remove(joints_.begin(), joints_.end(), j), joints_.end());
}

// --- Building ---

namespace {
Rigidbody* FindBody(const Collider* c, const PhysicsWorld* world) {
  // Starts at the collider's own object and climbs, so the nearest usable body wins. A body that
  // has not joined this world yet is passed over; when it joins, AddBody requests a new pass.
  for (const Transform* t = &c->transform(); t; t = t->parent()) {
    for (const auto& comp : t->gameObject()->components()) {
      auto* rb = dynamic_cast<Rigidbody*>(comp.get());
      if (rb && !rb->IsDestroyed() && rb->isActiveAndEnabled() && PhysicsInternals::RegisteredWith(rb, world)) return rb;
    }
  }
  return nullptr;
}
}  // namespace

void PhysicsWorld::RebuildAttachments() {
  attachDirty_ = false;
  for (Collider* c : colliders_) {
    Rigidbody* want = FindBody(c, this);
    // A trigger gets its own Bullet object even under a body, because the no-response flag applies
    // to a whole object and would otherwise switch off the body's solid colliders too.
    bool wantSolo = !want || c->isTrigger();
    PhysicsObject* h = c->holder_;
    bool isSolo = h && h->kind == PhysicsObject::Kind::Solo;
    // The collider can stay as it is only if its shape is current, its body is unchanged, it sits
    // in the right kind of object and, when alone, that object agrees on body and trigger flag.
    bool ok = h && !c->shapeDirty_ && want == c->attached_ && wantSolo == isSolo && (!isSolo || h->body == want) &&
              (!isSolo || h->isTrigger == c->isTrigger());
    if (ok) continue;
    // The body it leaves needs a rebuild as well, to drop the shape and recompute mass
    // distribution.
    if (h && h->kind == PhysicsObject::Kind::Body && h->body) dirtyBodies_.push_back(h->body);
    if (isSolo) DestroyHolder(h);
    c->holder_ = nullptr;
    if (c->attached_ && c->attached_ != want) dirtyBodies_.push_back(c->attached_);
    c->attached_ = want;
    if (wantSolo) {
      dirtyStatics_.push_back(c);
    } else {
      dirtyBodies_.push_back(want);
    }
  }
}

void PhysicsWorld::FlushChanges() {
  if (attachDirty_) RebuildAttachments();
  if (!dirtyBodies_.empty()) {
    std::vector<Rigidbody*> bodies;
    // Taking the list out first means that anything queued during the build is kept for the next
    // flush.
    bodies.swap(dirtyBodies_);
    // Build in join order, once each.
    std::vector<Rigidbody*> ordered;
    // Walking bodies_ and not the queue gives the join order, removes duplicates and passes over
    // bodies that are no longer registered.
    for (Rigidbody* rb : bodies_) {
      if (std::find(bodies.begin(), bodies.end(), rb) != bodies.end()) ordered.push_back(rb);
    }
    for (Rigidbody* rb : ordered) BuildBody(rb);
  }
  if (!dirtyStatics_.empty()) {
    std::vector<Collider*> statics;
    statics.swap(dirtyStatics_);
    for (Collider* c : colliders_) {
      if (std::find(statics.begin(), statics.end(), c) != statics.end()) BuildStatic(c);
    }
  }
  if (jointsDirty_) {
    // Checked after the bodies because BuildBody sets this flag: a rebuilt body has a new
    // centre-of-mass frame, and its joints must follow.
    jointsDirty_ = false;
    for (FixedJoint* j : joints_) BuildJoint(j);
  }
}

void PhysicsWorld::BuildShape(Collider* c, bool onDynamicBody) {
  Vec3 scale = c->transform().lossyScale();
  // The scale is part of the built shape, so even a small change of it means building again.
  if (c->shape_ && !c->shapeDirty_ && scale == c->builtScale_) return;
  c->store_ = std::make_unique<ShapeStore>();
  c->shape_ = c->BuildShape(scale, onDynamicBody, *c->store_);
  c->builtScale_ = scale;
  c->shapeDirty_ = false;
  // Callbacks find the collider through this pointer, so each newly built shape needs it.
  c->shape_->setUserPointer(c);
}

void PhysicsWorld::DestroyHolder(PhysicsObject* h) {
  if (!h) return;
  // The object must leave the Bullet world before it is freed with its holder below.
  if (h->inWorld) {
    bt_->world.removeCollisionObject(h->object.get());
    h->inWorld = false;
  }
  for (Collider* c : h->colliders) {
    if (c->holder_ == h) c->holder_ = nullptr;
  }
  auto it = std::find_if(holders_.begin(), holders_.end(), [h](const auto& p) { return p.get() == h; });
  // Erasing frees the holder and its Bullet object, so h must not be used after this.
  if (it != holders_.end()) holders_.erase(it);
}

void PhysicsWorld::BuildStatic(Collider* c) {
  if (c->physics_ != this) return;
  if (c->holder_) DestroyHolder(c->holder_);
  BuildShape(c, false);
  auto h = std::make_unique<PhysicsObject>();
  h->kind = PhysicsObject::Kind::Solo;
  h->body = c->attached_;
  h->colliders = {c};
  h->isTrigger = c->isTrigger();
  h->kinematic = true;
  h->object = std::make_unique<btCollisionObject>();
  btCollisionObject* o = h->object.get();
  o->setCollisionShape(c->shape_.get());
  o->setUserPointer(h.get());
  // Bullet calls ContactAdded only for pairs in which at least one object has this flag.
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  // A trigger on a body moves along with it, hence kinematic; a collider without a body is static.
  flags |= h->body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (h->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o->setCollisionFlags(flags);
  // Bullet skips a pair when both sides sleep. Keeping this side awake means a body that falls
  // asleep inside a trigger still counts as being there.
  if (h->isTrigger || h->body) o->setActivationState(DISABLE_DEACTIVATION);
  o->setFriction(PhysicsInternals::Friction(c));
  o->setRestitution(PhysicsInternals::Bounce(c));
  h->lastPosition = c->transform().position();
  h->lastRotation = c->transform().rotation();
  // shapeOffset already includes scale, so only rotation is applied. A centre of (0, 1, 0) at
  // scale 2 on an unrotated object at (5, 0, 0) puts the shape at (5, 2, 0).
  Vec3 offset = h->lastRotation * c->shapeOffset(c->builtScale_);
  o->setWorldTransform(ToBt(h->lastPosition + offset, h->lastRotation));
  c->holder_ = h.get();
  c->childIndex_ = 0;
  // The group and mask given here decide nothing, because PhysicsFilter replaces Bullet's own
  // group test.
  bt_->world.addCollisionObject(o, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
  h->inWorld = true;
  holders_.push_back(std::move(h));
}

void PhysicsWorld::DestroyBody(Rigidbody* rb) {
  for (FixedJoint* j : joints_) {
    // A Bullet constraint refers to both of its bodies, so joints must go before either body does.
    if (j->builtA_ == rb || j->builtB_ == rb) DestroyJoint(j);
  }
  PhysicsObject* h = rb->holder_;
  if (!h) return;
  for (Collider* c : h->colliders) {
    // The colliders stay registered; they only lose the object they were part of until a flush
    // gives them another.
    c->holder_ = nullptr;
  }
  if (h->inWorld) {
    bt_->world.removeRigidBody(static_cast<btRigidBody*>(h->object.get()));
    h->inWorld = false;
  }
  h->colliders.clear();
  rb->holder_ = nullptr;
  rb->body_ = nullptr;
  auto it = std::find_if(holders_.begin(), holders_.end(), [h](const auto& p) { return p.get() == h; });
  if (it != holders_.end()) holders_.erase(it);
}

void PhysicsWorld::BuildBody(Rigidbody* rb) {
  if (rb->physics_ != this) return;
  PhysicsObject* h = rb->holder_;
  // An existing Bullet body is reused on a rebuild, so its address stays valid for the joints that
  // refer to it.
  bool fresh = h == nullptr;
  if (fresh) {
    auto made = std::make_unique<PhysicsObject>();
    made->kind = PhysicsObject::Kind::Body;
    made->body = rb;
    // Mass and inertia here are placeholders, replaced by setMassProps below.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, nullptr, btVector3(1, 1, 1));
    made->object = std::make_unique<btRigidBody>(info);
    made->object->setUserPointer(made.get());
    h = made.get();
    holders_.push_back(std::move(made));
    rb->holder_ = h;
    rb->body_ = static_cast<btRigidBody*>(h->object.get());
  }
  btRigidBody* body = rb->body_;
  // Speed survives a rebuild. A new Bullet body takes the pending values, which RemoveBody may
  // have saved from an earlier stay.
  Vec3 velocity = fresh ? rb->pendingVelocity_ : FromBt(body->getLinearVelocity());
  Vec3 angular = fresh ? rb->pendingAngularVelocity_ : FromBt(body->getAngularVelocity());
  if (h->inWorld) {
    // The body is taken out while its shape and flags change; adding it again makes Bullet look
    // for its pairs afresh under the new settings.
    bt_->world.removeRigidBody(body);
    h->inWorld = false;
  }

  // The solid colliders, in join order, with their poses in the body object's frame.
  Transform& t = rb->transform();
  Vec3 bodyPos = t.position();
  Quat bodyRot = t.rotation();
  Quat invRot = glm::inverse(bodyRot);
  h->colliders.clear();
  h->childLocal.clear();
  for (Collider* c : colliders_) {
    if (c->attached_ != rb || c->isTrigger()) continue;
    // Only a dynamic body forces meshes into convex hulls; a kinematic one may keep its triangles.
    BuildShape(c, !rb->isKinematic_);
    Quat cRot = c->transform().rotation();
    Vec3 cPos = c->transform().position() + cRot * c->shapeOffset(c->builtScale_);
    // Pose as seen from the body's object. With the body at (10, 0, 0) and yawed by 90 degrees, a
    // collider at (12, 0, 0) ends up at (0, 0, 2).
    h->childLocal.push_back(ToBt(invRot * (cPos - bodyPos), glm::normalize(invRot * cRot)));
    c->holder_ = h;
    c->childIndex_ = static_cast<int>(h->colliders.size());
    h->colliders.push_back(c);
  }

  // Mass distribution at uniform density, unless set.
  float totalVolume = 0.0f;
  std::vector<float> volumes;
  for (Collider* c : h->colliders) {
    float v = std::max(c->Volume(c->builtScale_), 0.0f);
    volumes.push_back(v);
    totalVolume += v;
  }
  // With only flat or empty shapes there is nothing to weigh by, so each gets an equal share: two
  // of them take half each. Without colliders the total stays 0, but then no loop below divides by
  // it.
  if (totalVolume <= 0.0f) {
    for (float& v : volumes) v = 1.0f;
    totalVolume = static_cast<float>(volumes.size());
  }
  std::vector<btVector3> centroids;
  btVector3 com(0, 0, 0);
  for (size_t i = 0; i < h->colliders.size(); ++i) {
    btVector3 mn, mx;
    // The middle of the shape's bounding box serves as its centroid. Shares of 0.75 at x = 0 and
    // 0.25 at x = 4 put the centre of mass at x = 1.
    h->colliders[i]->shape_->getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 centre = h->childLocal[i] * ((mn + mx) * 0.5f);
    centroids.push_back(centre);
    com += centre * (volumes[i] / totalVolume);
  }
  // A centre set by the game is kept; otherwise it is worked out anew at every build.
  if (!rb->centerOfMassSet_) rb->centerOfMass_ = h->colliders.empty() ? Vec3(0.0f) : FromBt(com);
  if (!rb->inertiaSet_ || !rb->inertiaRotationSet_) {
    // Inertia per kg about the centre of mass, then its principal axes.
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    btVector3 c0 = ToBt(rb->centerOfMass_);
    for (size_t i = 0; i < h->colliders.size(); ++i) {
      // The shares add up to 1, so the tensor is for a body of 1 kg and need not be recomputed
      // when only the mass changes.
      float m = volumes[i] / totalVolume;
      btVector3 local;
      h->colliders[i]->shape_->calculateLocalInertia(m, local);
      btMatrix3x3 r = h->childLocal[i].getBasis();
      btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
      // Turns the shape's inertia from its own axes into the body's axes.
      btMatrix3x3 part = r * diag * r.transpose();
      btVector3 d = centroids[i] - c0;
      float dd = d.dot(d);
      // Parallel axis theorem: moves the part's inertia from its centroid to the common centre of
      // mass. For d = (0, 2, 0) and a share of 0.25 it adds 1 about x and z and nothing about y.
      btMatrix3x3 shift(dd - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(),   //
                        -d.y() * d.x(), dd - d.y() * d.y(), -d.y() * d.z(),   //
                        -d.z() * d.x(), -d.z() * d.y(), dd - d.z() * d.z());
      for (int row = 0; row < 3; ++row) tensor[row] = tensor[row] + part[row] + shift[row] * m;
    }
    if (h->colliders.empty()) tensor = btMatrix3x3(0.1f, 0, 0, 0, 0.1f, 0, 0, 0, 0.1f);  // A 0.5 m ball
    btMatrix3x3 axes;
    // Leaves the principal moments on the tensor's diagonal and their directions in axes.
    tensor.diagonalize(axes, 1e-7f, 32);
    rb->unitInertia_ = Vec3(tensor[0][0], tensor[1][1], tensor[2][2]);
    if (!rb->inertiaRotationSet_) rb->inertiaRotation_ = glm::normalize(FromBt([&] {
      btQuaternion q;
      axes.getRotation(q);
      return q;
    }()));
  }

  // The centre-of-mass frame, and the children placed around it.
  h->frame = ToBt(rb->centerOfMass_, rb->inertiaRotation_);
  h->frameInverse = h->frame.inverse();
  const btTransform& inv = h->frameInverse;
  h->compound = std::make_unique<btCompoundShape>(true, static_cast<int>(h->colliders.size()));
  for (size_t i = 0; i < h->colliders.size(); ++i) {
    h->colliders[i]->shape_->setUserIndex(static_cast<int>(i));
    // Children are placed relative to the centre of mass: with the centre at (0, 1, 0) and no
    // turn, a child at (0, 1, 0) lands on the compound's origin.
    h->compound->addChildShape(inv * h->childLocal[i], h->colliders[i]->shape_.get());
  }
  body->setCollisionShape(h->compound.get());
  h->kinematic = rb->isKinematic_;
  h->isTrigger = false;

  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (h->kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body->setCollisionFlags(flags);
  // Bullet's own damping stays off because SyncBeforeStep applies drag.
  body->setDamping(0.0f, 0.0f);
  body->setSleepingThresholds(kSleepLinear, kSleepAngular);
  body->setFriction(0.6f);
  btTransform pose = ToBt(bodyPos, bodyRot) * h->frame;
  body->setWorldTransform(pose);
  // Set together with the world pose, so that Bullet does not read a kinematic body's placement as
  // motion.
  body->setInterpolationWorldTransform(pose);
  if (h->kinematic) {
    // Zero mass means that contacts and forces cannot move it; only pose changes do.
    body->setMassProps(0.0f, btVector3(0, 0, 0));
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    body->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body->setMassProps(rb->mass_, ToBt(rb->inertiaTensor()));
    body->setLinearVelocity(ToBt(velocity));
    body->setAngularVelocity(ToBt(angular));
    // A rebuilt body starts awake with its sleep timer at zero, as its shape or support may have
    // changed.
    body->forceActivationState(ACTIVE_TAG);
    body->setDeactivationTime(0.0f);
  }
  // The world-space inertia depends on both the mass set above and the current rotation, so it is
  // refreshed after both.
  body->updateInertiaTensor();
  // Must come before addRigidBody, which gives the world's gravity to any dynamic body without
  // this flag.
  body->setFlags(rb->useGravity_ ? 0 : BT_DISABLE_WORLD_GRAVITY);
  bt_->world.addRigidBody(body);
  ApplyGravityFlag(rb);
  h->inWorld = true;
  rb->pendingVelocity_ = Vec3(0.0f);
  rb->pendingAngularVelocity_ = Vec3(0.0f);
  // Recording the transform's pose as already written keeps the next step from taking it for a
  // teleport.
  rb->writtenPosition_ = rb->stepStartPosition_ = bodyPos;
  rb->writtenRotation_ = rb->stepStartRotation_ = bodyRot;
  rb->depth_ = Depth(t);
  // Tells BuildJoint that frames computed for the previous build are out of date.
  rb->frameVersion_ += 1;
  jointsDirty_ = true;
}

void PhysicsWorld::ApplyBodyFrame(Rigidbody* rb) {
  PhysicsObject* h = rb->holder_;
  if (!h || !h->compound) return;
  btTransform newFrame = ToBt(rb->centerOfMass_, rb->inertiaRotation_);
  // The object's pose is recovered with the old frame, so this has to be read before frameInverse
  // is replaced. The object then stays put while the centre of mass moves inside it.
  btTransform pose = rb->body_->getWorldTransform() * h->frameInverse;
  btTransform inv = newFrame.inverse();
  int n = h->compound->getNumChildShapes();
  // Only the last child triggers the recalculation of the compound's bounds, so it is done once
  // and not per child.
  for (int i = 0; i < n; ++i) h->compound->updateChildTransform(i, inv * h->childLocal[i], i == n - 1);
  h->frame = newFrame;
  h->frameInverse = inv;
  btTransform world = pose * newFrame;
  btTransform interp = rb->body_->getInterpolationWorldTransform();
  rb->body_->setCenterOfMassTransform(world);
  if (h->kinematic) rb->body_->setInterpolationWorldTransform(interp);  // Keep the move's start
  if (h->inWorld) bt_->world.updateSingleAabb(rb->body_);
  rb->frameVersion_ += 1;
  jointsDirty_ = true;
}

void PhysicsWorld::ApplyMassProps(Rigidbody* rb) {
  PhysicsObject* h = rb->holder_;
  // A kinematic body keeps its zero mass; the stored values are used when it is next built as
  // dynamic.
  if (!h || h->kinematic) return;
  rb->body_->setMassProps(rb->mass_, ToBt(rb->inertiaTensor()));
  rb->body_->updateInertiaTensor();
  // Bullet stores gravity as a force, mass times acceleration, so it has to follow a change of
  // mass.
  ApplyGravityFlag(rb);
}

void PhysicsWorld::ApplyGravityFlag(Rigidbody* rb) {
  if (!rb->body_) return;
  // The flag stops the Bullet world from overwriting the zero gravity set on the next line.
  rb->body_->setFlags(rb->useGravity_ ? 0 : BT_DISABLE_WORLD_GRAVITY);
  rb->body_->setGravity(rb->useGravity_ ? ToBt(gravity_) : btVector3(0, 0, 0));
}

// --- Joints ---

void PhysicsWorld::DestroyJoint(FixedJoint* j) {
  if (!j->constraint_) return;
  // Taken out of the world before it is deleted, so that neither the world nor the bodies keep a
  // pointer to it. The anchored pose stays in the joint for a later rebuild.
  bt_->world.removeConstraint(j->constraint_);
  delete j->constraint_;
  j->constraint_ = nullptr;
  j->builtA_ = j->builtB_ = nullptr;
}

void PhysicsWorld::BuildJoint(FixedJoint* j) {
  Rigidbody* a = j->GetComponent<Rigidbody>();
  if (a && (a->physics_ != this || !a->holder_)) a = nullptr;
  Rigidbody* b = j->connected_.get();
  // Tells a joint to the world apart from one whose other body is not ready. The latter gets no
  // constraint for now, where treating it as null would pin the body to the world.
  bool wantsB = b != nullptr;
  if (b && (b->physics_ != this || !b->holder_)) b = nullptr;
  if (!a || (wantsB && !b) || a == b) {
    DestroyJoint(j);
    return;
  }
  if (j->constraint_ && j->builtA_ == a && j->builtB_ == b) {
    // Same bodies and same frames: nothing to do. If only a frame version differs, the constraint
    // is kept and gets new frames below.
    if (j->versionA_ == a->frameVersion_ && (!b || j->versionB_ == b->frameVersion_)) return;
  } else {
    DestroyJoint(j);
  }
  // The pose is taken once and then kept, so a rebuild returns to the original pose and does not
  // adopt any drift. With a at (3, 0, 0) and an unrotated b at (1, 0, 0), relPosition_ is (2, 0,
  // 0).
  if (!j->anchored_) {
    // Hold the pose the bodies have now.
    Vec3 pa = a->transform().position();
    Quat qa = a->transform().rotation();
    if (b) {
      Quat qbInv = glm::inverse(b->transform().rotation());
      j->relPosition_ = qbInv * (pa - b->transform().position());
      j->relRotation_ = glm::normalize(qbInv * qa);
    } else {
      j->relPosition_ = pa;
      j->relRotation_ = qa;
    }
    j->anchored_ = true;
  }
  // Both frames describe the same spot, the origin of a's object, as seen from each body's centre
  // of mass. The constraint holds the two together.
  btTransform frameInA = a->holder_->frameInverse;
  btTransform rel = ToBt(j->relPosition_, j->relRotation_);
  btTransform frameInB = b ? b->holder_->frameInverse * rel : rel;
  if (j->constraint_) {
    static_cast<btFixedConstraint*>(j->constraint_)->setFrames(frameInA, frameInB);
  } else {
    // Bullet's shared fixed body sits at the world origin, so the relative pose serves directly as
    // a world pose.
    btRigidBody& bodyB = b ? *b->body_ : btTypedConstraint::getFixedBody();
    j->constraint_ = new btFixedConstraint(*a->body_, bodyB, frameInA, frameInB);
    bt_->world.addConstraint(j->constraint_, true);
  }
  j->builtA_ = a;
  j->builtB_ = b;
  j->versionA_ = a->frameVersion_;
  j->versionB_ = b ? b->frameVersion_ : 0;
}

// --- The step ---

void PhysicsWorld::Teleport(Rigidbody* rb, const Vec3& p, const Quat& q) {
  PhysicsObject* h = rb->holder_;
  if (!h) return;
  btTransform world = ToBt(p, q) * h->frame;
  rb->body_->setWorldTransform(world);
  rb->body_->setInterpolationWorldTransform(world);
  // A sleeping body would otherwise hang in its new place without falling. Its velocity is left as
  // it was.
  rb->body_->activate(true);
  if (h->inWorld) bt_->world.updateSingleAabb(rb->body_);
  rb->writtenPosition_ = p;
  rb->writtenRotation_ = q;
  // A teleport is drawn at once, not glided to.
  rb->stepStartPosition_ = p;
  rb->stepStartRotation_ = q;
}

void PhysicsWorld::SyncBeforeStep(float dt) {
  Flush();
  for (Rigidbody* rb : bodies_) {
    PhysicsObject* h = rb->holder_;
    if (!h) continue;
    btRigidBody* body = rb->body_;
    Transform& t = rb->transform();
    if (h->kinematic) {
      // A requested move wins over the transform; without one, the body follows wherever game code
      // has put its object.
      Vec3 p = rb->hasMoveTarget_ ? rb->moveTarget_ : t.position();
      Quat q = rb->hasRotateTarget_ ? rb->rotateTarget_ : t.rotation();
      btTransform target = ToBt(p, q) * h->frame;
      // A kinematic body has no simulated speed, so it is taken from the distance covered: 0.1 m
      // in a step of 0.02 s is 5 m/s.
      rb->stepVelocity_ = FromBt((target.getOrigin() - body->getWorldTransform().getOrigin()) / dt);
      // The interpolation pose is left at the old place on purpose: Bullet derives a kinematic
      // body's velocity from the difference, and that is what pushes or carries others.
      body->setWorldTransform(target);
      if (h->inWorld) bt_->world.updateSingleAabb(body);
      continue;
    }
    Vec3 p = t.position();
    Quat q = t.rotation();
    // Only a pose that differs from the last one written back counts as moved by the game.
    // Otherwise Bullet's own pose stands and is not rounded by a trip through the transform.
    if (!SamePose(p, q, rb->writtenPosition_, rb->writtenRotation_)) Teleport(rb, p, q);
    if (body->isActive()) {
      // Drag: the speed falls by drag x dt each step.
      if (rb->drag_ > 0.0f) body->setLinearVelocity(body->getLinearVelocity() * std::max(0.0f, 1.0f - rb->drag_ * dt));
      if (rb->angularDrag_ > 0.0f) {
        body->setAngularVelocity(body->getAngularVelocity() * std::max(0.0f, 1.0f - rb->angularDrag_ * dt));
      }
    }
    // Taken before the solver runs, so a collision reports the speed of the approach and not what
    // is left after the impact.
    rb->stepVelocity_ = FromBt(body->getLinearVelocity());
  }
  for (auto& hp : holders_) {
    PhysicsObject* h = hp.get();
    if (h->kind != PhysicsObject::Kind::Solo) continue;
    Collider* c = h->colliders[0];
    Transform& t = c->transform();
    Vec3 p = t.position();
    Quat q = t.rotation();
    // Colliders that stayed where they were are skipped, which spares most static scenery a bounds
    // update.
    if (SamePose(p, q, h->lastPosition, h->lastRotation)) continue;
    h->lastPosition = p;
    h->lastRotation = q;
    h->object->setWorldTransform(ToBt(p + q * c->shapeOffset(c->builtScale_), q));
    h->object->setInterpolationWorldTransform(h->object->getWorldTransform());
    bt_->world.updateSingleAabb(h->object.get());
  }
}

void PhysicsWorld::WriteBack() {
  std::vector<Rigidbody*>& moved = moved_;  // Kept from step to step: no allocation per step
  moved.clear();
  for (Rigidbody* rb : bodies_) {
    PhysicsObject* h = rb->holder_;
    if (!h) continue;
    if (h->kinematic) {
      // Without a target the body was following its transform, so there is nothing to write.
      if (rb->hasMoveTarget_ || rb->hasRotateTarget_) moved.push_back(rb);
      continue;
    }
    // A sleeping body has not moved, so its transform already holds the right pose.
    if (rb->body_->isActive()) moved.push_back(rb);
  }
  // Parents first. A list already in that order (one body, or bodies joined parents first) stays
  // as it is, as the stable sort would leave it.
  auto shallower = [](const Rigidbody* a, const Rigidbody* b) { return a->depth_ < b->depth_; };
  // Setting a parent's transform carries its children along, so a child's pose must be written
  // after it. Equal depths keep their join order.
  if (!std::is_sorted(moved.begin(), moved.end(), shallower)) std::stable_sort(moved.begin(), moved.end(), shallower);
  for (Rigidbody* rb : moved) {
    Transform& t = rb->transform();
    if (rb->holder_->kinematic) {
      if (rb->hasMoveTarget_) t.SetPosition(rb->moveTarget_);
      if (rb->hasRotateTarget_) t.SetRotation(rb->rotateTarget_);
      rb->hasMoveTarget_ = rb->hasRotateTarget_ = false;
      continue;
    }
    // From the centre-of-mass pose back to the object's: the reverse of the product used in
    // BuildBody and Teleport.
    btTransform pose = rb->body_->getWorldTransform() * rb->holder_->frameInverse;
    t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    // Read back from the transform and not copied from pose: rounding on the way through parents
    // could otherwise look like a move by the game and cause a teleport next step.
    rb->writtenPosition_ = t.position();
    rb->writtenRotation_ = t.rotation();
  }
}

void PhysicsWorld::FixedStep(World&, float dt) {
  // Written this way round so that NaN is refused along with zero and negative steps.
  if (!(dt > 0.0f)) return;
  SyncBeforeStep(dt);
  // Where each body starts this step, for drawing it between steps.
  for (Rigidbody* rb : bodies_) {
    if (!rb->holder_) continue;
    // Belongs after the sync, which may teleport a body, and before WriteBack, which overwrites
    // the written pose.
    rb->stepStartPosition_ = rb->writtenPosition_;
    rb->stepStartRotation_ = rb->writtenRotation_;
    rb->stepped_ = true;
  }
  // With 0 substeps allowed, Bullet takes one step of exactly dt and keeps no leftover time.
  bt_->world.stepSimulation(dt, 0, dt);
  WriteBack();
  GatherContacts();
  // Callbacks run last, when all poses are written and pairs_ is up to date, so they may move, add
  // or remove components.
  Dispatch();
}

void PhysicsWorld::GatherContacts() {
  struct Current {
    Collider* a;
    Collider* b;
    bool trigger;
    Vec3 relativeVelocity;
    std::vector<ContactPoint> contacts;
  };
  // Sorted by join order, which makes the order of events repeatable and allows the merge with
  // pairs_ below.
  std::map<std::pair<uint64_t, uint64_t>, Current> now;
  btDispatcher* d = &bt_->dispatcher;
  int count = d->getNumManifolds();
  for (int m = 0; m < count; ++m) {
    btPersistentManifold* manifold = d->getManifoldByIndexInternal(m);
    PhysicsObject* h0 = HolderOf(manifold->getBody0());
    PhysicsObject* h1 = HolderOf(manifold->getBody1());
    // Manifolds can remain from before a body changed kind, so the pair rules are applied again.
    if (!h0 || !h1 || !PairAllowed(*h0, *h1)) continue;
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& pt = manifold->getContactPoint(p);
      // ContactAdded stored the collider's index in the contact point; a Solo object only has
      // index 0.
      int i0 = h0->kind == PhysicsObject::Kind::Body ? pt.m_index0 : 0;
      int i1 = h1->kind == PhysicsObject::Kind::Body ? pt.m_index1 : 0;
      if (i0 < 0 || i1 < 0 || i0 >= static_cast<int>(h0->colliders.size()) || i1 >= static_cast<int>(h1->colliders.size())) {
        continue;
      }
      Collider* c0 = h0->colliders[static_cast<size_t>(i0)];
      Collider* c1 = h1->colliders[static_cast<size_t>(i1)];
      bool trigger = c0->isTrigger() || c1->isTrigger();
      // Bullet also keeps points whose surfaces are still slightly apart, so the distance is
      // checked here. At a gap of 5 mm a solid pair counts as touching and a trigger pair does
      // not.
      float limit = trigger ? 0.0f : kContactOffset;
      if (!(pt.getDistance() < limit) || !LayersTouch(c0, c1)) continue;
      // The collider that joined first becomes a, whichever side Bullet put it on, so a pair has
      // the same key in every step.
      bool swap = c1->physicsId_ < c0->physicsId_;
      Collider* a = swap ? c1 : c0;
      Collider* b = swap ? c0 : c1;
      auto key = std::make_pair(a->physicsId_, b->physicsId_);
      auto it = now.find(key);
      if (it == now.end()) {
        Vec3 va = a->attached_ ? a->attached_->stepVelocity_ : Vec3(0.0f);
        Vec3 vb = b->attached_ ? b->attached_->stepVelocity_ : Vec3(0.0f);
        // The first accepted point creates the pair; further points only add contacts. A collider
        // without a body counts as standing still, so with a static and b falling at 3 m/s the
        // value is (0, -3, 0).
        it = now.emplace(key, Current{a, b, trigger, vb - va, {}}).first;
      }
      if (!trigger) {
        // Bullet's normal points from body 1 toward body 0.
        Vec3 n = FromBt(pt.m_normalWorldOnB);
        // After a swap, a is Bullet's body 1, so the normal is turned to point toward a again.
        if (swap) n = -n;
        Vec3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
        it->second.contacts.push_back(ContactPoint{point, n, pt.getDistance(), a, b});
      }
    }
  }

  // Compare with the last step, in key order.
  auto old = pairs_.begin();
  auto cur = now.begin();
  std::map<std::pair<uint64_t, uint64_t>, std::unique_ptr<Pair>> next;
  auto emit = [this](Event::Type type, bool trigger, Collider* a, Collider* b, const Vec3& rel,
                     std::vector<ContactPoint> contacts) {
    Event e;
    e.type = type;
    e.trigger = trigger;
    e.a = a;
    e.b = b;
    e.bodyA = a->attached_;
    e.bodyB = b->attached_;
    e.relativeVelocity = rel;
    e.contacts = std::move(contacts);
    queue_.push_back(std::move(e));
  };
  while (old != pairs_.end() || cur != now.end()) {
    // Walks both sorted maps side by side. With old keys (1,2) and (1,5) and new keys (1,2) and
    // (3,4), the result is a stay for (1,2), an exit for (1,5) and an enter for (3,4).
    bool takeOld = cur == now.end() || (old != pairs_.end() && old->first < cur->first);
    bool takeCur = old == pairs_.end() || (cur != now.end() && cur->first < old->first);
    if (takeOld) {
      // The pointers still name joined colliders, because RemoveCollider takes a leaving
      // collider's pairs out of pairs_ first.
      emit(Event::Exit, old->second->trigger, old->second->a, old->second->b, old->second->relativeVelocity, {});
      ++old;
      continue;
    }
    Current& c = cur->second;
    auto pair = std::make_unique<Pair>();
    pair->a = c.a;
    pair->b = c.b;
    pair->trigger = c.trigger;
    pair->relativeVelocity = c.relativeVelocity;
    if (takeCur) {
      emit(Event::Enter, c.trigger, c.a, c.b, c.relativeVelocity, std::move(c.contacts));
      ++cur;
    } else {
      // A pair that changed between solid and trigger gets an exit of the old kind and an enter of
      // the new one, so listeners of each kind see matching calls.
      if (old->second->trigger != c.trigger) {
        emit(Event::Exit, old->second->trigger, c.a, c.b, old->second->relativeVelocity, {});
        emit(Event::Enter, c.trigger, c.a, c.b, c.relativeVelocity, std::move(c.contacts));
      } else {
        emit(Event::Stay, c.trigger, c.a, c.b, c.relativeVelocity, std::move(c.contacts));
      }
      ++old;
      ++cur;
    }
    next.emplace(std::make_pair(pair->a->physicsId_, pair->b->physicsId_), std::move(pair));
  }
  pairs_.swap(next);
}

void PhysicsWorld::EndPairsOf(Collider* c) {
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    Pair& p = *it->second;
    if (p.a != c && p.b != c) {
      ++it;
      continue;
    }
    Event e;
    e.type = Event::Exit;
    e.trigger = p.trigger;
    e.a = p.a;
    e.b = p.b;
    // Noted now because RemoveCollider clears attached_ soon after, perhaps before the event is
    // delivered.
    e.bodyA = p.a->attached_;
    e.bodyB = p.b->attached_;
    e.relativeVelocity = p.relativeVelocity;
    queue_.push_back(std::move(e));
    it = pairs_.erase(it);
  }
}

void PhysicsWorld::Dispatch() {
  // A callback may remove a collider and end up here again. Its events are already queued, and the
  // outer loop reaches them because it reads the queue's size on each turn.
  if (dispatching_) return;
  dispatching_ = true;
  for (size_t i = 0; i < queue_.size(); ++i) {
    // Moved out first, since a callback can add to queue_ and make it reallocate.
    Event e = std::move(queue_[i]);
    DeliverEvent(e);
  }
  queue_.clear();
  dispatching_ = false;
}

namespace {
template <class F>
void ForRecipients(Collider* self, Rigidbody* rb, F&& call) {
  GameObject* objects[2] = {self->gameObject(), nullptr};
  // The body's object hears about it too, but only once when the collider sits on that same
  // object.
  if (rb && rb->gameObject() != objects[0]) objects[1] = rb->gameObject();
  for (GameObject* o : objects) {
    if (!o || o->IsDestroyed()) continue;
    // A copy of the list, which also keeps the components alive, so a callback may add or remove
    // components. Each one is checked again just before its call because an earlier callback may
    // have disabled it.
    std::vector<std::shared_ptr<Component>> components = o->components();
    for (const auto& comp : components) {
      if (!comp->IsDestroyed() && comp->isActiveAndEnabled()) call(*comp);
    }
  }
}
}  // namespace

void PhysicsWorld::DeliverEvent(const Event& e) {
  for (int side = 0; side < 2; ++side) {
    Collider* self = side == 0 ? e.a : e.b;
    Collider* other = side == 0 ? e.b : e.a;
    Rigidbody* selfBody = side == 0 ? e.bodyA : e.bodyB;
    Rigidbody* otherBody = side == 0 ? e.bodyB : e.bodyA;
    // A collider that left during the first side's callbacks has sent its exit already.
    if (e.type != Event::Exit && (e.a->physics_ != this || e.b->physics_ != this)) return;
    if (e.trigger) {
      ForRecipients(self, selfBody, [&](Component& c) {
        if (e.type == Event::Enter) c.OnTriggerEnter(*other);
        else if (e.type == Event::Stay) c.OnTriggerStay(*other);
        else c.OnTriggerExit(*other);
      });
      continue;
    }
    Collision col;
    col.collider = other;
    col.rigidbody = otherBody;
    col.gameObject = other->gameObject();
    // The stored velocity is that of b relative to a, so b's side sees it reversed. Normals and
    // the two collider fields are turned round below for the same reason.
    col.relativeVelocity = side == 0 ? e.relativeVelocity : -e.relativeVelocity;
    col.contacts = e.contacts;
    if (side == 1) {
      for (ContactPoint& p : col.contacts) {
        p.normal = -p.normal;
        std::swap(p.thisCollider, p.otherCollider);
      }
    }
    ForRecipients(self, selfBody, [&](Component& c) {
      if (e.type == Event::Enter) c.OnCollisionEnter(col);
      else if (e.type == Event::Stay) c.OnCollisionStay(col);
      else c.OnCollisionExit(col);
    });
  }
}

// --- Ray casts ---

namespace {
// A ray cut to its usable length; false for a zero or non-finite direction or length.
struct RaySegment {
  Vec3 dir;
  // Length after the cut; hit fractions are scaled by this and not by the caller's maximum.
  float distance = 0.0f;
  btVector3 from, to;
};
bool MakeRaySegment(const Vec3& origin, const Vec3& direction, float maxDistance, RaySegment& out) {
  float len = glm::length(direction);
  // The negated comparisons also refuse NaN. An infinite maxDistance passes and is cut to
  // kMaxRayLength.
  if (!(len > 0.0f) || !std::isfinite(len) || !(maxDistance > 0.0f)) return false;
  out.distance = std::min(maxDistance, kMaxRayLength);
  // The direction need not be unit length: (0, 0, 2) with a maximum of 5 gives a ray 5 m along +z.
  out.dir = direction / len;
  out.from = ToBt(origin);
  out.to = ToBt(origin + out.dir * out.distance);
  return true;
}
}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
  RaySegment ray;
  if (!MakeRaySegment(origin, direction, maxDistance, ray)) return false;
  // Pending changes are built first, so a collider added since the last step can already be hit.
  Flush();
  RayWalk walk(ray.from, ray.to);
  walk.mask = layerMask;
  walk.closestOnly = true;
  bt_->broadphase.rayTest(ray.from, ray.to, walk);
  // On a miss, hit keeps whatever the caller had in it.
  if (!walk.closest.collider) return false;
  hit.collider = walk.closest.collider;
  // A fraction of 0.25 on a 40 m ray is a hit at 10 m.
  hit.distance = walk.closest.fraction * ray.distance;
  hit.point = origin + ray.dir * hit.distance;
  hit.normal = Normalized(FromBt(walk.closest.normal));
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 uint32_t layerMask) {
  std::vector<RaycastHit> out;
  RaySegment ray;
  if (!MakeRaySegment(origin, direction, maxDistance, ray)) return out;
  Flush();
  RayWalk walk(ray.from, ray.to);
  walk.mask = layerMask;
  walk.closestOnly = false;
  bt_->broadphase.rayTest(ray.from, ray.to, walk);
  std::sort(walk.all.begin(), walk.all.end(), [](const RayHitRecord& a, const RayHitRecord& b) {
    // Equal distances fall back to join order, so the result does not depend on how the broadphase
    // was walked. Each collider is tested once and gives at most its nearest hit.
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->physicsId_ < b.collider->physicsId_;
  });
  for (const RayHitRecord& r : walk.all) {
    RaycastHit h;
    h.collider = r.collider;
    h.distance = r.fraction * ray.distance;
    h.point = origin + ray.dir * h.distance;
    h.normal = Normalized(FromBt(r.normal));
    out.push_back(h);
  }
  return out;
}

const std::string& RaycastHit::materialName() const {
  // The function returns a reference, so the empty name must outlive the call.
  static const std::string empty;
  PhysicsMaterial* m = material();
  return m ? m->name : empty;
}

// --- Game-side access ---

namespace Physics {
// The physics system is created on first use, so these functions work before any collider or body
// has joined.
PhysicsWorld& Current() { return World::Current().GetOrCreateSystem<PhysicsWorld>(); }
bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
  return Current().Raycast(origin, direction, hit, maxDistance, layerMask);
}
bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask) {
  RaycastHit hit;
  return Current().Raycast(origin, direction, hit, maxDistance, layerMask);
}
std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask) {
  return Current().RaycastAll(origin, direction, maxDistance, layerMask);
}
Vec3 gravity() { return Current().gravity(); }
void SetGravity(const Vec3& g) { Current().SetGravity(g); }
void IgnoreLayerCollision(int a, int b, bool ignore) { Current().IgnoreLayerCollision(a, b, ignore); }
bool GetIgnoreLayerCollision(int a, int b) { return Current().GetIgnoreLayerCollision(a, b); }
}  // namespace Physics

}  // namespace engine
