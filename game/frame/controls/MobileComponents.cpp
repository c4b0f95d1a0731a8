/*
 * Applies authored settings to a referenced component or canvas, the canvas changing only in
 * reference width; unresolved references are skipped.
 */
#include "game/frame/controls/MobileComponents.h"

#include "engine/ui/Canvas.h"

namespace game {

void MobileEnableComponent::Awake() {
  if (engine::Component* c = ToEnable.get()) c->SetEnabled(!disable);
}

void MobileIncreaseCanvasScale::Start() {
  if (engine::Canvas* canvas = scaler.get()) canvas->referenceResolution.x = static_cast<float>(scale);
}

}  // namespace game
