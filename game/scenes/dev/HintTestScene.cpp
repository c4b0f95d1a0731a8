/*
 * Builds a dark stage, makes sure the text and hint objects exist, then adds a helper whose Start
 * fades through black to the overworld.
 */
#include "game/scenes/dev/HintTestScene.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/frame/fades/AutoFade.h"
#include "game/frame/hints/HintManager.h"
#include "game/frame/text/Localization.h"
#include "game/scenes/SceneNames.h"

namespace game {

namespace {

class FadeToOverworld : public engine::Behaviour {
 public:
  void Start() override {
    AutoFade::LoadLevel(SceneNames::kOverworld, kHintTestFadeTime, kHintTestFadeTime, engine::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
  }
};

}  // namespace

void BuildHintTestScene(engine::World& world) {
  engine::GameObject* camera = world.CreateObject("Main Camera");
  camera->tag = "MainCamera";
  camera->AddComponent<engine::Camera>()->backgroundColor = engine::Vec4(0.05f, 0.05f, 0.08f, 1.0f);
  // Both objects are built just when missing, so entering from a world that already has them makes
  // no second copy.
  if (!Localization::i) BuildTextObject(world);
  if (!HintManager::instance()) BuildHintObject(world);
  world.CreateObject("FadeToOverworld")->AddComponent<FadeToOverworld>();
}

}  // namespace game
