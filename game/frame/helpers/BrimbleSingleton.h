#pragma once
// Base of persistent single-instance components: Instance() finds the component in the loaded
// scenes or makes an object for it; a second copy that appears later removes its own object.
// Subclasses call BrimbleSingleton<T>::Awake() first and stop when IsValidSingleton() is false.
// The instance is the world's own: a new world starts without one.

#include <string>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/GameServices.h"
#include "game/frame/helpers/BrimbleDebug.h"

namespace game {

// The type's own name without namespaces ("game::Foo" gives "Foo").
std::string ShortTypeName(const std::type_info& type);

template <class T>
class BrimbleSingleton : public engine::Behaviour {
 public:
  static T* Instance() {
    if (!_instance) _instance = engine::World::Current().template FindObjectOfType<T>();
    if (!_instance) {
      std::string name = ShortTypeName(typeid(T));
      BrimbleDebug::LogWarning("[BrimbleSingleton] [{0}] Instance: none found, creating a new object for it", name);
      engine::GameObject* object = engine::World::Current().CreateObject(name);
      T* made = object->AddComponent<T>();
      if (!_instance) _instance = made;
    }
    return _instance.get();
  }
  // The stored instance, without finding or creating one.
  static T* existing() { return _instance.get(); }

  bool IsValidSingleton() const { return _instance.get() == static_cast<const T*>(this); }

  void Awake() override {
    T* self = static_cast<T*>(this);
    if (_instance && _instance.get() != self) {
      BrimbleDebug::LogWarning("[BrimbleSingleton] " + ShortTypeName(typeid(T)) + " was a duplicate singleton!");
      world().Destroy(gameObject());
      return;
    }
    world().DontDestroyOnLoad(gameObject());
    _instance = self;
  }

 private:
  static inline const WorldLocal<engine::Ref<T>> _instance;
};

}  // namespace game
