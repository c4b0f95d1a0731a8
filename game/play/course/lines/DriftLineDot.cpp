/*
 * Turns a car sliding over a dot into one report to its line and shows the dot's state by colour.
 * Init has to come first, since it sets the owner that OnTriggerEnter requires and finds the
 * sprite and collider. SetDotState changes state, collider and colour together, for the dot itself
 * when taken and for the line when it disables or resets the row.
 */
#include "game/play/course/lines/DriftLineDot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/play/course/CourseRun.h"
#include "game/play/course/lines/DriftLine.h"

namespace game {

void DriftLineDot::Init(DriftLine& owner) {
  myOwner = &owner;
  if (!mySprite) mySprite = GetComponentInChildren<engine::MeshRenderer>(true);
  if (!myCollider) myCollider = GetComponent<engine::Collider>();
  if (auto* sphere = dynamic_cast<engine::SphereCollider*>(myCollider.get())) {
    float scale = transform().localScale().x;
    // Dividing makes up for the dot's own scale: at 0.5 the local radius is twice the constant. A
    // scale of 0 or less leaves the radius alone.
    if (scale > 0.0f) sphere->SetRadius(COLLISION_RADIUS_DEFAULT / scale);
  }
}

engine::Vec4 DriftLineDot::Color() const {
  engine::MeshRenderer* sprite = mySprite.get();
  return sprite && sprite->sharedMaterial() ? sprite->sharedMaterial()->color : engine::Vec4(1.0f);
}

void DriftLineDot::Paint(const engine::Vec4& color) {
  if (engine::MeshRenderer* sprite = mySprite.get()) sprite->material()->color = color;
}

void DriftLineDot::SetDotState(int newState) {
  DriftLine* owner = myOwner.get();
  engine::Vec4 color(1.0f);
  bool colliderOn = false;
  switch (newState) {
    case ReadyToDrift:
      color = owner ? owner->defaultColor : color;
      colliderOn = true;
      break;
    case Drifted: color = owner ? owner->driftedColor : color; break;
    case Disabled: color = owner ? owner->disabledColor : color; break;
    default: break;
  }
  // A number outside the three states counts as Disabled, with the collider off and the colour
  // white.
  state = newState >= ReadyToDrift && newState <= Disabled ? static_cast<DotState>(newState) : Disabled;
  if (engine::Collider* collider = myCollider.get()) collider->SetEnabled(colliderOn);
  // One fade at a time: a dot taken and used in one step ends on the used colour.
  StopRoutine(colorFade_);
  colorFade_ = StartRoutine(SetDotColor(color));
}

engine::Routine DriftLineDot::SetDotColor(engine::Vec4 targetColor) {
  // Starts from the colour now showing, so a fade that replaces an unfinished one does not jump.
  engine::Vec4 from = Color();
  float elapsed = 0.0f;
  while (true) {
    float k = std::clamp(elapsed / kColorFadeTime, 0.0f, 1.0f);
    Paint(glm::mix(from, targetColor, k));
    // Tested after painting, so the last step lands exactly on the target colour.
    if (k >= 1.0f) break;
    co_await engine::NextFrame{};
    elapsed += engine::Time::deltaTime();
  }
}

void DriftLineDot::OnTriggerEnter(engine::Collider& other) {
  DriftLine* owner = myOwner.get();
  // Only a ready dot acts: the car's two colliders entering in one step take it once.
  if (!owner || state != ReadyToDrift || !CourseRun::IsCarTagged(other) || !CourseRun::CorrectDirection()) return;
  engine::Vec3 v = CourseRun::LocalVelocity();
  // Both speeds are taken without sign, so a slide to either side counts, and so does one in
  // reverse.
  if (!(std::fabs(v.x) > kSidewaysToTake && std::fabs(v.z) > kForwardToTake)) return;
  // Must come before the report: the last dot makes the line pay and disable its dots inside
  // ChildDrifted, and setting Drifted afterwards would undo that for this dot.
  SetDotState(Drifted);
  owner->ChildDrifted(*this);
}

}  // namespace game
