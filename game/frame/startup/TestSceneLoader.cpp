#include "game/frame/startup/TestSceneLoader.h"

#include "engine/core/Application.h"
#include "engine/core/World.h"

namespace game {

std::function<bool(char)> TestSceneLoader::keyWentDown;
engine::Ref<TestSceneLoader> TestSceneLoader::_instance;
int TestSceneLoader::cleanups_ = 0;

void TestSceneLoader::Start() {
  if (_instance && _instance.get() != this) {
    world().Destroy(gameObject());
    return;
  }
  _instance = this;
  world().DontDestroyOnLoad(gameObject());
}

void TestSceneLoader::Update() {
  if (!engine::Application::isDebugBuild() || !keyWentDown) return;
  struct HotKey {
    char key;
    const char* scene;
  };
  static constexpr HotKey keys[] = {{'1', "DriftTrack1"}, {'2', "Menu"}, {'3', "MenuWorld"}, {'0', "EmptyTest"}};
  for (const HotKey& k : keys) {
    if (keyWentDown(k.key)) {
      world().LoadScene(std::string_view(k.scene));
      Cleanup();
    }
  }
  if (keyWentDown('C')) Cleanup();
}

void TestSceneLoader::Cleanup() {
  // Resources are read on demand and not cached, so there is nothing to unload yet.
  ++cleanups_;
}

}  // namespace game
