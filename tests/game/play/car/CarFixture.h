#pragma once
// A fresh world for the player-car tests: the game frame's fixture with the log history on, the
// six car prefabs and their paints registered, and helpers that read a car's look.

#include <string>

#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/frame/FrameFixture.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/play/ReplayManager.h"
#include "game/play/car/PlayerManager.h"
#include "game/play/car/prefabs/PlayerCarPrefabs.h"

namespace testsupport {

class CarTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    world->MakeCurrent();
    game::BrimbleDebug::Initialize();
    game::PlayerCarPrefabs::Register();
    game::PlayerManager::isTransmissionAutomatic = false;
  }

  // Whether a game line holding `text` was logged.
  static bool Logged(std::string_view text) {
    for (const auto& line : game::BrimbleDebug::logs()) {
      if (line.message.find(text) != std::string::npos) return true;
    }
    return false;
  }
  static int CountLogged(std::string_view text) {
    int n = 0;
    for (const auto& line : game::BrimbleDebug::logs()) n += line.message.find(text) != std::string::npos;
    return n;
  }

  static engine::Renderer* RendererAt(engine::GameObject* car, std::string_view path) {
    engine::Transform* t = car->transform().Find(path);
    return t ? t->gameObject()->GetComponent<engine::Renderer>() : nullptr;
  }
  static engine::Vec4 BodyColor(engine::GameObject* car) {
    return RendererAt(car, "Body/Mesh/Body")->sharedMaterial()->color;
  }
  static engine::Vec4 Paint(const std::string& path) { return engine::Materials::Find(path)->color; }
  // The number of the livery shown (0 for none; -1 when more than one shows).
  static int ShownLivery(engine::GameObject* car) {
    int shown = 0;
    for (int n = 1; n <= 3; ++n) {
      engine::Transform* t = car->transform().Find("Body/Liveries/Livery" + std::to_string(n));
      if (t && t->gameObject()->activeSelf()) shown = shown == 0 ? n : -1;
    }
    return shown;
  }
  void PlayBack(int car, int color, int livery) {
    game::ReplayManager& replays = game::ReplayManager::Instance();
    replays.replayState = game::ReplayManager::ReplayState::Playback;
    replays.currentReplay = std::make_shared<game::ReplayManager::ReplayInstance>();
    replays.currentReplay->data.carIndex = car;
    replays.currentReplay->data.carColor = color;
    replays.currentReplay->data.carLivery = livery;
  }
};

}  // namespace testsupport
