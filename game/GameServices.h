#pragma once
// The game's process state has one owner: the GameServices of the engine World, one of the
// world's own systems (World::GetOrCreateSystem), made on first use and destroyed with the world
// after every object of it, so OnDestroy and the write-behind still reach it. It holds every
// value the game keeps for the whole run: the save dictionary and its write-behind counters, the
// game state, the message queue, the listener lists, the cloud copy's variables, the start-up
// flags and the handles of the one-instance services. A new World therefore starts with fresh
// game state, and nothing has to be reset by hand between runs or tests.
//
// Game code keeps its static calls (SaveGame::SetInt, GameStates::currentState, Platform::Get,
// GameMessageDisplay::AddMessage, ...). Behind them each value is declared as a WorldLocal<T>:
// a constant class static that holds no value itself, only the key under which every world keeps
// its own one. A subsystem adds state by declaring one more WorldLocal beside its code.
//
// With no current world (a test between two worlds, a tool that makes none), the statics reach a
// stand-in kept by the process instead: nothing crashes, and what is read and written there is
// the stand-in's own. The stand-in is emptied each time a world makes its services, so nothing
// done without a world ever reaches a world. Statics that make a component (a platform, a fade
// service) still need a current world; without one the save store answers its defaults and
// drops its writes.

#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

class GameServices final : public engine::System {
 public:
  GameServices();  // A world's services; making them empties the stand-in
  ~GameServices() override;
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  // The current world's services, or the stand-in when no world is current.
  static GameServices& Current();
  // A world's own services.
  static GameServices& Of(engine::World& world);

  // The value kept under `key`, made on first use from `make` (T{} without one). A value's
  // destructor must not call back into the game's statics: it runs while its world ends.
  template <class T>
  T& Value(const void* key, T (*make)());

 private:
  struct StandInTag {};
  explicit GameServices(StandInTag) {}
  static GameServices& StandIn();
  // Destroys the values, newest first.
  void Clear();

  struct Box {
    virtual ~Box() = default;
  };
  template <class T>
  struct TypedBox final : Box {
    explicit TypedBox(T v) : value(std::move(v)) {}
    T value;
  };

  std::unordered_map<const void*, Box*> index_;
  std::vector<std::pair<const void*, std::unique_ptr<Box>>> boxes_;  // In the order made
};

template <class T>
T& GameServices::Value(const void* key, T (*make)()) {
  if (auto it = index_.find(key); it != index_.end()) return static_cast<TypedBox<T>*>(it->second)->value;
  auto box = std::make_unique<TypedBox<T>>(make ? make() : T{});
  T& value = box->value;
  index_.emplace(key, box.get());
  boxes_.emplace_back(key, std::move(box));
  return value;
}

// A value every world keeps for itself, reached like a class static: `currentState = PAUSED`
// writes the current world's value, `if (showHintOnLoad)` reads it, `*flags` and `flags->field`
// reach it in place, and a kept function is tested and called as `if (seam) seam()`. Declare it
// `static inline const` in a class or `const` in a source file.
template <class T>
class WorldLocal {
 public:
  constexpr WorldLocal() = default;                         // Every world starts with T{}
  constexpr explicit WorldLocal(T (*make)()) : make_(make) {}  // ... or with what make() gives
  WorldLocal(const WorldLocal&) = delete;
  WorldLocal& operator=(const WorldLocal&) = delete;

  T& operator*() const { return GameServices::Current().Value<T>(this, make_); }
  // A kept pointer is followed; any other value is reached in place.
  auto operator->() const {
    if constexpr (std::is_pointer_v<T>) {
      return **this;
    } else {
      return &**this;
    }
  }
  operator T&() const { return **this; }
  // A kept function (a seam) is tested and called like one.
  explicit operator bool() const
    requires std::is_class_v<T> && std::is_constructible_v<bool, T&>
  {
    return static_cast<bool>(**this);
  }
  template <class... A>
    requires std::is_invocable_v<T&, A...>
  decltype(auto) operator()(A&&... args) const {
    return (**this)(std::forward<A>(args)...);
  }
  const WorldLocal& operator=(T value) const {
    **this = std::move(value);
    return *this;
  }
  // The value of a given world (a component's own, whichever world is current).
  T& in(engine::World& world) const { return GameServices::Of(world).Value<T>(this, make_); }

 private:
  T (*make_)() = nullptr;
};

// The world's one instance of a component, reached like an engine::Ref: `i.get()`, `i->field`,
// `if (!i)`, `i = this`. It reads empty once the component is destroyed, and in a new world.
template <class T>
class WorldLocal<engine::Ref<T>> {
 public:
  constexpr WorldLocal() = default;
  WorldLocal(const WorldLocal&) = delete;
  WorldLocal& operator=(const WorldLocal&) = delete;

  T* get() const { return handle().get(); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  const WorldLocal& operator=(T* object) const {
    handle() = object;
    return *this;
  }
  void reset() const { handle().reset(); }

 private:
  engine::Ref<T>& handle() const { return GameServices::Current().Value<engine::Ref<T>>(this, nullptr); }
};

}  // namespace game
