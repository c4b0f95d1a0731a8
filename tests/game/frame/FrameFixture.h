#pragma once
// A fresh world for the game frame's tests: the data folder, the cloud and the store service in a
// fresh temporary folder, memory preferences, the local sign-in set to answer at once, and the
// save dictionary empty.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/StoreService.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/platform/BrimbleSocial.h"
#include "game/frame/save/CloudSave.h"
#include "game/frame/platform/Platform.h"
#include "game/frame/platform/PlatformMobile.h"
#include "support/Fixtures.h"

namespace testsupport {

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Application::SetDebugBuild(true);
    engine::Clock::UseSteadyClock(false);
    engine::Application::SetPersistentDataPath(dir.path());
    engine::Preferences::Use(engine::MakeMemoryPreferences());
    engine::StoreService::ResetSettings();
    engine::StoreService::SetFolder(dir.path() / "store");
    game::CloudSave::Reset();
    game::CloudSave::SetFolder(dir.path() / "cloud");
    game::BrimbleSocial::SetFailSignIn(false);
    game::BrimbleSocial::SetAnswerDelay(0.0);
    game::PlatformMobile::saveKeys().Clear();
    world = std::make_unique<engine::World>();
  }
  void TearDown() override {
    world.reset();
    game::BrimbleDebug::Shutdown();
    game::CloudSave::Reset();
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
