/*
 * Builds the replay overlay in code: a root object with the overlay and touch components, a screen
 * with six buttons and a progress bar, and a second canvas with one button covering the whole
 * area. Each control is handed to the touch component as it is made. Both the screen and the cover
 * start hidden, ready for the components to show them.
 */
#include "game/play/replay/ReplayOverlayBuilder.h"

#include <tuple>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/play/replay/ReplayControlsOverlay.h"
#include "game/play/replay/TouchReplayControls.h"

namespace game {

namespace {

using engine::Vec2;
using engine::Vec4;

// Makes a dark box with a centred caption and returns its button for the caller to keep. The image
// and the button's normal colour are given the same value, so they have to be changed together.
engine::Button* Control(engine::World& world, const char* name, engine::Transform* parent, Vec2 position,
                        const char* caption) {
  engine::RectTransform* rect = engine::CreateUiObject(world, name, parent, {150.0f, 80.0f}, position);
  rect->gameObject()->AddComponent<engine::Image>()->color = Vec4(0.08f, 0.10f, 0.16f, 0.8f);
  auto* button = rect->gameObject()->AddComponent<engine::Button>();
  button->colors.normalColor = Vec4(0.08f, 0.10f, 0.16f, 0.8f);
  button->colors.selectedColor = Vec4(1.0f, 0.6f, 0.0f, 1.0f);
  engine::RectTransform* label = engine::CreateUiObject(world, "Label", &rect->transform(), {150.0f, 80.0f});
  auto* text = label->gameObject()->AddComponent<engine::Text>();
  text->text = caption;
  text->fontSize = 30.0f;
  text->color = Vec4(1.0f);
  text->alignment = engine::TextAnchor::MiddleCenter;
  return button;
}

}  // namespace

engine::GameObject* ReplayOverlayBuilder::Build(engine::World& world) {
  engine::GameObject* root = world.CreateObject("ReplayOverlay");
  auto* overlay = root->AddComponent<ReplayControlsOverlay>();
  auto* touch = root->AddComponent<TouchReplayControls>();

  engine::Canvas* screen = engine::CreateCanvas(world, "ReplayScreen");
  // The screen is a child of the root, so the overlay component can also find its canvas by
  // searching below itself.
  screen->transform().SetParent(&root->transform(), false);
  engine::RectTransform* canvas = engine::CreateUiObject(world, "Canvas", &screen->transform(), {1920.0f, 1080.0f});
  engine::RectTransform* bar = engine::CreateUiObject(world, "Buttons", &canvas->transform(), {1200.0f, 100.0f},
                                                      {0.0f, -440.0f});
  // Six buttons 150 wide stand 200 apart, leaving gaps of 50. The outer edges lie at -575 and 575,
  // inside the bar's 1200 units.
  touch->rewind = Control(world, "Rewind", &bar->transform(), {-500.0f, 0.0f}, "<<");
  touch->playPause = Control(world, "PlayPause", &bar->transform(), {-300.0f, 0.0f}, "||");
  touch->fastForward = Control(world, "FastForward", &bar->transform(), {-100.0f, 0.0f}, ">>");
  touch->changeCamera = Control(world, "ChangeCamera", &bar->transform(), {100.0f, 0.0f}, "Cam");
  touch->hide = Control(world, "Hide", &bar->transform(), {300.0f, 0.0f}, "Hide");
  touch->back = Control(world, "Back", &bar->transform(), {500.0f, 0.0f}, "Back");
  // The progress bar: a dim track and a bright bar scaled from its left end.
  engine::RectTransform* track = engine::CreateUiObject(world, "Progress", &canvas->transform(), {1200.0f, 16.0f},
                                                        {0.0f, -370.0f});
  track->gameObject()->AddComponent<engine::Image>()->color = Vec4(0.0f, 0.0f, 0.0f, 0.5f);
  engine::RectTransform* fill = engine::CreateUiObject(world, "Bar", &track->transform(), {1200.0f, 16.0f});
  // With the pivot on the left edge, scaling x grows the bar to the right only. The position -600
  // is the left end of the 1200-wide track; a centred pivot would make the bar grow both ways.
  fill->SetPivot({0.0f, 0.5f});
  fill->SetAnchoredPosition({-600.0f, 0.0f});
  fill->gameObject()->AddComponent<engine::Image>()->color = Vec4(1.0f, 0.6f, 0.0f, 1.0f);
  // The bar starts at zero width, so it is empty until the progress component first updates it.
  fill->transform().SetLocalScale({0.0f, 1.0f, 1.0f});
  track->gameObject()->AddComponent<ReplayProgressBar>()->progressImage = fill->gameObject();
  // With the screen set here, the overlay's Start returns early. It will not apply isActive, so
  // hiding the screen below has to agree with that flag's initial false.
  overlay->ReplayScreen = screen->gameObject();
  screen->gameObject()->SetActive(false);

  // The cover has a canvas of its own outside the screen, because a child of the screen would
  // disappear along with it.
  engine::Canvas* region = engine::CreateCanvas(world, "ShowRegion");
  region->transform().SetParent(&root->transform(), false);
  engine::RectTransform* cover = engine::CreateUiObject(world, "Show", &region->transform(), {1920.0f, 1080.0f});
  // Zero alpha keeps the picture unobstructed while the button spans the full 1920 x 1080 area.
  cover->gameObject()->AddComponent<engine::Image>()->color = Vec4(0.0f, 0.0f, 0.0f, 0.0f);
  cover->gameObject()->AddComponent<engine::Button>();
  // The touch component gets the cover's object here, not its button as with the other six.
  touch->show = cover->gameObject();
  cover->gameObject()->SetActive(false);
  return root;
}

}  // namespace game
