#include "game/frame/fades/AutoFade.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiBuilder.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/fades/GUI_LoadingScreenHint.h"

namespace game {

AutoFade* AutoFade::Instance() {
  if (!m_Instance) {
    engine::GameObject* object = engine::World::Current().CreateObject("AutoFade");
    // Awake stores the instance.
    AutoFade* made = object->AddComponent<AutoFade>();
    if (!m_Instance) m_Instance = made;
  }
  return m_Instance.get();
}

bool AutoFade::Fading() {
  AutoFade* fade = m_Instance.get();
  return fade && fade->m_Fading;
}

bool AutoFade::LoadLevel(int aLevelIndex, float aFadeOutTime, float aFadeInTime, const engine::Vec4& aColor) {
  (void)aFadeInTime;
  if (Fading()) return false;
  if (!engine::World::Current().scenes().Find(aLevelIndex)) {
    BrimbleDebug::LogError("Scene change refused: no scene number {0}", aLevelIndex);
    return false;
  }
  AutoFade* fade = Instance();
  GUI_LoadingScreenHint::showHintOnLoad = aLevelIndex == kOverworldScene;
  fade->m_LevelIndex = kLoadingScene;
  fade->NavigateToScene = aLevelIndex;
  fade->NavigateToSceneName.clear();
  fade->StartFade(aFadeOutTime, aColor);
  return true;
}

bool AutoFade::LoadLevel(std::string_view sceneName, float aFadeOutTime, float aFadeInTime, const engine::Vec4& aColor) {
  (void)aFadeOutTime;
  if (Fading()) return false;
  // A name from a replay file is only ever looked up in the scene table.
  if (sceneName.empty() || !engine::World::Current().scenes().Find(sceneName)) {
    BrimbleDebug::LogError("Scene change refused: no scene named \"{0}\"", std::string(sceneName));
    return false;
  }
  AutoFade* fade = Instance();
  GUI_LoadingScreenHint::showHintOnLoad = false;  // The numbered form's test: -1 is not the overworld
  fade->m_LevelIndex = kLoadingScene;
  fade->NavigateToScene = -1;
  fade->NavigateToSceneName = std::string(sceneName);
  fade->StartFade(aFadeInTime, aColor);
  return true;
}

bool AutoFade::FadeForFun(int aLevelIndex, float aFadeOutTime, float aFadeInTime, const engine::Vec4& aColor) {
  (void)aFadeInTime;
  if (Fading()) return false;
  // A negative number changes no scene, like 999.
  if (aLevelIndex < 0) aLevelIndex = kNoScene;
  if (aLevelIndex != kNoScene && !engine::World::Current().scenes().Find(aLevelIndex)) {
    BrimbleDebug::LogError("Scene change refused: no scene number {0}", aLevelIndex);
    return false;
  }
  AutoFade* fade = Instance();
  fade->m_LevelIndex = aLevelIndex;
  fade->StartFade(aFadeOutTime, aColor);
  return true;
}

void AutoFade::DrawQuad(const engine::Vec4& aColor, float aAlpha) {
  if (engine::Image* image = background_.get()) image->color = engine::Vec4(aColor.x, aColor.y, aColor.z, aAlpha);
}

engine::Vec4 AutoFade::overlayColor() const {
  engine::Image* image = background_.get();
  return image ? image->color : engine::Vec4(0.0f);
}

void AutoFade::Awake() {
  if (m_Instance && m_Instance.get() != this) {
    world().Destroy(gameObject());
    return;
  }
  m_Instance = this;
  // A screen overlay on the top sorting layer, so the fade covers every other canvas, with one
  // full-screen image whose colour is the fade. It stretches with the screen, so a resize during
  // a fade is covered too.
  gameObject()->AddComponent<engine::RectTransform>();
  auto* canvas = gameObject()->AddComponent<engine::Canvas>();
  canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
  canvas->sortingLayer = 1;
  engine::RectTransform* rect = engine::CreateUiObject(world(), "White_Background", &transform());
  rect->Stretch();
  rect->transform().SetLocalPosition(engine::Vec3(rect->transform().localPosition().x,
                                                  rect->transform().localPosition().y, -5.0f));
  auto* image = rect->gameObject()->AddComponent<engine::Image>();
  image->raycastTarget = false;
  background_ = image;
  DrawQuad(engine::Vec4(0.0f), 0.0f);
  NavigateToScene = -1;
  t = 0.0f;
  world().DontDestroyOnLoad(gameObject());
}

void AutoFade::OnDestroy() {
  if (m_Instance.get() == nullptr || m_Instance.get() == this) {
    m_Instance.reset();
    isLoadingAScene = false;
  }
}

void AutoFade::StartFade(float aFadeOutTime, const engine::Vec4& aColor) {
  // Set before the routine's first segment so that a second request in this frame is dropped.
  m_Fading = true;
  StartRoutine(Fade(aFadeOutTime, aColor));
}

void AutoFade::StepHalf(float aFadeOutTime, float target) {
  // A half of no length (or a broken one) completes at once instead of dividing by 0.
  if (!(aFadeOutTime > 0.0f)) {
    t = target;
    return;
  }
  float step = engine::Time::deltaTime() / aFadeOutTime;
  t = std::clamp(target > t ? t + step : t - step, 0.0f, 1.0f);
}

engine::Routine AutoFade::Fade(float aFadeOutTime, engine::Vec4 aColor) {
  m_Fading = true;
  t = 0.0f;
  isLoadingAScene = true;

  // To the colour, a step after each drawn frame.
  while (t < 1.0f) {
    co_await engine::EndOfFrame{};
    StepHalf(aFadeOutTime, 1.0f);
    DrawQuad(aColor, t);
  }

  // Midpoint: the next scene, if any, replaces the current one at the end of this frame.
  if (m_LevelIndex == kNoScene) {
    m_LevelIndex = -1;
  } else if (m_LevelIndex >= 0) {
    world().LoadScene(m_LevelIndex);
  }
  isLoadingAScene = false;

  // And back.
  while (t > 0.0f) {
    co_await engine::EndOfFrame{};
    StepHalf(aFadeOutTime, 0.0f);
    DrawQuad(aColor, t);
  }
  m_Fading = false;
}

}  // namespace game
