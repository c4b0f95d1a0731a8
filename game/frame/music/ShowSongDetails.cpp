/*
 * Announces a song on a panel that slides in, scrolls its text to the left and slides out, in real
 * time so that a paused game does not freeze it. Animate resets the positions through SetUp, fits
 * the label to the new text and starts Animation, which awaits the slides and the scroll in turn.
 * isAnimating stays true until the panel is hidden, and tells a new call to end the running
 * animation first.
 */
#include "game/frame/music/ShowSongDetails.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/frame/music/ParseSongDetails.h"

namespace game {

namespace {

// Searched from the object that carries the component, so these must match the names in
// BuildSongDisplayer. Steps whose child is not found are skipped.
constexpr const char* kPanelPath = "SafeRegionScale/SongDisplay";
constexpr const char* kLabelPath = "SafeRegionScale/SongDisplay/Mask/SongLabel";
constexpr const char* kLeftPanelPath = "SafeRegionScale/SongDisplay/LeftPanel";

engine::RectTransform* RectOf(engine::GameObject* object) {
  return object ? object->GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

void ShowSongDetails::Awake() {
  // The music may have announced its first song before the panel woke (both wake as the sound
  // object comes in); that animation stands.
  if (isAnimating) return;
  SetUp();
  isAnimating = false;
}

engine::RectTransform* ShowSongDetails::LabelRect() const {
  engine::Text* label = songLabel.get();
  return label ? label->rectTransform() : nullptr;
}

void ShowSongDetails::SetUp() {
  if (!SongPanel.get()) {
    if (engine::Transform* t = transform().Find(kPanelPath)) SongPanel = RectOf(t->gameObject());
  }
  if (engine::Transform* t = transform().Find(kLabelPath)) songLabel = t->gameObject()->GetComponent<engine::Text>();
  if (engine::Transform* t = transform().Find(kLeftPanelPath)) leftPanelObject = t->gameObject();
  engine::RectTransform* panel = SongPanel.get();
  if (!panel) return;
  panel->SetAnchoredPosition({kPanelInX, kPanelInY});
  InPosition = panel->anchoredPosition();
  // Serves twice: as the outer end of the panel's slide and, by its x, as the label's starting
  // point.
  LabelOutPosition = {InPosition.x + kPanelTravel, InPosition.y};
  // Waiting just off the canvas, to the right.
  const engine::RectTransform* own = GetComponent<engine::RectTransform>();
  const float width = own ? own->rect().width() : 0.0f;
  panel->SetAnchoredPosition({width, 0.0f});
  if (engine::RectTransform* label = LabelRect()) label->SetAnchoredPosition({LabelOutPosition.x, 0.0f});
}

void ShowSongDetails::Animate(std::string_view songDetails) {
  if (isAnimating) {
    // The old routines would go on moving the same panel and label. The flag stays true, since
    // Animation clears it only at its own end.
    StopAllRoutines();
  } else {
    isAnimating = true;
  }
  SetUp();
  if (engine::Text* label = songLabel.get()) {
    label->SetText(ParseSongDetails::GetGoodString(songDetails));
    if (engine::RectTransform* rect = label->rectTransform()) {
      rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, label->preferredWidth());
    }
  }
  StartRoutine(Animation());
}

engine::Routine ShowSongDetails::Animation() {
  // Not awaited, so the text already moves while the panel slides; the same happens on the way
  // out.
  StartRoutine(ShortScroll());
  if (engine::RectTransform* panel = SongPanel.get()) panel->gameObject()->SetActive(true);
  co_await Slide(LabelOutPosition, InPosition);
  co_await TextScroll();
  StartRoutine(ShortScroll());
  co_await Slide(InPosition, LabelOutPosition);
  if (engine::RectTransform* panel = SongPanel.get()) panel->gameObject()->SetActive(false);
  isAnimating = false;
}

engine::Routine ShowSongDetails::Slide(engine::Vec2 from, engine::Vec2 to) {
  float t = 0.0f;
  while (true) {
    t += engine::Time::unscaledDeltaTime() / kSlideSeconds;
    if (engine::RectTransform* panel = SongPanel.get()) {
      // The clamp puts the last step exactly on `to`: from 0.96, a step of 0.08 gives 1.04, which
      // is placed as 1 and ends the slide in that frame.
      panel->SetAnchoredPosition(from + (to - from) * std::clamp(t, 0.0f, 1.0f));
    }
    if (t > 1.0f) co_return;
    co_await engine::NextFrame{};
  }
}

// Relative to the current position, so ShortScroll and TextScroll can both move the label in one
// frame without undoing each other.
void ShowSongDetails::MoveLabel(float dx) {
  if (engine::RectTransform* label = LabelRect()) label->SetAnchoredPosition(label->anchoredPosition() + engine::Vec2(dx, 0.0f));
}

engine::Routine ShowSongDetails::TextScroll() {
  if (engine::RectTransform* left = RectOf(leftPanelObject.get())) {
    // The icon's right edge: centred at -94 and 88 wide, it gives -94 + 44 = -50.
    LabelInPosition = {left->anchoredPosition().x + left->rect().width() * 0.5f, left->anchoredPosition().y};
  }
  while (true) {
    engine::Text* label = songLabel.get();
    engine::RectTransform* rect = LabelRect();
    // Ends once the label's right edge is no more than 30 units right of the icon's. With that
    // edge at -50, a text 200 wide stops at x = -120 or less, since -120 + 100 = -20. Label and
    // icon have different parents, so Mask must stay aligned with the panel.
    if (!label || !rect || rect->anchoredPosition().x + label->preferredWidth() * 0.5f <= LabelInPosition.x + 30.0f) {
      co_return;
    }
    MoveLabel(-TEXT_SCROLL_SPEED * engine::Time::unscaledDeltaTime());
    co_await engine::NextFrame{};
  }
}

engine::Routine ShowSongDetails::ShortScroll() {
  float t = 0.0f;
  // Covers about one second's worth of TEXT_SCROLL_SPEED at any frame rate; the last step may go
  // slightly over.
  while (t < 1.0f) {
    const float dt = engine::Time::unscaledDeltaTime();
    t += dt;
    MoveLabel(-TEXT_SCROLL_SPEED * dt);
    co_await engine::NextFrame{};
  }
}

engine::GameObject* BuildSongDisplayer(engine::World& world, engine::Transform* parent) {
  using engine::CreateUiObject;
  using engine::Vec2;
  using engine::Vec4;
  engine::RectTransform* root = CreateUiObject(world, "SongDisplayer", parent);
  auto* canvas = root->gameObject()->AddComponent<engine::Canvas>();
  canvas->sortingOrder = 20;  // Over menus and the HUD; under the fades

  engine::RectTransform* safe = CreateUiObject(world, "SafeRegionScale", &root->transform());
  safe->Stretch();
  // The panel sits in the top-right corner, flush with both edges.
  engine::RectTransform* panel = CreateUiObject(world, "SongDisplay", &safe->transform(), {276.0f, 88.0f});
  panel->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
  panel->gameObject()->AddComponent<engine::Image>()->color = Vec4(0.05f, 0.06f, 0.09f, 0.85f);

  engine::RectTransform* mask = CreateUiObject(world, "Mask", &panel->transform(), {276.0f, 88.0f});
  mask->gameObject()->AddComponent<engine::RectMask>();
  engine::RectTransform* labelRect = CreateUiObject(world, "SongLabel", &mask->transform(), {200.0f, 40.0f});
  auto* label = labelRect->gameObject()->AddComponent<engine::Text>();
  label->fontSize = 30.0f;
  label->alignment = engine::TextAnchor::MiddleCenter;
  label->wrap = false;
  label->richText = false;
  label->color = Vec4(1.0f);

  // The icon the text scrolls under: an orange square with a small level meter.
  engine::RectTransform* left = CreateUiObject(world, "LeftPanel", &panel->transform(), {88.0f, 88.0f}, {-94.0f, 0.0f});
  // Half of 276 less half of 88 is 94, which sets the square flush with the panel's left edge.
  left->gameObject()->AddComponent<engine::Image>()->color = Vec4(0.96f, 0.45f, 0.08f, 1.0f);
  const float bars[][2] = {{-22.0f, 30.0f}, {0.0f, 50.0f}, {22.0f, 38.0f}};
  for (const auto& bar : bars) {
    engine::RectTransform* b = CreateUiObject(world, "Bar", &left->transform(), {12.0f, bar[1]}, {bar[0], 0.0f});
    b->gameObject()->AddComponent<engine::Image>()->color = Vec4(0.1f, 0.06f, 0.03f, 1.0f);
  }
  // Hidden until Animation switches it on. The root stays active, because the component's routines
  // run there.
  panel->gameObject()->SetActive(false);

  // Added last, so that SetUp finds the finished children even if Awake runs at once.
  root->gameObject()->AddComponent<ShowSongDetails>();
  return root->gameObject();
}

}  // namespace game
