#include "game/frame/startup/TestSceneLoader.h"

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace game {

namespace {

// A hot key by its place on the keyboard: the digits of the top row, the letters.
engine::Key KeyOf(char key) {
  if (key == '0') return SDL_SCANCODE_0;
  if (key >= '1' && key <= '9') return static_cast<engine::Key>(SDL_SCANCODE_1 + (key - '1'));
  if (key >= 'A' && key <= 'Z') return static_cast<engine::Key>(SDL_SCANCODE_A + (key - 'A'));
  return SDL_SCANCODE_UNKNOWN;
}

}  // namespace

void TestSceneLoader::Start() {
  if (_instance && _instance.get() != this) {
    world().Destroy(gameObject());
    return;
  }
  _instance = this;
  world().DontDestroyOnLoad(gameObject());
}

void TestSceneLoader::Update() {
  if (!engine::Application::isDebugBuild()) return;
  struct HotKey {
    char key;
    const char* scene;
  };
  static constexpr HotKey keys[] = {{'1', "DriftTrack1"}, {'2', "Menu"}, {'3', "MenuWorld"}, {'0', "EmptyTest"}};
  for (const HotKey& k : keys) {
    if (KeyWentDown(k.key)) {
      world().LoadScene(std::string_view(k.scene));
      Cleanup();
    }
  }
  if (KeyWentDown('C')) Cleanup();
}

bool TestSceneLoader::KeyWentDown(char key) {
  if (keyWentDown) return keyWentDown(key);
  const engine::InputSystem* input = world().FindSystem<engine::InputSystem>();
  return input && input->GetKeyDown(KeyOf(key));
}

void TestSceneLoader::Cleanup() {
  // Resources are read on demand and not cached, so there is nothing to unload yet.
  ++*cleanups_;
}

}  // namespace game
