/*
 * Builds a stage of one camera and one helper object, whose Start asks AutoFade for the scene
 * change.
 */
#include "game/scenes/dev/FadeTestScene.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/frame/fades/AutoFade.h"

namespace game {

namespace {

class FadeOnStart : public engine::Behaviour {
 public:
  // Scene 40 is the main menu; the one-argument Vec4 makes the overlay opaque white.
  void Start() override { AutoFade::LoadLevel(40, kFadeTestFadeTime, 1.0f, engine::Vec4(1.0f)); }
};

}  // namespace

void BuildFadeTestScene(engine::World& world) {
  engine::GameObject* camera = world.CreateObject("Main Camera");
  camera->tag = "MainCamera";
  camera->AddComponent<engine::Camera>()->backgroundColor = kFadeTestBackground;
  world.CreateObject("FadeOnStart")->AddComponent<FadeOnStart>();
}

}  // namespace game
