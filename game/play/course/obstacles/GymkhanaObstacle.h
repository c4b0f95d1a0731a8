#pragma once
// The shared life of the course's scoring obstacles (clipping points, donut and spin zones): a
// state, a red "Target" look while the obstacle can be used and a white one while it cools down,
// and the 3D texts beside it that fade in and out with the cooldown. The look and the texts are
// found under the obstacle's parent object, the root of its prefab.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Collider;
class Material;
class MeshRenderer;
class TextMesh;
}  // namespace engine

namespace game {

class GymkhanaObstacle : public engine::Behaviour {
 public:
  enum CURRENT_STATE { IDLE = 0, ACTIVE = 1, FADING = 2, COMPLETE = 3, COOLDOWN = 4 };

  static constexpr float kFadeTime = 1.0f;      // s from red to white and back
  static constexpr float kCooldownWait = 5.0f;  // s white between the fades

  CURRENT_STATE currentState = IDLE;
  int32_t POINTS = 99;
  float fadeWaitTime = 0.0f;
  float fadingDeltaTime = 0.0f;
  float timeSinceLastProgressSound = 0.0f;
  std::vector<engine::Ref<engine::TextMesh>> textMeshes;
  std::vector<engine::Ref<engine::MeshRenderer>> targetMeshes;
  std::shared_ptr<engine::Material> redMaterial;
  std::shared_ptr<engine::Material> whiteMaterial;

  // Virtual operations in slot order.
  void Start() override;
  void Update() override;
  virtual void UpdateIdle() = 0;
  virtual void UpdateActive(engine::Collider& other) = 0;
  virtual void UpdateFading() = 0;
  virtual void UpdateComplete() = 0;
  virtual void UpdateProgressAudio(float /*newAngle*/) {}

  // Finds the texts and the red targets under the parent, and the two colour sources.
  void InitMeshes();
  void SetState(int state);

  // Cooldowns: white (with the texts shown) for a while, then red and IDLE again.
  engine::Routine CooldownWithText();
  engine::Routine CooldownWithoutText();
  engine::Routine FadeInText();
  engine::Routine FadeOutText();
  engine::Routine FadeToWhite();
  engine::Routine FadeToRed();

 protected:
  // The start step shared by the kinds.
  void StartObstacle();

 private:
  void SetTextAlpha(float alpha);
  engine::Routine FadeTargets(bool toWhite);
};

}  // namespace game
