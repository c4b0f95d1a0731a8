#pragma once
// The main menu scene 40 in a fresh world with the loading scene and empty stand-ins for the
// scenes it leads to; helpers to drive its camera, press keys and read its pages.

#include <SDL.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/frame/FrameFixture.h"
#include "game/frame/controls/DefaultControls.h"
#include "game/frame/fades/AutoFade.h"
#include "game/frame/fades/LoadingScreen.h"
#include "game/frame/platform/Platform.h"
#include "game/frame/platform/PlatformMobile.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/frontend/eventselect/LeaderboardSelectOptions.h"
#include "game/frontend/eventselect/ModeSelectOptions.h"
#include "game/frontend/menu/CameraMover.h"
#include "game/frontend/menu/MainMenuScene.h"
#include "game/frontend/menu/UIStateCache.h"

namespace testsupport {

// The phone platform, noting the presence texts it is given.
class PresenceRecorder : public game::PlatformMobile {
 public:
  void SetPresence(std::string_view presence) override { presences.emplace_back(presence); }
  std::vector<std::string> presences;
};

class MainMenuTest : public FrameTest {
 protected:
  static constexpr int kMenu = 40;

  void SetUp() override {
    FrameTest::SetUp();
    world->MakeCurrent();
    game::InstallControls(*world);
    engine::GameObject* kept = world->CreateObject("Platform");
    world->DontDestroyOnLoad(kept);
    recorder = kept->AddComponent<PresenceRecorder>();
    game::Platform::Replace(recorder);
    recorder->Initialize(nullptr);
    recorder->ProcessAuthentication(false);  // The save has loaded
    world->scenes().Register(3, "Loading", [](engine::World& w) { game::BuildLoadingScene(w); });
    world->scenes().Register(kMenu, "Menu", [](engine::World& w) {
      game::BuildSoundObject(w);
      game::BuildMainMenuScene(w);
    });
    for (int scene : {2, 6, 25}) world->scenes().Register(scene, "Stage" + std::to_string(scene), [](engine::World&) {});
  }

  void OpenMenu() {
    world->LoadSceneNow(kMenu);
    Step(*world, 2);
  }

  game::CameraMover* Mover() {
    engine::GameObject* camera = world->Find("Camera");
    return camera ? camera->GetComponent<game::CameraMover>() : nullptr;
  }
  game::ModeSelectOptions* Modes() { return world->FindObjectOfType<game::ModeSelectOptions>(); }
  game::LeaderboardSelectOptions* Tracks() { return world->FindObjectOfType<game::LeaderboardSelectOptions>(); }
  engine::GameObject* Selected() {
    engine::EventSystem* events = engine::EventSystem::current();
    return events ? events->currentSelectedGameObject() : nullptr;
  }
  // The path of an object from its root ("Canvas/MainMenu/Events").
  static std::string PathOf(const engine::GameObject* o) {
    std::string path;
    for (const engine::Transform* t = o ? &o->transform() : nullptr; t; t = t->parent()) {
      path = t->gameObject()->name + (path.empty() ? "" : "/" + path);
    }
    return path;
  }
  std::string TextAt(const std::string& path) {
    engine::GameObject* o = world->Find(path);
    auto* label = o ? o->GetComponent<engine::Text>() : nullptr;
    return label ? label->text : std::string("<none>");
  }
  int SceneNumber() const { return world->activeScene().number; }

  // Runs frames until the glide has ended (at most a second).
  void Settle() {
    for (int i = 0; i < 64 && Mover() && Mover()->isAnimating; ++i) Step(*world, 1);
    Step(*world, 1);
  }

  void Key(SDL_Scancode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = key;
    world->DispatchEvent(e);
  }
  // One press: down for a frame, then up for a frame.
  void Press(SDL_Scancode key) {
    Key(key, true);
    Step(*world, 1);
    Key(key, false);
    Step(*world, 1);
  }
  // The cancel action of player 0 for one frame.
  void Cancel() {
    engine::Player& player = engine::Input::player(0);
    player.SetScriptedValue("UICancel", 1.0f);
    Step(*world, 1);
    player.SetScriptedValue("UICancel", 0.0f);
    Step(*world, 1);
  }

  PresenceRecorder* recorder = nullptr;
};

}  // namespace testsupport
