/*
 * Gives course obstacles their state switching and the timed look of a cooldown. StartObstacle
 * sets IDLE and collects the texts, target meshes and colours that the fades work on, so it has to
 * run before a cooldown. Update hands idle, fading and complete frames to the subclass, while a
 * cooldown routine sets COOLDOWN at its start and IDLE at its end.
 */
#include "game/play/course/obstacles/GymkhanaObstacle.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "game/frame/helpers/BrimbleDebug.h"

namespace game {

void GymkhanaObstacle::Start() { StartObstacle(); }

void GymkhanaObstacle::StartObstacle() {
  currentState = IDLE;
  fadeWaitTime = 0.0f;
  fadingDeltaTime = 0.0f;
  InitMeshes();
}

void GymkhanaObstacle::InitMeshes() {
  // Clearing both lists first keeps a second call from adding the same meshes twice.
  textMeshes.clear();
  targetMeshes.clear();
  engine::Transform* parent = transform().parent();
  engine::GameObject* root = parent ? parent->gameObject() : gameObject();
  for (engine::TextMesh* text : root->GetComponentsInChildren<engine::TextMesh>(true)) textMeshes.emplace_back(text);
  for (engine::MeshRenderer* mesh : root->GetComponentsInChildren<engine::MeshRenderer>(true)) {
    std::shared_ptr<engine::Material> material = mesh->sharedMaterial();
    if (mesh->gameObject()->name == "Target" && material && material->name == "Red (Instance)") {
      targetMeshes.emplace_back(mesh);
    }
  }
  redMaterial = engine::Materials::Find("Materials/Red");
  whiteMaterial = engine::Materials::Find("Materials/white");
}

void GymkhanaObstacle::Update() {
  switch (currentState) {
    case IDLE: UpdateIdle(); break;
    case FADING: UpdateFading(); break;
    case COMPLETE: UpdateComplete(); break;
    // UpdateActive needs the touching collider, which a frame update does not have, so ACTIVE is
    // left to trigger callbacks; COOLDOWN is left to its routine.
    case ACTIVE:
    case COOLDOWN: break;
  }
}

void GymkhanaObstacle::SetState(int state) {
  // The check comes before the cast, so -1 or 5 logs a warning and keeps the present state.
  if (state < IDLE || state > COOLDOWN) {
    BrimbleDebug::LogWarning("No obstacle state {0}", state);
    return;
  }
  currentState = static_cast<CURRENT_STATE>(state);
}

engine::Routine GymkhanaObstacle::CooldownWithText() {
  currentState = COOLDOWN;
  // Each fade finishes before the next begins, and IDLE comes only after the last one, so the
  // obstacle stays in COOLDOWN until its targets are red again.
  co_await FadeInText();
  co_await FadeToWhite();
  co_await engine::WaitSeconds{kCooldownWait};
  co_await FadeOutText();
  co_await FadeToRed();
  currentState = IDLE;
}

engine::Routine GymkhanaObstacle::CooldownWithoutText() {
  currentState = COOLDOWN;
  co_await FadeToWhite();
  co_await engine::WaitSeconds{kCooldownWait};
  co_await FadeToRed();
  currentState = IDLE;
}

void GymkhanaObstacle::SetTextAlpha(float alpha) {
  // The material keeps the value within what a colour can be; the step counts on its own value.
  float shown = std::clamp(alpha, 0.0f, 1.0f);
  for (auto& ref : textMeshes) {
    if (engine::TextMesh* text = ref.get()) text->material()->color.w = shown;
  }
}

engine::Routine GymkhanaObstacle::FadeInText() {
  if (textMeshes.empty()) {
    BrimbleDebug::Log("Text Meshes are null");
    co_return;
  }
  float alpha = 0.05f;
  SetTextAlpha(alpha);
  // Alpha grows per frame, not per second, so the fade takes about 20 frames and its duration
  // follows the frame rate.
  while (alpha <= 1.0f) {
    co_await engine::NextFrame{};
    alpha += 0.05f;
    SetTextAlpha(alpha);
  }
}

engine::Routine GymkhanaObstacle::FadeOutText() {
  if (textMeshes.empty()) {
    BrimbleDebug::Log("Text Meshes are null");
    co_return;
  }
  float alpha = 0.98f;
  SetTextAlpha(alpha);
  // The smaller step of 0.02 makes this fade last about 50 frames, again tied to the frame rate.
  while (alpha >= 0.0f) {
    co_await engine::NextFrame{};
    alpha -= 0.02f;
    SetTextAlpha(alpha);
  }
}

engine::Routine GymkhanaObstacle::FadeToWhite() { return FadeTargets(true); }

engine::Routine GymkhanaObstacle::FadeToRed() { return FadeTargets(false); }

engine::Routine GymkhanaObstacle::FadeTargets(bool toWhite) {
  if (targetMeshes.empty()) {
    BrimbleDebug::Log("Model Meshes are null");
    co_return;
  }
  engine::Vec4 red = redMaterial ? redMaterial->color : engine::Vec4(1.0f, 0.0f, 0.0f, 1.0f);
  engine::Vec4 white = whiteMaterial ? whiteMaterial->color : engine::Vec4(1.0f);
  engine::Vec4 from = toWhite ? red : white;
  engine::Vec4 to = toWhite ? white : red;
  float elapsed = 0.0f;
  while (true) {
    float k = std::clamp(elapsed / kFadeTime, 0.0f, 1.0f);
    for (auto& ref : targetMeshes) {
      if (engine::MeshRenderer* mesh = ref.get()) {
        for (const auto& material : mesh->materials()) material->color = glm::mix(from, to, k);
      }
    }
    // Testing after painting ensures that the exact end colour is drawn: 0.25 s in, k is 0.25, and
    // the loop ends only once k has been painted at 1.
    if (k >= 1.0f) break;
    co_await engine::NextFrame{};
    elapsed += engine::Time::deltaTime();
  }
}

}  // namespace game
