/*
 * Runs two independent pop-up texts through one shared fade routine. The static calls only store a
 * text, zero its alpha and raise its fade-in flag; Update later copies that state into the 3D
 * texts and advances both fades. Awake has to record the texts' colours first, because Update
 * rebuilds each colour from them.
 */
#include "game/play/hud/BonusDisplay.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"

namespace game {

void BonusDisplay::AddBonus(int bonus, float time) { AddBonus(std::to_string(bonus), time); }

void BonusDisplay::AddBonus(const std::string& bonus, float /*time*/) {
  bonusAmount = "+" + bonus;
  bonusTextAlpha = 0.0f;
  isBonusFadingIn = true;
  isBonusFadingOut = false;
}

void BonusDisplay::AddTrick(const std::string& trickName, int bonus) {
  // The exact comparison works because FadeStep stores a plain 0 when a fade ends. The return
  // comes before AddBonus, so a refused trick shows no award either.
  if (*trickTextAlpha != 0.0f) return;
  AddBonus(bonus);
  MissionComplete(trickName);
}

void BonusDisplay::MissionComplete(const std::string& trickName) {
  trickDisplay = trickName;
  trickTextAlpha = 0.0f;
  isTrickFadingIn = true;
  isTrickFadingOut = false;
}

void BonusDisplay::ResetState() {
  bonusAmount->clear();
  trickDisplay->clear();
  bonusTextAlpha = 0.0f;
  trickTextAlpha = 0.0f;
  isBonusFadingIn = false;
  isBonusFadingOut = false;
  isTrickFadingIn = false;
  isTrickFadingOut = false;
}

void BonusDisplay::Awake() {
  // The scenes give the two texts as the children "Bonus" and "Trick".
  auto child = [this](const char* name) -> engine::TextMesh* {
    engine::Transform* t = transform().Find(name);
    return t ? t->gameObject()->GetComponent<engine::TextMesh>() : nullptr;
  };
  if (!textMeshBonus) textMeshBonus = child("Bonus");
  if (!textMeshTrick) textMeshTrick = child("Trick");
  if (engine::TextMesh* bonus = textMeshBonus.get()) {
    // Saved before the alpha is cleared; Update takes only red, green and blue from it.
    bonusColor = bonus->color;
    bonus->color.w = 0.0f;
  }
  if (engine::TextMesh* trick = textMeshTrick.get()) trickColor = trick->color;
  ResetState();
}

// Each step closes a share of the remaining gap: at dt = 0.02 the rate is 0.04, so alpha goes 0,
// 0.04, 0.0784. Such steps shrink as they near the target, hence the snaps at 0.99 and 0.01. The
// clamp makes a frame of half a second or more land on the target instead of passing it.
void BonusDisplay::FadeStep(float& alpha, bool& fadingIn, bool& fadingOut, float dt) {
  float rate = std::clamp(2.0f * dt, 0.0f, 1.0f);
  if (fadingIn) {
    if (alpha < 0.99f) {
      alpha += (1.0f - alpha) * rate;
    } else {
      alpha = 1.0f;
      fadingIn = false;
      fadingOut = true;
    }
  } else if (fadingOut) {
    if (alpha > 0.01f) {
      alpha += (0.0f - alpha) * rate;
    } else {
      alpha = 0.0f;
      fadingOut = false;
    }
  }
}

void BonusDisplay::Update() {
  if (engine::TextMesh* bonus = textMeshBonus.get()) {
    bonus->text = *bonusAmount;
    bonus->color = engine::Vec4(bonusColor.x, bonusColor.y, bonusColor.z, *bonusTextAlpha);
  }
  if (engine::TextMesh* trick = textMeshTrick.get()) {
    trick->text = *trickDisplay;
    trick->color = engine::Vec4(trickColor.x, trickColor.y, trickColor.z, *trickTextAlpha);
  }
  float dt = engine::Time::deltaTime();
  FadeStep(bonusTextAlpha, isBonusFadingIn, isBonusFadingOut, dt);
  FadeStep(trickTextAlpha, isTrickFadingIn, isTrickFadingOut, dt);
}

}  // namespace game
