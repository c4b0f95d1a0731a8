#pragma once
// A fresh world for the game frame's tests: the data folder, the cloud and the store service in a
// fresh temporary folder and memory preferences (the engine's process settings). The game's own
// state is the world's, so a fresh world brings a fresh save dictionary, game state and sign-in.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/StoreService.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/input/VibrationSingleton.h"
#include "game/frame/platform/BrimbleSocial.h"
#include "game/frame/save/CloudSave.h"
#include "game/frame/platform/Platform.h"
#include "game/frame/platform/PlatformMobile.h"
#include "support/Fixtures.h"

namespace testsupport {

// The current world's rumble service, made on an object of its own when the scene has none.
inline game::VibrationSingleton& Rumble() {
  if (game::VibrationSingleton* known = game::VibrationSingleton::instance()) return *known;
  return *game::BuildVibrationObject(engine::World::Current())->GetComponent<game::VibrationSingleton>();
}

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Application::SetDebugBuild(true);
    engine::Clock::UseSteadyClock(false);
    engine::Application::SetPersistentDataPath(dir.path());
    engine::Preferences::Use(engine::MakeMemoryPreferences());
    engine::StoreService::ResetSettings();
    engine::StoreService::SetFolder(dir.path() / "store");
    world = std::make_unique<engine::World>();
  }
  void TearDown() override {
    world.reset();
    engine::StoreService::ResetSettings();
    engine::Preferences::Use(engine::MakeMemoryPreferences());
  }

  // A fresh world and store inside one test (for tables of cases).
  void Fresh() {
    TearDown();
    SetUp();
  }

  game::PlatformMobile* platform() { return dynamic_cast<game::PlatformMobile*>(game::Platform::Get()); }

  // Runs whole frames until `seconds` of unscaled time have passed.
  void Advance(double seconds) {
    int frames = static_cast<int>(std::ceil(seconds * 64.0 - 1e-9));
    Step(*world, frames);
  }

  TempDir dir;
  std::unique_ptr<engine::World> world;
};

}  // namespace testsupport
