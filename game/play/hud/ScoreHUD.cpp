/*
 * Puts the score numbers into the HUD's labels and runs the combo line's fades as a small state
 * machine. AddPoints and PointsExpired set the line up and choose which of the two fading flags
 * holds, keeping at most one set. Update then refreshes the text and advances the chosen fade, and
 * the fade-out also counts the shown total up. Each fade ends by clearing its own flag.
 */
#include "game/play/hud/ScoreHUD.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/frame/text/NumberFormat.h"
#include "game/play/hud/ShakeText.h"
#include "game/play/scoring/PointsManager.h"
#include "game/play/session/GameEntryPoint.h"
#include "game/play/session/LevelManager.h"

namespace game {

namespace {
// The path is looked up below the overlay object. A missing overlay, child or Text gives null,
// which the callers store and test before each use.
engine::Text* LabelAt(engine::World& world, const char* path) {
  engine::GameObject* overlay = world.Find("InGameOverlay");
  if (!overlay) return nullptr;
  engine::Transform* t = overlay->transform().Find(path);
  return t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
}
}  // namespace

ScoreHUD::ScoreHUD() {
  engine::World& world = engine::World::Current();
  pointsText = LabelAt(world, "Canvas/SafeRegionScale/GUI_Points");
  pointsToAddText = LabelAt(world, "Canvas/SafeRegionScale/GUI_Points_Added");
  if (engine::Text* line = pointsToAddText.get()) pointsToAddShake = line->GetComponent<ShakeText>();
  lapsAndTimeLabelText = LabelAt(world, "Canvas/SafeRegionScale/TimeLaps/label");
  lapsAndTimeText = LabelAt(world, "Canvas/SafeRegionScale/TimeLaps/GUI_Laps_Time");
}

PointsManager* ScoreHUD::Points() {
  LevelManager* level = GameEntryPoint::levelManager;
  return level ? level->pointsManager.get() : nullptr;
}

void ScoreHUD::Update() {
  PointsManager* points = Points();
  // The text is settled before the fade step. During a fade-out, zero live points leave the banked
  // amount standing; clearing it here would make it vanish at once instead of fading.
  if (engine::Text* line = pointsToAddText.get()) {
    if (points && points->currentDriftPoints > 0) {
      line->text = fmt::format("+{} <color=red>x{}</color>", FormatGrouped(points->currentDriftPoints),
                               points->GetMultiplier());
    } else if (!isPointsAddedTextFadingOut) {
      line->text.clear();
    }
  }
  float dt = engine::Time::deltaTime();
  if (isPointsAddedTextFadingIn) {
    FadeInStep(dt);
  } else if (isPointsAddedTextFadingOut) {
    FadeOutStep(dt);
  }
}

// Alpha goes straight to 1, so the next fade-in step only has to clear its flag. An award during a
// fade-out ends that fade, and the count-up rests until the next banking.
void ScoreHUD::AddPoints(int32_t /*points*/) {
  if (engine::Text* line = pointsToAddText.get()) line->SetAlpha(1.0f);
  if (!isPointsAddedTextFadingIn) {
    isPointsAddedTextFadingIn = true;
    isPointsAddedTextFadingOut = false;
  }
}

void ScoreHUD::PointsExpired() {
  PointsManager* points = Points();
  if (engine::Text* line = pointsToAddText.get()) {
    // Appended rather than prefixed: GCC 12 warns falsely on a literal plus a string in release builds.
    std::string combo = "+";
    combo += FormatGrouped(points ? points->CurrentComboValue() : 0);
    line->text = std::move(combo);
  }
  if (ShakeText* shake = pointsToAddShake.get()) shake->MoveOut();
  isPointsAddedTextFadingIn = false;
  isPointsAddedTextFadingOut = true;
}

void ScoreHUD::FadeInStep(float dt) {
  engine::Text* line = pointsToAddText.get();
  float alpha = line ? line->alpha() : 1.0f;
  // Each step closes a share of the gap to 1 and would never quite arrive, so from 0.99 on alpha
  // snaps to 1 and the fade ends.
  if (alpha < 0.99f) {
    alpha += (1.0f - alpha) * std::clamp(2.0f * dt, 0.0f, 1.0f);
  } else {
    alpha = 1.0f;
    isPointsAddedTextFadingIn = false;
  }
  if (line) line->SetAlpha(alpha);
}

void ScoreHUD::FadeOutStep(float dt) {
  PointsManager* points = Points();
  // With no manager the target is the total already shown, so the count stands still.
  int32_t total = points ? points->totalPoints : pointsAddedToTotal;
  engine::Text* line = pointsToAddText.get();
  // Without the combo line there is nothing to fade: the total shows at once.
  float alpha = line ? line->alpha() : 0.0f;
  if (alpha > 0.01f) {
    alpha -= dt;
    // A double holds every int32_t exactly, which a float does not. From 1000 toward 2000 with a
    // dt of 1/64 s the share is 0.28125, so the label shows 1281, then 1483.
    double shown = pointsAddedToTotal;
    shown += (static_cast<double>(total) - shown) * std::clamp(kCountUpRate * dt, 0.0f, 1.0f);
    pointsAddedToTotal = static_cast<int32_t>(shown);
    ShowTotal(pointsAddedToTotal);
    timeSinceLastProgressSound += dt;
    // At a dt of 1/64 s the sum passes 0.05 on the fourth frame. Resetting to zero gives at most
    // one tick a frame, however long the frame was.
    if (timeSinceLastProgressSound > kProgressSoundSpacing) {
      timeSinceLastProgressSound = 0.0f;
      AudioSingleton::PlaySoundEffect(AudioManagerIndices::AUDIO_SOURCE_XP_METER);
    }
  } else {
    alpha = 0.0f;
    isPointsAddedTextFadingOut = false;
    // Truncation can stall the count just short: a gap of 3 at a share of 0.28 adds nothing. The
    // exact total is therefore written at the end.
    pointsAddedToTotal = total;
    ShowTotal(total);
  }
  if (line) line->SetAlpha(alpha);
}

void ScoreHUD::ShowTotal(int32_t total) {
  if (engine::Text* label = pointsText.get()) label->text = FormatGrouped(total);
}

// The copy is kept even when the label is missing, so the getter still returns the latest text.
void ScoreHUD::UpdateLapsTimeText(const std::string& text) {
  lapsTimeText_ = text;
  if (engine::Text* label = lapsAndTimeText.get()) label->text = text;
}

void ScoreHUD::SetLapsAndTimeLabel(const std::string& text) {
  lapsAndTimeLabel_ = text;
  if (engine::Text* label = lapsAndTimeLabelText.get()) label->text = text;
}

}  // namespace game
