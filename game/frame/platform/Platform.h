#pragma once
// Creates and holds the one platform implementation, on the persistent object "Platform".

#include "engine/core/Object.h"
#include "game/frame/platform/IPlatform.h"

namespace game {

class Platform {
 public:
  static IPlatform* Get();      // Creates the platform first when there is none
  static IPlatform* Create();   // Once, from the entry scene; later calls keep the first
  static bool Initialized();

 private:
  static engine::Ref<engine::Component> thePlatform;
};

}  // namespace game
