/*
 * Gives game code its platform, made on first request and kept across scene loads. Get goes
 * through Create when none is held, and messages from the platform are passed on to
 * GameMessageDisplay.
 */
#include "game/frame/platform/Platform.h"

#include "engine/core/World.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/helpers/BrimbleSingleton.h"
#include "game/frame/platform/GameMessageDisplay.h"
#include "game/frame/platform/PlatformMobile.h"

namespace game {

IPlatform* Platform::Get() {
  if (!engine::World::CurrentOrNull()) return nullptr;
  if (!thePlatform) return Create();
  // The handle holds a Component, so the interface is reached by a cross-cast, which gives nullptr
  // if a replacement is not an IPlatform.
  return dynamic_cast<IPlatform*>(thePlatform.get());
}

IPlatform* Platform::Create() {
  BrimbleDebug::Log("Creating platform...");
  if (thePlatform) {
    BrimbleDebug::LogWarning("Platform already created!");
    return dynamic_cast<IPlatform*>(thePlatform.get());
  }
  engine::World& world = engine::World::Current();
  engine::GameObject* object = world.CreateObject("Platform");
  world.DontDestroyOnLoad(object);
  PlatformMobile* platform = object->AddComponent<PlatformMobile>();
  // Stored before Initialize, so a Get made during it finds this platform instead of creating a
  // second.
  thePlatform = platform;
  platform->Initialize([](const std::string& msg) { GameMessageDisplay::AddMessage(msg); });
  BrimbleDebug::Log("Platform initialized: " + ShortTypeName(typeid(*platform)));
  return platform;
}

void Platform::Replace(engine::Component* platform) { thePlatform = platform; }

bool Platform::Initialized() { return Get() != nullptr; }

}  // namespace game
