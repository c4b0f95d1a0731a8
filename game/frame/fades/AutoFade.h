#pragma once
// Every scene change after start-up goes through the fade service. The caller names the target
// scene (by number, or by name for replays) and a colour: the screen fades to the colour, the
// loading scene 3 comes in at the midpoint and the screen fades back; the loading scene then
// loads the target in the background (LoadingScreen). FadeForFun flashes a colour without any
// scene change (999) or loads a scene directly at the midpoint.
//
// Both halves of a fade last the fade-out time, on game time (so a fade does not move while the
// time scale is 0); the fade-in time is not used, and the colour's own alpha is not either: the
// overlay's opacity is `t`. Requests while a fade runs are dropped without a message.

#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/GameServices.h"

namespace engine {
class Image;
}  // namespace engine

namespace game {

class AutoFade : public engine::Behaviour {
 public:
  static constexpr int kNoScene = 999;     // FadeForFun: a flash, no scene change
  static constexpr int kLoadingScene = 3;
  static constexpr int kOverworldScene = 6;

  // The service; made on first use, on its own object "AutoFade" kept across scene loads.
  static AutoFade* Instance();
  // The service if it exists, without making it.
  static AutoFade* existing() { return m_Instance.get(); }

  static bool Fading();
  static bool IsLoadingAScene() { return isLoadingAScene; }

  // Faded scene change through the loading scene. False when dropped (a fade runs) or refused
  // (no such scene; logged, and no fade starts).
  static bool LoadLevel(int aLevelIndex, float aFadeOutTime, float aFadeInTime, const engine::Vec4& aColor);
  // By scene name (replays): both halves take aFadeInTime.
  static bool LoadLevel(std::string_view sceneName, float aFadeOutTime, float aFadeInTime, const engine::Vec4& aColor);
  // A fade without the loading scene: 999 changes no scene, any other scene loads at the midpoint.
  static bool FadeForFun(int aLevelIndex, float aFadeOutTime, float aFadeInTime, const engine::Vec4& aColor);

  // Sets the overlay to aColor at opacity aAlpha.
  void DrawQuad(const engine::Vec4& aColor, float aAlpha);
  // The overlay's colour as drawn (alpha = opacity).
  engine::Vec4 overlayColor() const;

  void Awake() override;
  void OnDestroy() override;

  int m_LevelIndex = -1;            // Loaded at the midpoint: 3, a FadeForFun scene, or -1/999 for none
  bool m_Fading = false;            // From the start of a fade until its second half ends
  int NavigateToScene = -1;         // The loading scene's target by number (-1: none)
  std::string NavigateToSceneName;  // The loading scene's target by name (empty: none)
  float t = 0.0f;                   // Overlay opacity 0..1

  // From the start of a fade until its midpoint.
  static inline const WorldLocal<bool> isLoadingAScene;

 private:
  // Validates nothing: the public entry points have.
  void StartFade(float aFadeOutTime, const engine::Vec4& aColor);
  engine::Routine Fade(float aFadeOutTime, engine::Vec4 aColor);
  // One frame of a half: t moves by the frame's share of the fade time toward `target`.
  void StepHalf(float aFadeOutTime, float target);

  engine::Ref<engine::Image> background_;  // "White_Background": the fade colour
  static inline const WorldLocal<engine::Ref<AutoFade>> m_Instance;
};

}  // namespace game
