#pragma once
// The pop-up texts of course-element awards ("+500") and of tricks and finished missions: two 3D
// texts that ease in and then at once ease out again. The texts and their fades are kept by the
// world, not by an instance, so the static calls work with or without one in the scene and carry
// over between scenes of one world until an instance is made, which clears them.

#include <string>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/GameServices.h"

namespace engine {
class TextMesh;
}

namespace game {

class BonusDisplay : public engine::Behaviour {
 public:
  static constexpr float FADE_IN_TIME = 0.5f;   // Declared; the fades ease by 2 x frame time
  static constexpr float FADE_OUT_TIME = 0.5f;

  // An award: "+" and the number, or "+" and the text.
  static void AddBonus(int bonus, float time = 0.0f);
  static void AddBonus(const std::string& bonus, float time = 0.0f);
  // A named trick with its award; nothing at all while a trick text still shows.
  static void AddTrick(const std::string& trickName, int bonus);
  // A finished or unlocked mission's text (the award text is left alone).
  static void MissionComplete(const std::string& trickName);
  // Clears the texts and fades (a new instance does this too).
  static void ResetState();

  void Awake() override;
  void Update() override;

  engine::Ref<engine::TextMesh> textMeshBonus;
  engine::Ref<engine::TextMesh> textMeshTrick;
  engine::Vec4 bonusColor{1.0f};
  engine::Vec4 trickColor{1.0f};

  static inline const WorldLocal<float> bonusTextAlpha;
  static inline const WorldLocal<float> trickTextAlpha;
  static inline const WorldLocal<bool> isBonusFadingIn;
  static inline const WorldLocal<bool> isBonusFadingOut;
  static inline const WorldLocal<bool> isTrickFadingIn;
  static inline const WorldLocal<bool> isTrickFadingOut;
  static inline const WorldLocal<std::string> bonusAmount;
  static inline const WorldLocal<std::string> trickDisplay;

  // One frame of a text's fade: ease in, and once in, begin easing out.
  static void FadeStep(float& alpha, bool& fadingIn, bool& fadingOut, float dt);
};

}  // namespace game
