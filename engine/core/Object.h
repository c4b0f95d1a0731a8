#pragma once
// Game objects, their transforms and their components.
//
// A World owns every GameObject; a GameObject owns its components. Code that holds on to an
// object or a component across frames keeps a Ref, a handle that reads empty from the moment the
// target is destroyed (the memory itself is released at the end of the frame, so a raw pointer
// taken this frame stays valid until then, but no longer).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class World;
class GameObject;
class Component;
class Collider;
struct Collision;
struct RoutineState;
class Routine;
class RoutineHandle;

// Base of everything a Ref can point at.
class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;
  // True once Destroy was called on this object (or its owner), even before the end of the frame.
  bool IsDestroyed() const { return destroyed_ || *ownerDestroyed_; }

 protected:
  friend class World;
  friend class GameObject;
  static constexpr bool kLives = false;
  static constexpr bool kUnattached = true;
  bool destroyed_ = false;
  // A component ends with its object: this points at the object's own flag once attached (at a
  // flag that reads destroyed before that); a game object has no owner.
  const bool* ownerDestroyed_ = &kLives;
};

// A handle to an object or a component. It keeps the target's address beside a weak reference
// to its memory: reading it checks that the memory is still there and that the target is not
// destroyed, without taking a reference (no atomic read-modify-write on every read).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* raw) {
    if (raw) {
      raw_ = raw;
      life_ = const_cast<Object*>(static_cast<const Object*>(raw))->weak_from_this();
    }
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : raw_(other.raw()), life_(other.weak()) {}

  T* get() const {
    // The memory goes at the end of the frame a target is destroyed in; until then the flag
    // says it is gone.
    if (!raw_ || life_.expired()) return nullptr;
    return static_cast<const Object*>(raw_)->IsDestroyed() ? nullptr : raw_;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  void reset() {
    raw_ = nullptr;
    life_.reset();
  }
  // The target's address whether or not it lives (for conversions; never dereference it).
  T* raw() const { return raw_; }
  const std::weak_ptr<Object>& weak() const { return life_; }

 private:
  T* raw_ = nullptr;
  std::weak_ptr<Object> life_;
};

enum class Space { Self, World };

// Position, rotation and scale, local to the parent; the parent chain gives the world pose.
// The world pose is kept once asked for, until this transform or one above it changes: a
// change marks the transform and everything below it, so reading a still object's pose (the
// wheels under a parked car, a whole static scene being drawn) costs no walk up the chain.
class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }

  // Local pose.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Changed();
  }
  void SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    Changed();
  }
  void SetLocalScale(const Vec3& s) {
    localScale_ = s;
    Changed();
  }
  Vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(Euler(e)); }

  // World pose.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 eulerAngles() const { return EulerAngles(rotation()); }
  void SetEulerAngles(const Vec3& e) { SetRotation(Euler(e)); }
  Vec3 forward() const { return rotation() * Vectors::forward; }
  Vec3 right() const { return rotation() * Vectors::right; }
  Vec3 up() const { return rotation() * Vectors::up; }

  void Translate(const Vec3& delta, Space space = Space::Self);
  void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
  void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
  void LookAt(const Vec3& target, const Vec3& worldUp = Vectors::up);

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const;   // Rotation only
  Vec3 TransformVector(const Vec3& v) const;      // Rotation and scale
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 InverseTransformDirection(const Vec3& d) const;
  Vec3 InverseTransformVector(const Vec3& v) const;

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // Keeps the world pose when worldPositionStays is true, else the local pose.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  // Finds a descendant by name or by a path of names ("Canvas/Settings/Consoles"); sees inactive
  // children too.
  Transform* Find(std::string_view path) const;
  Transform* root();
  bool IsChildOf(const Transform* other) const;  // True for itself too
  int GetSiblingIndex() const;

 private:
  friend class World;
  friend class GameObject;
  // What the world pose cache holds now; kBelow: something below may hold a kept value.
  enum Cached : uint8_t { kPosition = 1, kRotation = 2, kScale = 4, kMatrix = 8, kBelow = 16 };
  // Forgets the kept world pose here and below. Whenever a transform keeps anything, every
  // transform above it is marked too, so an unmarked one has nothing kept below it.
  void Changed() {
    if (cache_ != 0) ForgetBelow();
  }
  void ForgetBelow();
  void Keep(uint8_t what) const;
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  mutable uint8_t cache_ = 0;
  mutable Vec3 worldPosition_{0.0f};
  mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Vec3 worldScale_{1.0f};
  mutable Mat4 worldMatrix_{1.0f};
};

class GameObject final : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;  // 0..31

  World& world() const { return *world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // Active state: activeSelf is this object's own flag; activeInHierarchy needs every parent on
  // (kept up to date whenever a flag or a parent changes).
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  // Set by World::DontDestroyOnLoad on the root.
  bool keptAcrossLoads() const;

 private:
  friend class World;
  friend class Transform;
  Component* AttachComponent(std::shared_ptr<Component> component);
  // Brings activeInHierarchy up to date here and below.
  void UpdateActiveInHierarchy();
  World* world_;
  Transform transform_;
  std::vector<std::shared_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool kept_ = false;
  bool createdInBuild_ = false;
  uint64_t sequence_ = 0;
};

// A piece of behaviour or data on a game object. Every callback is optional.
class Component : public Object {
 public:
  Component() { ownerDestroyed_ = &kUnattached; }
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  Transform& transform() const { return gameObject_->transform(); }
  World& world() const { return gameObject_->world(); }
  const std::string& name() const { return gameObject_->name; }
  const std::string& tag() const { return gameObject_->tag; }
  bool CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return !IsDestroyed() && enabled_ && gameObject_->activeInHierarchy(); }

  template <class T>
  T* GetComponent() const { return gameObject_->GetComponent<T>(); }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

  // Lower runs earlier within each callback of a frame; equal orders run in creation order.
  // Asked once, when the component is added.
  virtual int ExecutionOrder() const { return 0; }
  // True when this component's callbacks run before `other`'s within a frame.
  bool RunsBefore(const Component& other) const {
    return order_ != other.order_ ? order_ < other.order_ : sequence_ < other.sequence_;
  }

  // Lifecycle. The frame calls Update, LateUpdate and FixedUpdate only on components that have
  // their own: these base versions take the component off that callback's list when first
  // called. So an override must not call them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { lacks_ |= kNoUpdate; }
  virtual void LateUpdate() { lacks_ |= kNoLateUpdate; }
  virtual void FixedUpdate() { lacks_ |= kNoFixedUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Physics events (after the physics step).
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  // Application events.
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

  // Routines owned by this component: they stop when it is destroyed or its object deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

 private:
  friend class World;
  friend class GameObject;
  enum Lacks : uint8_t { kNoUpdate = 1, kNoLateUpdate = 2, kNoFixedUpdate = 4 };
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable was the last of OnEnable/OnDisable to run
  uint8_t lacks_ = 0;          // Frame callbacks found to be the base ones
  int order_ = 0;              // ExecutionOrder, as asked when added
  uint64_t sequence_ = 0;
};

// Components with behaviour derive from Behaviour; it is the same as Component.
class Behaviour : public Component {};

// --- templates ---

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_shared<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  AttachComponent(std::move(c));
  return raw;
}

namespace detail {
// The component as a T, or null. Nothing derives from a final component type, so its type alone
// tells, without the cast's walk through the component's bases.
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
    return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}
}  // namespace detail

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    if (auto* t = detail::ComponentAs<T>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children()) {
    if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (Transform* child : transform_.children()) {
    for (T* t : child->gameObject()->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
  }
  return nullptr;
}

}  // namespace engine
