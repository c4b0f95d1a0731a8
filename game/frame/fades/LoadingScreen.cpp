#include "game/frame/fades/LoadingScreen.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/frame/fades/AutoFade.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/fades/GUI_LoadingScreenHint.h"

namespace game {

bool LoadingScreen::IsLoading() { return AutoFade::IsLoadingAScene() || isLoading; }

void LoadingScreen::Start() {
  BrimbleDebug::Log("---------------------Loading Screen---------------------");
  // Resources are read on demand and not cached, so there is no unused memory to release here.
  isLoading = true;

  int number = -1;
  std::string name;
  if (AutoFade* fade = AutoFade::existing()) {
    number = fade->NavigateToScene;
    name = fade->NavigateToSceneName;
    fade->NavigateToSceneName.clear();
    fade->NavigateToScene = -1;
  }
  if (name.empty()) {
    if (number >= 0) async = world().LoadSceneAsync(number);
  } else {
    if (engine::Application::isDebugBuild()) BrimbleDebug::Log("Loading scene: " + name);
    async = world().LoadSceneAsync(std::string_view(name));
  }

  if (!async) {
    // Entered without a target (directly, or with a target the table does not know): the
    // player would wait here forever.
    BrimbleDebug::LogError("error: async is null");
    isLoading = false;
    world().LoadScene(kFallbackScene);
    return;
  }
  async->allowSceneActivation = false;
}

void LoadingScreen::Update() {
  if (!async) return;
  loadTime += engine::Time::deltaTime();
  bool hintTimeOver = !GUI_LoadingScreenHint::showHintOnLoad || loadTime > LOAD_TIME_MIN_FOR_HINT;
  if (async->progress() >= 0.9f && hintTimeOver) ActivateScene();
}

void LoadingScreen::OnDestroy() {
  // The target replaces this scene in the frame its load completes.
  if (activationAllowed_) BrimbleDebug::Log("loading finished");
}

void LoadingScreen::ActivateScene() {
  // Asked every frame until the target is in; the flash of the first request is still running
  // then, so the later ones are dropped.
  AutoFade::FadeForFun(AutoFade::kNoScene, 0.1f, 1.0f, engine::Vec4(1.0f));
  if (async) async->allowSceneActivation = true;
  activationAllowed_ = true;
  isLoading = false;
}

void BuildLoadingScene(engine::World& world) {
  engine::GameObject* screen = world.CreateObject("LoadingScreen");
  screen->AddComponent<LoadingScreen>();
  // The hint sits low on the screen, over the loading scene's dark background, in a line wide
  // enough for the longest hint in any language.
  engine::Canvas* hint = engine::CreateCanvas(world, "LoadingScreenHint");
  auto* shower = hint->gameObject()->AddComponent<GUI_LoadingScreenHint>();
  engine::RectTransform* canvas = engine::CreateUiObject(world, "Canvas", &hint->transform(), {1920.0f, 1080.0f});
  engine::RectTransform* rect =
      engine::CreateUiObject(world, "HintText", &canvas->transform(), {1500.0f, 220.0f}, {0.0f, -300.0f});
  auto* text = rect->gameObject()->AddComponent<engine::Text>();
  text->fontSize = 52.0f;
  text->color = engine::Vec4(1.0f);
  text->alignment = engine::TextAnchor::MiddleCenter;
  shower->hintText = rect->gameObject();
}

}  // namespace game
