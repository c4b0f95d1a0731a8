/*
 * Keeps the transform tree, the active flags and the attachment of components in step. Setters
 * store only the local pose; world values are worked out through the parent chain when asked for,
 * then kept until a change drops them for the whole subtree. Active state flows down the same
 * tree, from parent to child. The World is told of changes to structure, active state and
 * components.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

// --- Transform ---

void Transform::ForgetBelow() {
  // After one move, a second move with no read in between finds cache_ at 0 in Changed and does
  // not walk the subtree again.
  cache_ = 0;
  for (Transform* child : children_) child->Changed();
}

// The walk up stops at the first marked ancestor, since those above it are marked already. Without
// these marks, Changed on an ancestor would stop early and leave a stale value here.
void Transform::Keep(uint8_t what) const {
  cache_ |= what;
  for (const Transform* t = parent_; t && t->cache_ == 0; t = t->parent_) t->cache_ = kBelow;
}

// Each kept value is computed exactly as it would be without the cache, so keeping it changes
// no result.
Vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  if (!(cache_ & kPosition)) {
    worldPosition_ = parent_->TransformPoint(localPosition_);
    Keep(kPosition);
  }
  return worldPosition_;
}

Quat Transform::rotation() const {
  if (!parent_) return localRotation_;
  if (!(cache_ & kRotation)) {
    worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    Keep(kRotation);
  }
  return worldRotation_;
}

Vec3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  if (!(cache_ & kScale)) {
    // Multiplied axis by axis, ignoring any rotation between the levels: (2, 1, 1) above (1, 3, 1)
    // gives (2, 3, 1).
    worldScale_ = parent_->lossyScale() * localScale_;
    Keep(kScale);
  }
  return worldScale_;
}

void Transform::SetPosition(const Vec3& p) {
  // Under an unrotated root at (10, 0, 0) with scale 2, the world point (14, 0, 0) is stored as
  // (2, 0, 0).
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Changed();
}

void Transform::SetRotation(const Quat& q) {
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
  Changed();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::Translate(const Vec3& delta, Space space) {
  if (space == Space::Self) {
    // The delta is turned but not scaled, so its length counts in world units even under a scaled
    // parent.
    SetPosition(position() + rotation() * delta);
  } else {
    SetPosition(position() + delta);
  }
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
  Quat q = Euler(eulerDegrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // world's.
    SetLocalRotation(localRotation_ * q);
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
  if (space == Space::Self) {
    SetRotation(rotation() * AngleAxis(degrees, axis));
  } else {
    SetRotation(AngleAxis(degrees, axis) * rotation());
  }
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
  Vec3 dir = target - position();
  // The limit is on the squared length, so a target closer than 1e-6 gives no usable direction and
  // the rotation stays as it was.
  if (SqrMagnitude(dir) < 1e-12f) return;
  SetRotation(LookRotation(dir, worldUp));
}

Mat4 Transform::localToWorldMatrix() const {
  if (!(cache_ & kMatrix)) {
    // Applies right to left: scale, then rotation, then translation, the same order as
    // TransformPoint.
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    Keep(kMatrix);
  }
  return worldMatrix_;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::TransformPoint(const Vec3& p) const {
  Vec3 local = localPosition_ + localRotation_ * (localScale_ * p);
  return parent_ ? parent_->TransformPoint(local) : local;
}

Vec3 Transform::TransformDirection(const Vec3& d) const { return rotation() * d; }

Vec3 Transform::TransformVector(const Vec3& v) const {
  Vec3 local = localRotation_ * (localScale_ * v);
  return parent_ ? parent_->TransformVector(local) : local;
}

namespace {
// An axis with zero scale has no inverse and yields 0 instead of infinity or NaN: (4, 3, 2) by (2,
// 0, 1) gives (2, 0, 2).
Vec3 SafeDivide(const Vec3& v, const Vec3& s) {
  return {s.x != 0.0f ? v.x / s.x : 0.0f, s.y != 0.0f ? v.y / s.y : 0.0f, s.z != 0.0f ? v.z / s.z : 0.0f};
}
}  // namespace

// Undoes TransformPoint in reverse: the recursion handles the root first, then each level takes
// off its position, rotation and scale.
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
  Vec3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  return SafeDivide(glm::inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vec3 Transform::InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

Vec3 Transform::InverseTransformVector(const Vec3& v) const {
  Vec3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
  return SafeDivide(glm::inverse(localRotation_) * inParent, localScale_);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // IsChildOf is true for the transform itself, so it cannot become its own parent either.
  if (parent && parent->IsChildOf(this)) return;  // No cycles
  // The pose and active state must be read before parent_ changes, as they depend on the old
  // chain.
  Vec3 p = position();
  Quat r = rotation();
  bool wasActive = owner_->activeInHierarchy();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  owner_->world().StructureChanged();
  // Kept values here and below came from the old chain, and the new ancestors may not be marked
  // yet. With worldPositionStays false, nothing else would drop them.
  ForgetBelow();
  if (worldPositionStays) {
    SetPosition(p);
    SetRotation(r);
  }
  // Only the root's flag counts while parented. An object marked as kept loses its own mark under
  // a tree that is not kept, so detaching it later does not bring the mark back.
  if (parent_ && parent_->owner_->keptAcrossLoads() != owner_->kept_) owner_->kept_ = false;
  owner_->UpdateActiveInHierarchy();
  if (wasActive != owner_->activeInHierarchy()) owner_->world().RefreshActive(owner_);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// Goes down one level per name and follows the first live match without backtracking:
// "Canvas/Settings" looks for Settings only under the first Canvas. An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : at->children_) {
      if (!child->owner_->IsDestroyed() && child->owner_->name == part) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == other) return true;
  }
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

// --- GameObject ---

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world), transform_(this) {}

GameObject::~GameObject() = default;

// Reads the parent's stored result, so a parent must be updated before its children. Switching a
// parent on leaves a child off if that child's own activeSelf_ is false.
void GameObject::UpdateActiveInHierarchy() {
  const Transform* parent = transform_.parent();
  bool active = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
  if (active == activeInHierarchy_) return;  // Nothing below changes either
  activeInHierarchy_ = active;
  for (Transform* child : transform_.children()) child->gameObject()->UpdateActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy();
  // Comes after the whole subtree has its new flags, so the World does not see a half-updated
  // tree.
  world_->RefreshActive(this);
}

bool GameObject::keptAcrossLoads() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject()->kept_;
}

Component* GameObject::AttachComponent(std::shared_ptr<Component> component) {
  Component* raw = component.get();
  // Until ownerDestroyed_ points at this object's flag, the component reads as destroyed. Both
  // links must therefore be set before the World hears of it.
  raw->gameObject_ = this;
  raw->ownerDestroyed_ = &destroyed_;
  components_.push_back(std::move(component));
  world_->OnComponentAttached(raw);
  return raw;
}

// --- Component ---

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // A component not yet attached also reads as destroyed, which keeps world() from following a
  // null gameObject_. The new flag is still stored.
  if (!IsDestroyed()) world().RefreshComponent(this, gameObject_->activeInHierarchy());
}

RoutineHandle Component::StartRoutine(Routine routine) { return world().StartRoutine(this, std::move(routine)); }

void Component::StopRoutine(RoutineHandle& handle) {
  if (handle.state() && !handle.state()->stopped) {
    handle.state()->stopped = true;
    // A routine that stops itself is executing inside its own frame, and destroying a coroutine
    // that is not suspended is undefined. In that case only the flag is set.
    if (!handle.state()->running) handle.state()->Destroy();
  }
}

void Component::StopAllRoutines() { world().StopRoutines(this); }

}  // namespace engine
