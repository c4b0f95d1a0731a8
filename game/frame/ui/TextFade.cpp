/*
 * Eases a shared alpha up to 1 and back down to 0. BeginFade only sets the shared values; Update
 * draws them first and advances them afterwards.
 */
#include "game/frame/ui/TextFade.h"

#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/render/TextMesh.h"

namespace game {

void TextFade::BeginFade(const std::string& value, float /*time*/) {
  Shared& s = shared;
  s.stringToDisplay = value;
  s.textAlpha = 0.0f;
  s.isFadingIn = true;
  s.isFadingOut = false;
}

void TextFade::Start() {
  if (!textMesh.get()) textMesh = GetComponent<engine::TextMesh>();
  if (engine::TextMesh* mesh = textMesh.get()) mesh->color.w = 0.0f;
  // Clears the shared values, so a fade begun before this Start is dropped.
  shared = Shared{};
}

void TextFade::Update() {
  Shared& s = shared;
  if (engine::TextMesh* mesh = textMesh.get()) {
    mesh->text = s.stringToDisplay;
    mesh->color.w = s.textAlpha;
  }
  // The clamp makes a frame longer than 0.5 s land on the target instead of overshooting it.
  float step = engine::Clamp(2.0f * engine::Time::deltaTime(), 0.0f, 1.0f);
  if (s.isFadingIn) {
    // Each step covers a share of what is left, so the alpha only creeps towards 1; from 0.99 on
    // it is snapped there.
    if (s.textAlpha < 0.99f) {
      s.textAlpha += (1.0f - s.textAlpha) * step;
    } else {
      s.textAlpha = 1.0f;
      s.isFadingIn = false;
      s.isFadingOut = true;
    }
  } else if (s.isFadingOut) {
    if (s.textAlpha > 0.01f) {
      s.textAlpha += (0.0f - s.textAlpha) * step;
    } else {
      s.textAlpha = 0.0f;
      s.isFadingOut = false;
    }
  }
}

}  // namespace game
