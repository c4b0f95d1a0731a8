#pragma once
// The world: every live object, the frame loop, the clocks, routines and scene loading.
//
// One frame, in order (World::Tick):
//   1. clocks advance; background loads progress;
//   2. Start for every component that is awake, enabled and not yet started;
//   3. the fixed steps this frame owes: FixedUpdate of every component, then each system's fixed
//      step (physics, with its trigger and collision callbacks), then routines waiting for it;
//   4. Update; routines whose wait is over; LateUpdate;
//   5. systems draw; routines waiting for the end of the frame;
//   6. deferred destroys; then a requested scene load, whose Awakes and OnEnables run at once.
// Within each callback, components run by execution order, then creation order.
//
// The frame keeps its own lists: components not yet started, and for each of FixedUpdate,
// Update and LateUpdate the started components that have one, so a frame visits only those and
// asks each just its cached active and enabled state.
//
// Objects built inside BeginBuild/EndBuild (scenes and prefabs) get their Awakes and OnEnables
// only at EndBuild, when every object of the batch exists. A component added outside a build is
// awoken at once if its object is active; one on an inactive object waits until it is activated.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

union SDL_Event;

namespace engine {

namespace detail {
int NextSystemTypeId();
// A small number per system type, given out on first use.
template <class T>
int SystemTypeId() {
  static const int id = NextSystemTypeId();
  return id;
}
int NextComponentTypeId();
// A small number per type searched for among components, given out on first use.
template <class T>
int ComponentTypeId() {
  static const int id = NextComponentTypeId();
  return id;
}
}  // namespace detail

// An engine service that joins the frame loop (physics, drawing, sound, input).
class System {
 public:
  virtual ~System() = default;
  virtual void HandleEvent(World&, const SDL_Event&) {}   // A window or device event
  virtual void BeginFrame(World&) {}                      // Before Start and the fixed steps
  virtual void FixedStep(World&, float /*dt*/) {}         // After every FixedUpdate of a step
  virtual void Render(World&) {}                          // After LateUpdate
  virtual void EndFrame(World&) {}                        // After end-of-frame routines
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world game code talks to through the static helpers (Time, Find, ...).
  static World& Current();
  static World* CurrentOrNull();
  void MakeCurrent();

  // --- Objects ---
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Destroy takes effect at the end of the frame; handles read empty at once.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Destroys now, with OnDisable and OnDestroy; memory is released at the end of the frame.
  void DestroyImmediate(GameObject* object);
  void DontDestroyOnLoad(GameObject* object);   // Keeps the object's root across scene loads

  // Finds an active object by name, or by a path from a root ("Canvas/Settings/Consoles").
  // A search by type looks only at the components of that type (and its subtypes), which the
  // world lists from the first search for the type on, in the frame order of every callback.
  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  std::vector<GameObject*> RootObjects() const;
  size_t objectCount() const { return objects_.size(); }
  // Changes whenever a component is added or destroyed or an object is re-parented or
  // destroyed, so a lookup along the hierarchy kept from an earlier frame (the nearest component
  // of a kind above an object) knows when it must look again.
  uint64_t structureVersion() const { return structureVersion_; }

  // Scene and prefab building (nests).
  void BeginBuild();
  void EndBuild();
  bool building() const { return buildDepth_ > 0; }

  // --- Frame loop ---
  void Tick(float frameSeconds);
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }

  void AddSystem(System* system);     // Not owned; kept in the order added
  void RemoveSystem(System* system);
  const std::vector<System*>& systems() const { return systems_; }
  // The world's own instance of a system type, made and added on first use and destroyed with
  // the world (after every object). Components reach their engine service this way; finding
  // one costs an index, not a search.
  template <class T>
  T& GetOrCreateSystem();
  template <class T>
  T* FindSystem() const;

  // A window or device event, to every system (the window backend calls this while polling).
  void DispatchEvent(const SDL_Event& event);

  // Application events, to every active component.
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  void SendApplicationQuit();

