#pragma once
// Keyframed animation of an object and its children.
//
// An AnimationClip is a set of curves; each curve names an object by its path below the animated
// object ("" for the object itself, "Arm/Hand" for a grandchild), one property, and keys in
// seconds. Position, rotation (Euler degrees, Z-X-Y), scale, colour and alpha interpolate
// linearly between keys and hold the first and last key outside them; the active flag steps (it
// takes the value of the last key at or before the time). Position on a UI object moves its
// anchored position. Colour and alpha go to the first component of the object that is a
// ColorTarget (UI images and labels are).
//
// The Animation component plays named clips one at a time, forwards or backwards, from any time.
// Clips are shared (one clip can drive many objects); the play state is per component.

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// Something with a colour an animation can drive.
class ColorTarget {
 public:
  virtual ~ColorTarget() = default;
  virtual Vec4 GetColor() const = 0;
  virtual void SetColor(const Vec4& rgba) = 0;
};

enum class AnimatedProperty {
  Position,  // Local position (x, y, z); anchored position (x, y) and local z on UI objects
  Rotation,  // Local Euler angles in degrees (x, y, z)
  Scale,     // Local scale (x, y, z)
  Color,     // RGBA, 0..1
  Alpha,     // Colour alpha only (x)
  Active,    // Active flag: x >= 0.5 is on
};

struct Keyframe {
  float time = 0.0f;   // s from the start of the clip
  Vec4 value{0.0f};    // Components the property does not use are ignored
};

struct AnimationCurve {
  std::string path;    // Below the animated object; "" is the object itself
  AnimatedProperty property = AnimatedProperty::Position;
  std::vector<Keyframe> keys;  // Sorted by time

  Vec4 Evaluate(float time) const;
};

enum class WrapMode {
  Once,           // Stops at the end; the pose stays at the end reached, time goes back to 0
  Loop,           // Starts over from the other end
  ClampForever,   // Holds the end pose and keeps playing
};

class AnimationClip {
 public:
  explicit AnimationClip(std::string name, WrapMode wrapMode = WrapMode::Once)
      : name_(std::move(name)), wrapMode_(wrapMode) {}

  const std::string& name() const { return name_; }
  WrapMode wrapMode() const { return wrapMode_; }
  // The time of the last key of any curve, or the length set by hand if longer.
  float length() const;
  void SetLength(float seconds) { minLength_ = seconds; }

  // Keys are sorted here; a curve with no keys is ignored.
  AnimationClip& AddCurve(std::string path, AnimatedProperty property, std::vector<Keyframe> keys);
  const std::vector<AnimationCurve>& curves() const { return curves_; }

  // Puts every curve's value at `time` (clamped to 0..length) on the objects below `root`.
  // Curves whose object does not exist are skipped.
  void Sample(GameObject& root, float time) const;

 private:
  std::string name_;
  WrapMode wrapMode_;
  float minLength_ = 0.0f;
  std::vector<AnimationCurve> curves_;
};

// The play state of one clip on one Animation component.
class AnimationState {
 public:
  AnimationState(std::string clipName, std::shared_ptr<const AnimationClip> clip)
      : name(std::move(clipName)), clip_(std::move(clip)) {
    wrapMode = clip_->wrapMode();
  }

  std::string name;
  float time = 0.0f;    // s into the clip
  float speed = 1.0f;   // Negative plays backwards
  WrapMode wrapMode = WrapMode::Once;

  float length() const { return clip_->length(); }
  float normalizedTime() const;          // time / length; 0 for an empty clip
  void SetNormalizedTime(float t) { time = t * length(); }
  bool playing() const { return playing_; }
  const AnimationClip& clip() const { return *clip_; }

 private:
  friend class Animation;
  std::shared_ptr<const AnimationClip> clip_;
  bool playing_ = false;
};

class Animation : public Behaviour {
 public:
  // Runs after the game's Updates (so a Play this frame shows this frame) and before LateUpdate.
  static constexpr int kExecutionOrder = 10000;
  int ExecutionOrder() const override { return kExecutionOrder; }

  // Clips by name; the name defaults to the clip's own. Replaces a clip of the same name.
  void AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
  int clipCount() const { return static_cast<int>(states_.size()); }

  std::string clip;                 // The default clip, played by Play() and at start
  bool playAutomatically = false;   // Play the default clip when the component starts
  bool useUnscaledTime = false;     // Advance on real time instead of game time

  // Plays the clip from its state's current time and stops every other clip. False (and nothing
  // changes) for an unknown name.
  bool Play();
  bool Play(std::string_view name);
  void Stop();                       // Every clip; poses stay as they are
  void Stop(std::string_view name);
  void Rewind();                     // Every clip's time to 0
  void Rewind(std::string_view name);
  // Applies every playing clip at its current time now, without advancing it.
  void Sample();

  bool isPlaying() const;
  bool IsPlaying(std::string_view name) const;
  // The state of a clip, to read or set time, speed and wrap mode; nullptr for an unknown name.
  AnimationState* GetState(std::string_view name);
  const AnimationState* GetState(std::string_view name) const;
  AnimationState* operator[](std::string_view name) { return GetState(name); }

  void Start() override;
  void Update() override;

  // Advances every playing clip by `seconds` and applies it (Update does this each frame).
  void Advance(float seconds);

 private:
  std::vector<AnimationState> states_;
};

}  // namespace engine
