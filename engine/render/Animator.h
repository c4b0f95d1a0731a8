#pragma once
// A state machine of animation clips.
//
// An AnimatorController lists states (a clip each) and transitions between them. A transition
// fires when its trigger is set, or, without a trigger, when the state it leaves reaches its exit
// time (normalised). A transition with an empty `from` leaves any state. Switching is immediate
// (no blending). The Animator plays one controller on its object: it enters the default state on
// its first update unless a state was played before, and keeps a set trigger until a transition
// uses it.
//
// Play(state, layer, normalisedTime) applies the state's pose at that time at once, so playing
// a state at normalised time 1 shows its end pose in the same frame.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Animation.h"

namespace engine {

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // May be empty: a state with no motion
  float speed = 1.0f;
  bool loop = false;                          // Else the state holds its end pose
};

struct AnimatorTransition {
  std::string from;      // Empty: from any state
  std::string to;
  std::string trigger;   // Empty: leaves at exitTime
  float exitTime = 1.0f; // Normalised time of `from` at which a trigger-less transition fires
};

class AnimatorController {
 public:
  AnimatorController& AddState(AnimatorState state);
  AnimatorController& AddTransition(AnimatorTransition transition);
  const AnimatorState* FindState(std::string_view name) const;
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  std::string defaultState;  // The first state added when empty

 private:
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
};

struct AnimatorStateInfo {
  std::string name;
  float normalizedTime = 0.0f;  // Grows past 1 in a state that does not loop
  float length = 0.0f;          // s
};

class Animator : public Behaviour {
 public:
  int ExecutionOrder() const override { return Animation::kExecutionOrder; }

  enum class UpdateMode { Normal, UnscaledTime };

  std::shared_ptr<const AnimatorController> controller;
  UpdateMode updateMode = UpdateMode::Normal;

  // Enters a state at a normalised time (kept when omitted and already in that state, else 0)
  // and shows its pose now. Only layer 0 exists; false for another layer or an unknown state.
  bool Play(std::string_view state, int layer = 0, std::optional<float> normalizedTime = std::nullopt);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const { return triggers_.count(std::string(name)) > 0; }

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  bool IsInState(std::string_view name) const;

  void Update() override;
  // Advances the current state by `seconds`, takes any transition due and applies the pose.
  void Advance(float seconds);

 private:
  void Enter(const AnimatorState& state, float time);
  void ApplyPose();
  float Length() const;
  const AnimatorState* Current() const;
  const AnimatorTransition* DueTransition() const;

  // The current state by index, so states added to a shared controller later cannot leave it
  // dangling; the controller it indexes is kept alive.
  int current_ = -1;
  std::shared_ptr<const AnimatorController> currentController_;
  float time_ = 0.0f;  // s in the current state
  std::set<std::string, std::less<>> triggers_;
};

}  // namespace engine
