/*
 * Runs one world: its objects and components, the frame loop, scene changes and routines. Tick
 * drives a frame in a fixed order: clocks, starts, fixed steps, updates, rendering, then
 * destruction and scene activation, with routines resumed between phases. Destroy only marks and
 * queues; FinishDestroy later runs the callbacks, unlinks the object and moves ownership to the
 * graveyard, which keeps raw pointers usable until the end of Tick. Callbacks may change the world
 * while it is being walked, so loops use copies, indexes or lists with null holes.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
World* g_current = nullptr;
// Every live world, oldest first: when the current one ends, the newest remaining one takes over,
// whatever order worlds end in.
std::vector<World*>& liveWorlds() {
  static std::vector<World*> worlds;
  return worlds;
}
}  // namespace

// Counts up from 0 for all worlds together, so the ids are dense enough to index a vector such as
// systemsByType_.
int detail::NextSystemTypeId() {
  static int next = 0;
  return next++;
}

int detail::NextComponentTypeId() {
  static int next = 0;
  return next++;
}

World::World() {
  liveWorlds().push_back(this);
  g_current = this;
}

World::~World() {
  // While it ends, this world is the current one, so what its objects' OnDestroy reaches through
  // the static helpers is their own world, not one made before this one ends.
  World* resume = g_current == this ? nullptr : g_current;
  g_current = this;
  for (GameObject* root : RootObjects()) DestroyNow(root);
  // Routine frames go before the graveyard, as their locals may still refer to objects held there.
  for (auto& r : routines_) r->Destroy();
  routines_.clear();
  graveyard_.clear();
  systems_.clear();
  // Newest first; a system being torn down is no longer found.
  while (!ownedSystems_.empty()) {
    systemsByType_[static_cast<size_t>(ownedSystems_.back().first)] = nullptr;
    ownedSystems_.pop_back();
  }
  auto& worlds = liveWorlds();
  worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
  g_current = resume ? resume : (worlds.empty() ? nullptr : worlds.back());
}

World& World::Current() {
  assert(g_current && "no current world");
  return *g_current;
}

World* World::CurrentOrNull() { return g_current; }

void World::MakeCurrent() { g_current = this; }

// --- Objects ---

GameObject* World::CreateObject(std::string name, Transform* parent) {
  auto object = std::make_shared<GameObject>(*this, std::move(name));
  GameObject* raw = object.get();
  raw->sequence_ = nextSequence_++;
  objects_.push_back(std::move(object));
  // During a build the object is only noted: its components get no Awake until EndBuild, so an
  // Awake can find objects created after its own.
  if (buildDepth_ > 0) {
    raw->createdInBuild_ = true;
    builtObjects_.push_back(raw);
  }
  if (parent) raw->transform().SetParent(parent, false);
  return raw;
}

namespace {

// Inserts `c` at its place in a list in frame order.
void InsertInOrder(std::vector<Component*>& list, Component* c) {
  // upper_bound places a component behind those it ties with, so equals keep the order in which
  // they were inserted.
  auto pos = std::upper_bound(list.begin(), list.end(), c,
                              [](const Component* a, const Component* b) { return a->RunsBefore(*b); });
  list.insert(pos, c);
}

}  // namespace

void World::PhaseList::Insert(Component* c) {
  // Holes must go first: the binary search calls RunsBefore through the pointers it meets and
  // would dereference a null.
  Compact();
  InsertInOrder(items, c);
}

void World::PhaseList::Remove(Component* c) {
  auto it = std::find(items.begin(), items.end(), c);
  if (it == items.end()) return;
  *it = nullptr;
  // The slot is nulled, not erased, so a RunPhase walking this list by index neither skips nor
  // repeats a component. Compact drops it later.
  holes = true;
}

void World::PhaseList::Compact() {
  if (!holes) return;
  std::erase(items, nullptr);
  holes = false;
}

void World::OnComponentAttached(Component* c) {
  StructureChanged();
  c->sequence_ = nextSequence_++;
  c->order_ = c->ExecutionOrder();
  InsertInOrder(ordered_, c);
  for (size_t id : listedTypes_) {
    TypeList& list = typeLists_[id];
    if (list.matches(c)) InsertInOrder(list.items, c);
  }
  // A newcomer waits here until Tick starts it; only then does it join the fixed, update and late
  // lists.
  InsertInOrder(unstarted_, c);
  if (!c->gameObject()->createdInBuild_) RefreshComponent(c, c->gameObject()->activeInHierarchy());
}

// Brings the callbacks in line with the component's state. Awake runs once, the first time the
// object is active, even if the component itself is disabled; OnEnable and OnDisable run only when
// the state differs from the one last reported.
void World::RefreshComponent(Component* c, bool objectActive) {
  if (c->IsDestroyed()) return;
  // Makes the next Tick scan unstarted_ again, since this change may have made the component ready
  // to start.
  if (!c->started_) startPending_ = true;
  if (objectActive && !c->awoken_) {
    c->awoken_ = true;
    c->Awake();
    // Awake may have destroyed the component or switched its object off, so both are checked again
    // before OnEnable.
    if (c->IsDestroyed()) return;
    objectActive = c->gameObject()->activeInHierarchy();
  }
  bool shouldBeEnabled = objectActive && c->enabled_;
  if (shouldBeEnabled && !c->enableCalled_) {
    // Set before the call, so a refresh triggered from inside OnEnable does not call it a second
    // time.
    c->enableCalled_ = true;
    c->OnEnable();
  } else if (!shouldBeEnabled && c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
}

void World::RefreshActive(GameObject* root) {
  if (root->IsDestroyed()) return;
  bool active = root->activeInHierarchy();
  // Objects still being built are left to EndBuild, but the walk goes on to their children, which
  // may be older objects.
  if (!root->createdInBuild_) {
    // Copy: callbacks may add components.
    std::vector<std::shared_ptr<Component>> components = root->components_;
    for (auto& c : components) RefreshComponent(c.get(), active);
    // Routines are stopped for good when the object goes inactive; activating it again does not
    // resume them.
    if (!active) {
      for (auto& c : components) StopRoutines(c.get());
    }
  }
  std::vector<Transform*> children = root->transform().children();
  for (Transform* child : children) RefreshActive(child->gameObject());
}

// Flags the whole subtree at once, so children count as destroyed before their callbacks run.
// Components are flagged later, in FinishDestroy.
void World::MarkDestroyed(GameObject* object) {
  StructureChanged();
  object->destroyed_ = true;
  for (Transform* child : object->transform().children()) MarkDestroyed(child->gameObject());
}

void World::Destroy(GameObject* object) {
  if (!object || object->IsDestroyed()) return;
  MarkDestroyed(object);
  // Only the top object is queued, because FinishDestroy goes down to the children itself.
  pendingDestroyObjects_.push_back(object);
}

void World::Destroy(Component* component) {
  if (!component || component->IsDestroyed()) return;
  StructureChanged();
  component->destroyed_ = true;
  pendingDestroyComponents_.push_back(component);
}

void World::DestroyImmediate(GameObject* object) {
  if (!object) return;
  // An object already queued by Destroy may be finished early here; when the queue reaches it,
  // FinishDestroy no longer finds it in objects_ and returns.
  if (!object->destroyed_) MarkDestroyed(object);
  FinishDestroy(object);
}

void World::DestroyNow(GameObject* object) { DestroyImmediate(object); }

void World::FinishDestroy(Component* c) {
  if (!c->gameObject_) return;
  StructureChanged();
  // The callbacks run while the component is still attached, OnDisable before OnDestroy. A
  // component that never woke gets neither.
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
  if (c->awoken_) c->OnDestroy();
  StopRoutines(c);
  ordered_.erase(std::remove(ordered_.begin(), ordered_.end(), c), ordered_.end());
  for (size_t id : listedTypes_) {
    TypeList& list = typeLists_[id];
    if (list.matches(c)) std::erase(list.items, c);
  }
  if (c->started_) {
    fixedList_.Remove(c);
    updateList_.Remove(c);
    lateList_.Remove(c);
  } else {
    std::erase(unstarted_, c);
  }
  auto& list = c->gameObject_->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  if (it != list.end()) {
    // Keeps the component allocated after it leaves its object, since a callback on the stack or
    // startScratch_ may still point to it.
    graveyard_.push_back(*it);
    list.erase(it);
  }
}

void World::FinishDestroy(GameObject* object) {
  auto it = std::find_if(objects_.begin(), objects_.end(), [object](const auto& p) { return p.get() == object; });
  if (it == objects_.end()) return;  // Already gone
  StructureChanged();
  std::shared_ptr<GameObject> keep = *it;
  graveyard_.push_back(keep);
  // Removed before any callback runs, so a nested DestroyImmediate on the same object ends at the
  // lookup above.
  objects_.erase(it);

  std::vector<std::shared_ptr<Component>> components = object->components_;
  for (auto& c : components) {
    c->destroyed_ = true;
    FinishDestroy(c.get());
  }
  std::vector<Transform*> children = object->transform().children();
  // Children come after the object's own components, so a parent's OnDestroy runs before those of
  // its children.
  for (Transform* child : children) FinishDestroy(child->gameObject());

  Transform& t = object->transform();
  t.ForgetBelow();
  if (t.parent_) {
    auto& siblings = t.parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &t), siblings.end());
    t.parent_ = nullptr;
  }
  t.children_.clear();
  object->UpdateActiveInHierarchy();
  // An object destroyed during its own build must leave this list, or EndBuild would still follow
  // the pointer.
  builtObjects_.erase(std::remove(builtObjects_.begin(), builtObjects_.end(), object), builtObjects_.end());
}

void World::ProcessPendingDestroys() {
  // OnDisable and OnDestroy may queue further destroys, so each round swaps the queues out and the
  // loop runs until both stay empty.
  while (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty()) {
    std::vector<Component*> components;
    components.swap(pendingDestroyComponents_);
    for (Component* c : components) FinishDestroy(c);
    std::vector<GameObject*> objects;
    objects.swap(pendingDestroyObjects_);
    for (GameObject* o : objects) FinishDestroy(o);
  }
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // The mark goes on the root because ActivateScene tests only roots; keeping a child therefore
  // keeps its whole tree.
  object->transform().root()->gameObject()->kept_ = true;
}

GameObject* World::Find(std::string_view nameOrPath) const {
  // "A/B/C" splits at the first slash into root "A" and path "B/C" below it. Roots sharing the
  // name are tried in creation order until one leads to an active object. A name without a slash
  // matches at any depth.
  size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    std::string_view rootName = nameOrPath.substr(0, slash);
    std::string_view rest = nameOrPath.substr(slash + 1);
    for (const auto& o : objects_) {
      if (o->IsDestroyed() || o->transform().parent() || o->name != rootName || !o->activeSelf()) continue;
      Transform* t = o->transform().Find(rest);
      if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
  }
  for (const auto& o : objects_) {
    if (!o->IsDestroyed() && o->name == nameOrPath && o->activeInHierarchy()) return o.get();
  }
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_) {
    if (!o->IsDestroyed() && o->tag == tag && o->activeInHierarchy()) return o.get();
  }
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_) {
    if (!o->IsDestroyed() && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
  }
  return out;
}

std::vector<GameObject*> World::RootObjects() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_) {
    if (!o->IsDestroyed() && !o->transform().parent()) out.push_back(o.get());
  }
  return out;
}

void World::BeginBuild() { ++buildDepth_; }

void World::EndBuild() {
  assert(buildDepth_ > 0);
  // Builds may nest; only the outermost end wakes the objects, in creation order.
  if (--buildDepth_ > 0) return;
  std::vector<GameObject*> built;
  built.swap(builtObjects_);
  // All marks are cleared before the first Awake, so an Awake that adds a component to another
  // built object, or activates it, takes effect at once.
  for (GameObject* o : built) o->createdInBuild_ = false;
  for (GameObject* o : built) {
    // Tested again for each object, as an earlier Awake may have destroyed it or switched it off.
    if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
    std::vector<std::shared_ptr<Component>> components = o->components_;
    for (auto& c : components) RefreshComponent(c.get(), o->activeInHierarchy());
  }
}

// --- Frame loop ---

void World::AddSystem(System* system) {
  if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void World::RemoveSystem(System* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

template <class F>
void World::ForEachSystem(F&& f) {
  // On a copy: a system may add or remove systems while it is called.
  constexpr size_t kInline = 16;
  System* inlineCopy[kInline];
  std::vector<System*> heapCopy;
  System** list = inlineCopy;
  size_t n = systems_.size();
  // Up to 16 systems are copied to the stack, which spares an allocation on each of the several
  // calls per frame; 17 or more go to the heap.
  if (n <= kInline) {
    std::copy(systems_.begin(), systems_.end(), inlineCopy);
  } else {
    heapCopy = systems_;
    list = heapCopy.data();
  }
  // A system added during the round is first called in the next one. One removed during the round
  // still gets this call, so it must outlive the round.
  for (size_t i = 0; i < n; ++i) f(list[i]);
}

template <class F>
void World::RunPhase(PhaseList& list, uint8_t lack, F&& call) {
  list.Compact();
  // Nothing joins a list while it is walked: components join when they start, before the
  // frame's first callback.
  size_t n = list.items.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list.items[i];
    // A null slot is a component destroyed during this walk. Disabled components are passed over
    // but stay listed, so they run again once enabled.
    if (!c || !c->isActiveAndEnabled()) continue;
    call(c);
    // Each phase has its own bit: a component without Update leaves updateList_ after one call but
    // keeps its place in the other two lists.
    if (c->lacks_ & lack) {
      // The base callback ran: this component has no work in this callback.
      list.items[i] = nullptr;
      list.holes = true;
    }
  }
}

void World::Tick(float frameSeconds) {
  MakeCurrent();
  TimeState& t = time_;
  // NaN and infinity count as 0, as do negative lengths. With the default cap a 0.5 s frame counts
  // as 1/3 s, and at time scale 2 it advances game time by 2/3 s.
  float frame = std::isfinite(frameSeconds) ? std::clamp(frameSeconds, 0.0f, t.maximumDeltaTime) : 0.0f;
  t.unscaledDeltaTime = frame;
  t.deltaTime = frame * t.timeScale;
  t.unscaledTime += frame;
  t.time += t.deltaTime;
  t.frameCount += 1;

  // A new load reaches 0.9 in the first Tick after the request. The scene itself is built in one
  // go at the end of a Tick, once activation is allowed.
  for (auto& op : asyncLoads_) {
    if (!op->done_ && op->progress_ < 0.9f) {
      op->framesLoading_ += 1;
      op->progress_ = 0.9f;
    }
  }
  ForEachSystem([this](System* s) { s->BeginFrame(*this); });

  // Start, once, before the first Update (and before this frame's fixed steps). Components
  // added meanwhile start next frame.
  if (startPending_) {
    // Cleared before the loop, so a component attached or enabled by a Start sets it again for the
    // next frame.
    startPending_ = false;
    startScratch_ = unstarted_;
  } else {
    startScratch_.clear();
  }
  bool started = false;
  for (Component* c : startScratch_) {
    if (c->IsDestroyed() || !c->awoken_ || c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    started = true;
    // Listed before Start is called, so the component gets its first FixedUpdate, Update and
    // LateUpdate in this same frame if those phases run.
    fixedList_.Insert(c);
    updateList_.Insert(c);
    lateList_.Insert(c);
    c->Start();
  }
  // One pass after the loop, not an erase per start. Components destroyed meanwhile can still be
  // read here, as the graveyard holds them.
  if (started) std::erase_if(unstarted_, [](const Component* c) { return c->started_; });

  t.fixedStepsThisFrame = 0;
  const double epsilon = 1e-9;
  // The epsilon keeps rounding from putting off a step that is due exactly now. With 0.02 s steps,
  // game time 0.05 runs steps at 0.02 and 0.04 and leaves 0.01 s for the next frame.
  while (t.fixedTime + t.fixedDeltaTime <= t.time + epsilon) {
    // With the defaults, 50 steps of 0.02 s, one frame simulates at most 1 s of game time.
    if (t.fixedStepsThisFrame >= t.maxFixedStepsPerFrame) {
      t.fixedTime = t.time;  // Drop the rest of a long hitch
      break;
    }
    t.fixedTime += t.fixedDeltaTime;
    // While this is set, Time::deltaTime and Time::time report the fixed clock to components,
    // systems and routines alike.
    t.inFixedStep = true;
    RunPhase(fixedList_, Component::kNoFixedUpdate, [](Component* c) { c->FixedUpdate(); });
    ForEachSystem([this, &t](System* s) { s->FixedStep(*this, t.fixedDeltaTime); });
    ResumeRoutines(WaitState::Kind::FixedStep);
    t.inFixedStep = false;
    t.fixedStepsThisFrame += 1;
  }

  RunPhase(updateList_, Component::kNoUpdate, [](Component* c) { c->Update(); });
  // In this pass NextFrame stands for every wait except fixed step and end of frame, so timed
  // waits and predicates are tested here too.
  ResumeRoutines(WaitState::Kind::NextFrame);
  RunPhase(lateList_, Component::kNoLateUpdate, [](Component* c) { c->LateUpdate(); });
  ForEachSystem([this](System* s) { s->Render(*this); });
  ResumeRoutines(WaitState::Kind::EndOfFrame);
  ForEachSystem([this](System* s) { s->EndFrame(*this); });

  // Destroys asked for during the frame are carried out after rendering and before a scene change,
  // so their callbacks still see the old scene.
  ProcessPendingDestroys();

  // A finished background load activates first, then a load asked for this frame.
  for (size_t i = 0; i < asyncLoads_.size(); ++i) {
    // Walked by index with a reference of its own, because a scene builder may call LoadSceneAsync
    // and grow the vector. Such a new load is still at progress 0 and waits for the next Tick.
    std::shared_ptr<AsyncOperation> op = asyncLoads_[i];
    if (!op->done_ && op->progress_ >= 0.9f && op->allowSceneActivation) {
      // If the table no longer holds the number, the load still ends as done, without a scene
      // change.
      if (const SceneInfo* info = scenes_.Find(op->scene_)) ActivateScene(*info);
      op->progress_ = 1.0f;
      op->done_ = true;
    }
  }
  asyncLoads_.erase(std::remove_if(asyncLoads_.begin(), asyncLoads_.end(), [](auto& op) { return op->done_; }),
                    asyncLoads_.end());
  if (pendingScene_) {
    const SceneInfo* info = pendingScene_;
    // Cleared first, so a LoadScene made by the new scene's builder or Awakes is kept for the next
    // Tick.
    pendingScene_ = nullptr;
    ActivateScene(*info);
  }
  ProcessPendingDestroys();

  // Within a frame routines_ only grows until this point, which lets the loops elsewhere walk it
  // by index while routines run.
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& r) { return r->done || r->stopped; }),
                  routines_.end());
  // Must come last: it may free objects that startScratch_, the phase walks and running callbacks
  // pointed to.
  graveyard_.clear();
}

void World::DispatchEvent(const SDL_Event& event) {
  ForEachSystem([this, &event](System* s) { s->HandleEvent(*this, event); });
}

void World::SendApplicationPause(bool paused) {
  for (Component* c : Snapshot()) {
    // Tested right before each call, so a component switched off by an earlier handler is skipped.
    if (c->isActiveAndEnabled()) c->OnApplicationPause(paused);
  }
}

void World::SendApplicationFocus(bool focused) {
  for (Component* c : Snapshot()) {
    if (c->isActiveAndEnabled()) c->OnApplicationFocus(focused);
  }
}

void World::SendApplicationQuit() {
  for (Component* c : Snapshot()) {
    if (c->isActiveAndEnabled()) c->OnApplicationQuit();
  }
}

// --- Scenes ---

bool World::LoadScene(int number) {
  const SceneInfo* info = scenes_.Find(number);
  if (!info) {
    Log::EngineWarning(fmt::format("scene refused: no scene number {}", number));
    return false;
  }
  // Only noted here; the switch happens at the end of Tick. A second request in the same frame
  // replaces the first.
  pendingScene_ = info;
  return true;
}

bool World::LoadScene(std::string_view name) {
  const SceneInfo* info = scenes_.Find(name);
  if (!info) {
    Log::EngineWarning(fmt::format("scene refused: no scene named \"{}\"", name));
    return false;
  }
  pendingScene_ = info;
  return true;
}

bool World::LoadSceneNow(int number) {
  const SceneInfo* info = scenes_.Find(number);
  if (!info) {
    Log::EngineWarning(fmt::format("scene refused: no scene number {}", number));
    return false;
  }
  // Switches inside the call, without waiting for the end of a frame. The old objects stay
  // allocated in the graveyard until a Tick ends.
  ActivateScene(*info);
  ProcessPendingDestroys();
  return true;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(int number) {
  const SceneInfo* info = scenes_.Find(number);
  if (!info) {
    Log::EngineWarning(fmt::format("scene refused: no scene number {}", number));
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->scene_ = info->number;
  // The world holds its own reference, so the load goes on even if the caller drops the returned
  // one.
  asyncLoads_.push_back(op);
  return op;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string_view name) {
  const SceneInfo* info = scenes_.Find(name);
  if (!info) {
    Log::EngineWarning(fmt::format("scene refused: no scene named \"{}\"", name));
    return nullptr;
  }
  return LoadSceneAsync(info->number);
}

void World::ActivateScene(const SceneInfo& scene) {
  // Copy what the builder needs: registering scenes from a builder may move the table.
  SceneInfo info = scene;
  for (GameObject* root : RootObjects()) {
    // A root already destroyed by an earlier root's callback is no longer in objects_, so this
    // call does nothing for it.
    if (!root->kept_) DestroyNow(root);
  }
  ProcessPendingDestroys();
  // Set before the build, so the builder and the Awakes already see the new scene as the active
  // one.
  active_.number = info.number;
  active_.name = info.name;
  active_.loadCount += 1;
  BeginBuild();
  if (info.build) info.build(*this);
  // Runs the Awakes before the handlers below are called, unless an outer build is still open.
  // Start comes later, from Tick.
  EndBuild();
  Log::Engine(fmt::format("scene active: {} {}", info.number, info.name));
  // A handler may add or remove handlers; those take effect from the next load.
  auto handlers = sceneLoadedHandlers_;
  for (const auto& entry : handlers) {
    const int handle = entry.first;
    // The copy still holds handlers removed meanwhile, so the live list is asked before each call:
    // one removed by an earlier handler is skipped within this load.
    if (std::any_of(sceneLoadedHandlers_.begin(), sceneLoadedHandlers_.end(),
                    [handle](const auto& h) { return h.first == handle; })) {
      entry.second(active_);
    }
  }
}

int World::AddSceneLoadedHandler(std::function<void(const ActiveScene&)> handler) {
  if (!handler) return 0;
  sceneLoadedHandlers_.emplace_back(nextSceneLoadedHandle_, std::move(handler));
  return nextSceneLoadedHandle_++;
}

void World::RemoveSceneLoadedHandler(int handle) {
  std::erase_if(sceneLoadedHandlers_, [&](const auto& h) { return h.first == handle; });
}

// --- Routines ---

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
  auto handle = routine.Release();
  if (!handle) return {};
  if (!owner || owner->IsDestroyed() || !owner->gameObject()->activeInHierarchy()) {
    // No RoutineState owns the frame yet, so a refused routine must be freed here or it would
    // leak.
    handle.destroy();
    Log::EngineWarning("routine refused: its owner is destroyed or inactive");
    return {};
  }
  auto state = std::make_shared<RoutineState>();
  state->handle = handle;
  state->owner = owner;
  state->world = this;
  handle.promise().state = state.get();
  // Stored before the first Resume, so StopRoutines called from the routine's own body can find
  // it. Resume then runs the body up to its first wait, inside this call.
  routines_.push_back(state);
  Resume(state);
  return RoutineHandle(state);
}

void World::StopRoutines(Component* owner) {
  for (size_t i = 0; i < routines_.size(); ++i) {
    std::shared_ptr<RoutineState> r = routines_[i];
    if (r->owner != owner || r->done || r->stopped) continue;
    r->stopped = true;
    // A routine that stops itself is still executing, and its frame cannot be destroyed under it.
    // Resume does that once control comes back.
    if (!r->running) r->Destroy();
  }
}

void World::Resume(const std::shared_ptr<RoutineState>& r) {
  std::shared_ptr<RoutineState> keep = r;
  // The old wait is cleared before the body runs, so only a wait set during this run counts
  // afterwards.
  keep->wait = WaitState{};
  keep->running = true;
  keep->handle.resume();
  keep->running = false;
  if (keep->stopped || keep->done || keep->handle.done()) {
    keep->Destroy();
    // A routine that awaited this one carries on in the same frame.
    for (size_t i = 0; i < routines_.size(); ++i) {
      std::shared_ptr<RoutineState> waiter = routines_[i];
      if (waiter->wait.kind == WaitState::Kind::Other && waiter->wait.other == keep && !waiter->done &&
          !waiter->stopped && !waiter->running && waiter->handle) {
        // This can chain: if C ends, B waiting on C resumes, and if B then ends as well, A waiting
        // on B resumes within the same call.
        Resume(waiter);
      }
    }
  }
}

bool World::RoutineReady(const RoutineState& r, WaitState::Kind phase) const {
  const WaitState& w = r.wait;
  const double epsilon = 1e-9;
  switch (phase) {
    case WaitState::Kind::FixedStep:
      return w.kind == WaitState::Kind::FixedStep;
    case WaitState::Kind::EndOfFrame:
      return w.kind == WaitState::Kind::EndOfFrame;
    default:
      break;
  }
  // A wait with frame 7 cannot end before frameCount is 8, even if its time has already come, so a
  // zero delay still lasts until the next frame.
  bool laterFrame = time_.frameCount > w.frame;
  switch (w.kind) {
    case WaitState::Kind::NextFrame: return laterFrame;
    // At time scale 0 game time stands still and so do these waits, while RealTime waits go on.
    case WaitState::Kind::GameTime: return laterFrame && time_.time + epsilon >= w.until;
    case WaitState::Kind::RealTime: return laterFrame && time_.unscaledTime + epsilon >= w.until;
    case WaitState::Kind::Until: return laterFrame && w.predicate && w.predicate();
    // Needed for a routine stopped while suspended: StopRoutines does not wake its waiters, so
    // they carry on at the next pass after Update.
    case WaitState::Kind::Other: return !w.other || w.other->done || w.other->stopped;
    default: return false;
  }
}

void World::ResumeRoutines(WaitState::Kind phase) {
  // The count is taken first, so routines started during this pass are not reached by it;
  // StartRoutine has already run them up to their first wait.
  size_t count = routines_.size();
  for (size_t i = 0; i < count && i < routines_.size(); ++i) {
    std::shared_ptr<RoutineState> r = routines_[i];
    if (r->done || r->stopped || r->running || !r->handle) continue;
    if (RoutineReady(*r, phase)) Resume(r);
  }
}

}  // namespace engine