  // --- Scenes ---
  SceneTable& scenes() { return scenes_; }
  const ActiveScene& activeScene() const { return active_; }
  // Loads at the end of this frame. Unknown scenes are refused with a log line.
  bool LoadScene(int number);
  bool LoadScene(std::string_view name);
  // Loads now (start-up and tests).
  bool LoadSceneNow(int number);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int number);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  // Called each time a scene has been built and its Awakes and OnEnables have run, before any
  // of its Starts; returns a handle for RemoveSceneLoadedHandler.
  int AddSceneLoadedHandler(std::function<void(const ActiveScene&)> handler);
  void RemoveSceneLoadedHandler(int handle);

  // --- Routines ---
  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutines(Component* owner);
  size_t routineCount() const { return routines_.size(); }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend struct detail::InnerAwait;

  void OnComponentAttached(Component* c);
  void StructureChanged() { ++structureVersion_; }
  void RefreshActive(GameObject* root);
  void RefreshComponent(Component* c, bool objectActive);
  void DeactivateRoutines(GameObject* root);
  void MarkDestroyed(GameObject* object);
  void FinishDestroy(GameObject* object);
  void FinishDestroy(Component* component);
  void DestroyNow(GameObject* object);
  void ProcessPendingDestroys();
  void ActivateScene(const SceneInfo& scene);
  void ResumeRoutines(WaitState::Kind phase);
  bool RoutineReady(const RoutineState& r, WaitState::Kind phase) const;
  void Resume(const std::shared_ptr<RoutineState>& r);
  std::vector<Component*> Snapshot() const { return ordered_; }
  // The live components that are a T, in frame order (destroyed ones until their end of frame).
  template <class T>
  const std::vector<Component*>& ComponentsOfType() const;
  template <class F>
  void ForEachSystem(F&& f);

  // Started components that may have work in one frame callback, in frame order. A component
  // torn down meanwhile leaves a nullptr until the list is next compacted, so a callback may
  // destroy anything while the list is walked.
  struct PhaseList {
    std::vector<Component*> items;
    bool holes = false;
    void Insert(Component* c);
    void Remove(Component* c);
    void Compact();
  };
  template <class F>
  void RunPhase(PhaseList& list, uint8_t lack, F&& call);

  TimeState time_;
  std::vector<std::shared_ptr<GameObject>> objects_;
  std::vector<Component*> ordered_;  // Live components sorted by (execution order, creation)
  // The components of one searched-for type, kept in the order of ordered_ as components are
  // added and torn down.
  struct TypeList {
    bool (*matches)(const Component*) = nullptr;  // Set once the type was searched for
    std::vector<Component*> items;
  };
  mutable std::vector<TypeList> typeLists_;  // By type number
  mutable std::vector<size_t> listedTypes_;  // Type numbers with a list, in the order made
  std::vector<Component*> unstarted_;  // Live components not yet started, in the same order
  std::vector<Component*> startScratch_;
  // A component may start this frame: one not yet started was refreshed (added, awoken,
  // enabled, activated) since the last look at the list.
  bool startPending_ = false;
  PhaseList fixedList_, updateList_, lateList_;
  std::vector<std::shared_ptr<Object>> graveyard_;  // Released at the end of the frame
  std::vector<GameObject*> pendingDestroyObjects_;
  std::vector<Component*> pendingDestroyComponents_;
  std::vector<GameObject*> builtObjects_;
  int buildDepth_ = 0;
  uint64_t nextSequence_ = 1;
  uint64_t structureVersion_ = 1;
  std::vector<System*> systems_;
  std::vector<std::pair<int, std::unique_ptr<System>>> ownedSystems_;  // By type number
  std::vector<System*> systemsByType_;  // Indexed by type number
  std::vector<std::shared_ptr<RoutineState>> routines_;
  SceneTable scenes_;
  ActiveScene active_;
  std::vector<std::pair<int, std::function<void(const ActiveScene&)>>> sceneLoadedHandlers_;
  int nextSceneLoadedHandle_ = 1;
  const SceneInfo* pendingScene_ = nullptr;
  std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;
};

template <class T>
T& World::GetOrCreateSystem() {
  if (T* existing = FindSystem<T>()) return *existing;
  auto made = std::make_unique<T>();
  T* raw = made.get();
  auto id = static_cast<size_t>(detail::SystemTypeId<T>());
  if (systemsByType_.size() <= id) systemsByType_.resize(id + 1, nullptr);
  systemsByType_[id] = raw;
  ownedSystems_.emplace_back(static_cast<int>(id), std::move(made));
  AddSystem(raw);
  return *raw;
}

template <class T>
T* World::FindSystem() const {
  auto id = static_cast<size_t>(detail::SystemTypeId<T>());
  return id < systemsByType_.size() ? static_cast<T*>(systemsByType_[id]) : nullptr;
}

template <class T>
const std::vector<Component*>& World::ComponentsOfType() const {
  auto id = static_cast<size_t>(detail::ComponentTypeId<T>());
  if (typeLists_.size() <= id) typeLists_.resize(id + 1);
  TypeList& list = typeLists_[id];
  if (!list.matches) {
    list.matches = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    for (Component* c : ordered_) {
      if (list.matches(c)) list.items.push_back(c);
    }
    listedTypes_.push_back(id);
  }
  return list.items;
}

namespace detail {
// A listed component as the type it was listed for (a component type, or an interface beside it).
template <class T>
T* AsListed(Component* c) {
  if constexpr (std::is_base_of_v<Component, T>) {
    return static_cast<T*>(c);
  } else {
    return dynamic_cast<T*>(c);
  }
}
}  // namespace detail

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  for (Component* c : ComponentsOfType<T>()) {
    if (c->IsDestroyed()) continue;
    if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
    return detail::AsListed<T>(c);
  }
  return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (Component* c : ComponentsOfType<T>()) {
    if (c->IsDestroyed()) continue;
    if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
    out.push_back(detail::AsListed<T>(c));
  }
  return out;
}

}  // namespace engine
