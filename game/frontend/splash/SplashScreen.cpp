/*
 * Runs the splash as a chain of routines. Start puts the panel and the overlay in their opening
 * state, then Sequence awaits the fade, the slide and the wait for input in turn, so each begins
 * only when the one before has finished. SetPanel and Panel translate between a 3D position and
 * the panel's anchored x and y plus local z.
 */
#include "game/frontend/splash/SplashScreen.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/fades/AutoFade.h"
#include "game/frame/helpers/BrimbleDebug.h"

namespace Skarnel {

using game::BrimbleDebug;

bool AnyInputDown() {
  engine::InputSystem& input = engine::Input::system();
  if (input.anyKeyDown()) return true;
  engine::Player& player = input.player(0);
  if (player.GetAnyButtonDown()) return true;
  for (const engine::Joystick* pad : player.joysticks()) {
    if (pad->GetAnyButtonDown()) return true;
  }
  return false;
}

void SplashScreen::Start() {
  BrimbleDebug::Log("---------------------Splash Screen---------------------");
  target = engine::Vec3(0.0f);
  // The resting place is zero, so the panel starts at x -400.
  SetPanel(target - engine::Vec3(kPanelStartOffset, 0.0f, 0.0f));
  if (engine::Image* overlay = fadeInHack.get()) {
    // Over the whole screen, centred on it, in front of the rest of the splash.
    if (engine::RectTransform* rect = overlay->rectTransform()) {
      rect->Stretch();
      engine::Vec3 p = rect->transform().localPosition();
      rect->transform().SetLocalPosition(engine::Vec3(p.x, p.y, -5.0f));
    }
    overlay->color = engine::Vec4(0.0f, 0.0f, 0.0f, 1.0f);
  }
  StartRoutine(Sequence());
}

engine::Routine SplashScreen::Sequence() {
  co_await FadeIn();
  co_await SlideIn();
  co_await CheckForInput();
}

engine::Routine SplashScreen::FadeIn() {
  co_await engine::WaitSeconds{kFadeWait};
  // Counted in whole steps, so the fade lasts exactly kFadeFrames frames at any frame rate.
  int step = 0;
  float alpha = 1.0f;
  do {
    ++step;
    // Computed from the step count instead of subtracted each frame, so no rounding error builds
    // up: step 1 gives 0.9875, step 40 gives 0.5 and step 80 exactly 0, which ends the loop.
    alpha = static_cast<float>(kFadeFrames - step) * kFadeStep;
    if (engine::Image* overlay = fadeInHack.get()) overlay->SetAlpha(std::max(alpha, 0.0f));
    co_await engine::NextFrame{};
  } while (alpha > 0.0f);
  BrimbleDebug::Log("Splash Screen Fade In");
}

engine::Routine SplashScreen::SlideIn() {
  co_await engine::WaitSeconds{kSlideWait};
  engine::Vec3 from = Panel();
  float t = 0.0f;
  while (true) {
    t += engine::Time::deltaTime() / kSlideTime;
    float s = std::clamp(t, 0.0f, 1.0f);
    // Eases in and out: at s 0.25 the weight is 0.0625 * 2.5 = 0.156, so the panel has gone from
    // -400 to about -337.5.
    SetPanel(glm::mix(from, target, s * s * (3.0f - 2.0f * s)));
    // Tested after placing with the clamped s, so the last placement is exactly the target even
    // when a long frame overshoots.
    if (t > 1.0f) break;
    co_await engine::NextFrame{};
  }
  BrimbleDebug::Log("Splash Screen - Slide in Press Any Key");
}

// Tests before it waits, so a press in the frame this routine begins already counts.
engine::Routine SplashScreen::CheckForInput() {
  while (!AnyInputDown()) co_await engine::NextFrame{};
  BrimbleDebug::Log("Key Pressed: Going to Main Menu");
  game::AutoFade::LoadLevel(kMainMenuScene, 0.9f, 1.0f, engine::Vec4(1.0f));
  BrimbleDebug::Log("Splash Screen - Check for Input");
}

void SplashScreen::SetPanel(const engine::Vec3& position) {
  engine::RectTransform* panel = anyKeyToEnter.get();
  if (!panel) return;
  panel->SetAnchoredPosition(engine::Vec2(position.x, position.y));
  // Read back after anchoring, which moves local x and y; only z is replaced here.
  engine::Vec3 p = panel->transform().localPosition();
  panel->transform().SetLocalPosition(engine::Vec3(p.x, p.y, position.z));
}

engine::Vec3 SplashScreen::Panel() const {
  const engine::RectTransform* panel = anyKeyToEnter.get();
  // With no panel the slide runs from target to target and the sequence still goes on.
  if (!panel) return target;
  engine::Vec2 a = panel->anchoredPosition();
  return engine::Vec3(a.x, a.y, panel->transform().localPosition().z);
}

}  // namespace Skarnel
