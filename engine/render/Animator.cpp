/*
 * Runs a state machine over animation clips: Advance moves the time in the current state, follows
 * the transitions that are due and samples the resulting clip onto the object. Enter stores the
 * state's index together with the controller it belongs to, and Current checks both before they
 * are used. Play goes through the same Enter and ApplyPose at once, without waiting for Update.
 * Triggers are names in a set, shared by SetTrigger, DueTransition and Advance.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace engine {

AnimatorController& AnimatorController::AddState(AnimatorState state) {
  if (defaultState.empty()) defaultState = state.name;
  states_.push_back(std::move(state));
  return *this;
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransition transition) {
  transitions_.push_back(std::move(transition));
  return *this;
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
  for (const AnimatorState& s : states_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

const AnimatorState* Animator::Current() const {
  if (!currentController_ || current_ < 0 || current_ >= static_cast<int>(currentController_->states().size())) {
    return nullptr;
  }
  return &currentController_->states()[current_];
}

bool Animator::IsInState(std::string_view name) const {
  const AnimatorState* s = Current();
  return s && s->name == name;
}

bool Animator::Play(std::string_view state, int layer, std::optional<float> normalizedTime) {
  if (layer != 0 || !controller) return false;
  const AnimatorState* target = controller->FindState(state);
  if (!target) return false;
  float time = 0.0f;
  // Worked out before Enter overwrites the current state and its time.
  bool same = Current() == target && currentController_ == controller;
  if (same && !normalizedTime) time = time_;
  Enter(*target, time);
  // Must follow Enter, because Length reads the state just entered. In a 2 s clip, 0.5 becomes 1
  // s; in a state without a clip the time is 0.
  if (normalizedTime && std::isfinite(*normalizedTime)) time_ = *normalizedTime * Length();
  ApplyPose();
  return true;
}

void Animator::SetTrigger(std::string_view name) { triggers_.insert(std::string(name)); }

void Animator::ResetTrigger(std::string_view name) {
  auto it = triggers_.find(name);
  if (it != triggers_.end()) triggers_.erase(it);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
  AnimatorStateInfo info;
  const AnimatorState* current = Current();
  if (!current) return info;
  info.name = current->name;
  info.length = Length();
  info.normalizedTime = info.length > 0.0f ? time_ / info.length : 0.0f;
  return info;
}

void Animator::Update() {
  const TimeState& t = world().time();
  Advance(updateMode == UpdateMode::UnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void Animator::Advance(float seconds) {
  if (!controller) return;
  if (currentController_ != controller) current_ = -1;  // The controller was swapped
  if (const AnimatorState* current = Current()) {
    time_ += seconds * current->speed;
  } else {
    const AnimatorState* first = controller->FindState(controller->defaultState);
    if (!first) return;
    // The step that enters the default state does not move its time, so the first pose sampled is
    // the one at 0 unless a transition is due at once.
    Enter(*first, 0.0f);
  }
  // A few transitions in one frame at most, so a cycle of exit-time states cannot spin.
  for (int hops = 0; hops < 8; ++hops) {
    const AnimatorTransition* due = DueTransition();
    if (!due) break;
    const AnimatorState* next = controller->FindState(due->to);
    // The trigger is taken out before the next hop, so one SetTrigger cannot drive two
    // transitions. This happens even if the target state is unknown, in which case the current
    // state stays.
    if (!due->trigger.empty()) ResetTrigger(due->trigger);
    if (!next) break;
    Enter(*next, 0.0f);
  }
  ApplyPose();
}

void Animator::Enter(const AnimatorState& state, float time) {
  // The index comes from pointer subtraction, so the state must be an element of the present
  // controller's own list, as FindState returns it.
  current_ = static_cast<int>(&state - controller->states().data());
  currentController_ = controller;
  time_ = time;
}

void Animator::ApplyPose() {
  const AnimatorState* current = Current();
  if (!current || !current->clip) return;
  float length = Length();
  float t = time_;
  // Only the local copy is wrapped. time_ runs on across loops, so an exit time of 2.5 on a
  // looping state is reached in its third round.
  if (current->loop && length > 0.0f) {
    t = std::fmod(t, length);
    if (t < 0.0f) t += length;
  }
  current->clip->Sample(*gameObject(), std::clamp(t, 0.0f, length));
}

float Animator::Length() const {
  const AnimatorState* current = Current();
  return current && current->clip ? current->clip->length() : 0.0f;
}

const AnimatorTransition* Animator::DueTransition() const {
  const AnimatorState* current = Current();
  if (!current) return nullptr;
  const AnimatorTransition* exitTimed = nullptr;
  float length = Length();
  // A state without length counts as finished, so the default exit time of 1 lets it go at once.
  float normalized = length > 0.0f ? time_ / length : 1.0f;
  // Transitions from any state come first, then the current state's, in the order added.
  for (int pass = 0; pass < 2; ++pass) {
    for (const AnimatorTransition& tr : controller->transitions()) {
      bool fromHere = pass == 0 ? tr.from.empty() : tr.from == current->name;
      // A transition from any state is skipped when it leads to the current state, so it does not
      // restart that state.
      if (!fromHere || (tr.from.empty() && tr.to == current->name)) continue;
      if (!tr.trigger.empty()) {
        // A set trigger returns straight away while an exit-timed match is only remembered, so
        // triggers win in both passes. A transition with neither trigger nor `from` does not fire.
        if (IsTriggerSet(tr.trigger)) return &tr;
      } else if (!exitTimed && !tr.from.empty() && normalized >= tr.exitTime) {
        exitTimed = &tr;
      }
    }
  }
  return exitTimed;
}

}  // namespace engine
