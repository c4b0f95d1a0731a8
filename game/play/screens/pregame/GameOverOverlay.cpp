/*
 * Slides a banner in and fills its two labels. Awake takes the position laid out in the scene as
 * the goal, parks the banner to the left of it and hides it. Show then activates it and moves it
 * toward that goal over several frames, and DisableOverlay hides it again.
 */
#include "game/play/screens/pregame/GameOverOverlay.h"

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/text/Localization.h"
#include "game/frame/text/NumberFormat.h"
#include "game/play/screens/ScreenSlide.h"

namespace game {

void GameOverOverlay::Awake() {
  engine::Transform* group = transform().Find("GameOverOverlayGroup");
  if (!group) return;
  overlay = group->gameObject()->GetComponent<engine::RectTransform>();
  if (engine::RectTransform* rect = overlay.get()) {
    finalPosition = rect->anchoredPosition();
    // With a goal x of 0 and a half width of 640, the slide starts at x = -640.
    initialPosition = finalPosition - engine::Vec2(screenslide::HalfScreenWidth(rect), 0.0f);
    rect->SetAnchoredPosition(initialPosition);
  }
  group->gameObject()->SetActive(false);
  if (engine::Transform* t = group->Find("Text/MasteryLabel")) FinishedLabel = t->gameObject()->GetComponent<engine::Text>();
  if (engine::Transform* t = group->Find("Text/PointsLabel")) ScoreLabel = t->gameObject()->GetComponent<engine::Text>();
}

engine::Routine GameOverOverlay::Show(int32_t totalScore) {
  engine::RectTransform* rect = overlay.get();
  // Without a banner the routine ends at once, so a caller waiting on it can go on.
  if (!rect) co_return;
  rect->gameObject()->SetActive(true);
  if (engine::Text* label = FinishedLabel.get()) label->text = Localization::getString("txt_finished");
  if (engine::Text* label = ScoreLabel.get()) {
    label->text = (totalScore == 0 ? std::string("0") : FormatGrouped(totalScore)) + Localization::getString("txt_pts");
  }
  engine::Vec2 velocity(0.0f);
  float elapsed = 0.0f;
  while (elapsed < 0.1f) {
    float dt = engine::Time::deltaTime();
    // The reference is read again each frame because the banner may be destroyed while the routine
    // waits; the time counts on without it.
    if (engine::RectTransform* r = overlay.get()) screenslide::SmoothToward(*r, finalPosition, velocity, 0.05f, dt);
    elapsed += dt;
    co_await engine::NextFrame{};
  }
}

void GameOverOverlay::DisableOverlay() {
  if (engine::RectTransform* rect = overlay.get()) rect->gameObject()->SetActive(false);
}

}  // namespace game
