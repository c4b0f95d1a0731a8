#pragma once
// Creates and holds the world's one platform implementation, on the persistent object "Platform".
// The platform is a component, so it needs a world: with no current world there is none.

#include "engine/core/Object.h"
#include "game/GameServices.h"
#include "game/frame/platform/IPlatform.h"

namespace game {

class Platform {
 public:
  static IPlatform* Get();      // Creates the platform first when there is none; nullptr with no world
  static IPlatform* Create();   // Once, from the entry scene; later calls keep the first
  static bool Initialized();    // Nothing in the game calls this yet; kept as the platform contract
  // Puts another implementation in place of the phone's (tests and tools); the component must
  // also be an IPlatform and should live on a kept object.
  static void Replace(engine::Component* platform);

 private:
  static inline const WorldLocal<engine::Ref<engine::Component>> thePlatform;
};

}  // namespace game
