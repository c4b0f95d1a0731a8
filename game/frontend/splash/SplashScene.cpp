/*
 * Builds the splash's objects in code, then hands the two that move or change, the panel and the
 * black overlay, to a SplashScreen behaviour that animates them. Ambient occlusion is wired the
 * same way: the camera gets the effect and a settings behaviour holding a reference to it.
 * Everything visible hangs under one canvas.
 */
#include "game/frontend/splash/SplashScene.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/PostEffects.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/frame/text/LocalizeMe.h"
#include "game/frame/text/Localization.h"
#include "game/frontend/splash/SplashScreen.h"
#include "game/frontend/splash/SplashSettingsCameraQualitySettings.h"

namespace game {

namespace {

using engine::Vec2;
using engine::Vec4;

const Vec4 kBackdrop{0.06f, 0.07f, 0.11f, 1.0f};
const Vec4 kAccent{1.0f, 0.55f, 0.05f, 1.0f};

// Returns the text component rather than the rect, so a caller can go on through gameObject() and
// add to the same object, as the prompt does with LocalizeMe.
engine::Text* Label(engine::World& world, const char* name, engine::Transform* parent, Vec2 size, Vec2 position,
                    const char* text, float fontSize, Vec4 color) {
  engine::RectTransform* rect = engine::CreateUiObject(world, name, parent, size, position);
  auto* label = rect->gameObject()->AddComponent<engine::Text>();
  label->SetText(text);
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = engine::TextAnchor::MiddleCenter;
  return label;
}

}  // namespace

void BuildSplashScene(engine::World& world) {
  // An existing Localization is kept; the text object is built only when there is none, and before
  // the prompt that needs it.
  if (!Localization::i) BuildTextObject(world);

  engine::GameObject* cameraObject = world.CreateObject("Main Camera");
  cameraObject->tag = "MainCamera";
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->backgroundColor = kBackdrop;
  auto* quality = cameraObject->AddComponent<SplashSettingsCameraQualitySettings>();
  // Apply reaches the effect only through this reference; while it is empty, Apply just logs the
  // level.
  quality->ssao = cameraObject->AddComponent<engine::AmbientOcclusionEffect>();

  engine::Canvas* canvas = engine::CreateCanvas(world, "Canvas");
  engine::RectTransform* root = canvas->rectTransform();
  engine::RectTransform* backdrop = engine::CreateUiObject(world, "Backdrop", &root->transform());
  backdrop->Stretch();
  backdrop->gameObject()->AddComponent<engine::Image>()->color = kBackdrop;

  // The title, with a stripe under it.
  Label(world, "Title", &root->transform(), {1600.0f, 220.0f}, {0.0f, 170.0f}, "COUNTERSTEER", 190.0f, Vec4(1.0f));
  engine::RectTransform* stripe = engine::CreateUiObject(world, "Stripe", &root->transform(), {1100.0f, 14.0f}, {0.0f, 40.0f});
  stripe->gameObject()->AddComponent<engine::Image>()->color = kAccent;

  // The panel that slides in from the left, to the origin of its holder.
  engine::RectTransform* holder =
      engine::CreateUiObject(world, "PressAnyKey", &root->transform(), {880.0f, 130.0f}, {0.0f, -220.0f});
  // The holder carries the place on the canvas, so SplashScreen can slide the panel from x -400 to
  // 0 without knowing it. To move the resting place, move the holder.
  engine::RectTransform* panel = engine::CreateUiObject(world, "AnyKeyToEnter", &holder->transform(), {880.0f, 130.0f});
  panel->gameObject()->AddComponent<engine::Image>()->color = kAccent;
  Label(world, "Label", &panel->transform(), {860.0f, 120.0f}, {0.0f, 0.0f}, "txt_press_any_key", 64.0f,
        Vec4(0.05f, 0.05f, 0.08f, 1.0f))
      ->gameObject()
      ->AddComponent<LocalizeMe>();

  // Last, so it draws over everything.
  engine::RectTransform* fade = engine::CreateUiObject(world, "FadeInHack", &root->transform());
  // No size is given above because SplashScreen::Start stretches the overlay.
  fade->gameObject()->AddComponent<engine::Image>()->color = Vec4(0.0f, 0.0f, 0.0f, 1.0f);

  auto* splash = world.CreateObject("SplashScreen")->AddComponent<Skarnel::SplashScreen>();
  // Start and the routines work through these two references and skip whichever is empty, so both
  // must be set before Start runs.
  splash->anyKeyToEnter = panel;
  splash->fadeInHack = fade->gameObject()->GetComponent<engine::Image>();
}

}  // namespace game
