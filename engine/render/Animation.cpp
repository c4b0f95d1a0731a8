/*
 * Plays keyframed curves onto scene objects and keeps a clock for each clip of a component. Update
 * picks the time step, Advance moves the time of the playing states and wraps or ends it, and
 * AnimationClip::Sample evaluates the curves at that time and writes the values through Apply.
 * Target objects are looked up by path on each sample, so no pointer into the hierarchy is kept
 * between frames. A clip can be played once AddClip has made a state for it.
 */
#include "engine/render/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

GameObject* Resolve(GameObject& root, const std::string& path) {
  if (path.empty()) return &root;
  Transform* t = root.transform().Find(path);
  return t ? t->gameObject() : nullptr;
}

// A destroyed component can still be in the list, so it is passed over before the cast. On null,
// Apply leaves the object as it is.
ColorTarget* FindColorTarget(GameObject& object) {
  for (const auto& c : object.components()) {
    if (c->IsDestroyed()) continue;
    if (auto* target = dynamic_cast<ColorTarget*>(c.get())) return target;
  }
  return nullptr;
}

void Apply(GameObject& object, AnimatedProperty property, const Vec4& v) {
  Transform& t = object.transform();
  switch (property) {
    case AnimatedProperty::Position:
      if (auto* rect = object.GetComponent<RectTransform>()) {
        // The current local x and y are handed back unchanged, so the curve's z is set without
        // moving the object sideways; x and y go through the anchored position instead.
        Vec3 p = t.localPosition();
        t.SetLocalPosition({p.x, p.y, v.z});
        rect->SetAnchoredPosition({v.x, v.y});
      } else {
        t.SetLocalPosition(Vec3(v));
      }
      break;
    case AnimatedProperty::Rotation:
      t.SetLocalEulerAngles(Vec3(v));
      break;
    case AnimatedProperty::Scale:
      t.SetLocalScale(Vec3(v));
      break;
    case AnimatedProperty::Color:
      if (ColorTarget* target = FindColorTarget(object)) target->SetColor(v);
      break;
    case AnimatedProperty::Alpha:
      if (ColorTarget* target = FindColorTarget(object)) {
        // The colour is read back first so that only w changes and red, green and blue stay as
        // another curve or the game set them.
        Vec4 c = target->GetColor();
        c.w = v.x;
        target->SetColor(c);
      }
      break;
    case AnimatedProperty::Active:
      object.SetActive(v.x >= 0.5f);
      break;
  }
}

}  // namespace

// Needs keys sorted by time, as AddCurve leaves them. With keys of 10 at 1 s and 20 at 3 s, time
// 1.5 gives f = 0.25 and the value 12.5. A curve without keys gives zero.
Vec4 AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return Vec4(0.0f);
  // A blended flag would flip halfway between two keys, at Apply's 0.5 threshold, so the flag
  // steps instead. Before the first key, the first key's value holds.
  if (property == AnimatedProperty::Active) {
    Vec4 value = keys.front().value;
    for (const Keyframe& k : keys) {
      if (k.time > time) break;
      value = k.value;
    }
    return value;
  }
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The two returns above leave a time strictly between the first and last key, so next is a real
  // key and has one before it.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  auto prev = next - 1;
  float span = next->time - prev->time;
  float f = span > 0.0f ? (time - prev->time) / span : 1.0f;
  return prev->value + (next->value - prev->value) * f;
}

float AnimationClip::length() const {
  float length = minLength_;
  for (const AnimationCurve& c : curves_) {
    if (!c.keys.empty()) length = std::max(length, c.keys.back().time);
  }
  return length;
}

AnimationClip& AnimationClip::AddCurve(std::string path, AnimatedProperty property, std::vector<Keyframe> keys) {
  if (keys.empty()) return *this;
  // A stable sort keeps keys of equal time in the order given, so two keys at one time make a jump
  // from the first value to the second.
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  curves_.push_back({std::move(path), property, std::move(keys)});
  return *this;
}

void AnimationClip::Sample(GameObject& root, float time) const {
  // NaN would pass through clamp and reach the objects, so a time that is not finite samples at 0.
  float t = std::isfinite(time) ? std::clamp(time, 0.0f, length()) : 0.0f;
  for (const AnimationCurve& c : curves_) {
    if (GameObject* target = Resolve(root, c.path)) Apply(*target, c.property, c.Evaluate(t));
  }
}

float AnimationState::normalizedTime() const {
  float len = length();
  return len > 0.0f ? time / len : 0.0f;
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> newClip, std::string name) {
  if (!newClip) return;
  if (name.empty()) name = newClip->name();
  if (clip.empty()) clip = name;
  for (AnimationState& s : states_) {
    if (s.name == name) {
      // A fresh state replaces the old one: time, speed and the playing flag start over, so a clip
      // replaced while playing stops.
      s = AnimationState(name, std::move(newClip));
      return;
    }
  }
  // Growing the vector can move the states, so a pointer from GetState must not be kept across
  // AddClip.
  states_.emplace_back(std::move(name), std::move(newClip));
}

bool Animation::Play() { return Play(clip); }

bool Animation::Play(std::string_view name) {
  AnimationState* state = GetState(name);
  if (!state) return false;
  for (AnimationState& s : states_) {
    if (&s != state) s.playing_ = false;
  }
  state->playing_ = true;
  return true;
}

void Animation::Stop() {
  for (AnimationState& s : states_) s.playing_ = false;
}

void Animation::Stop(std::string_view name) {
  if (AnimationState* s = GetState(name)) s->playing_ = false;
}

void Animation::Rewind() {
  for (AnimationState& s : states_) s.time = 0.0f;
}

void Animation::Rewind(std::string_view name) {
  if (AnimationState* s = GetState(name)) s->time = 0.0f;
}

void Animation::Sample() {
  for (AnimationState& s : states_) {
    if (s.playing_) s.clip().Sample(*gameObject(), s.time);
  }
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.playing_; });
}

bool Animation::IsPlaying(std::string_view name) const {
  const AnimationState* s = GetState(name);
  return s && s->playing_;
}

AnimationState* Animation::GetState(std::string_view name) {
  for (AnimationState& s : states_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

const AnimationState* Animation::GetState(std::string_view name) const {
  return const_cast<Animation*>(this)->GetState(name);
}

void Animation::Start() {
  if (playAutomatically) Play();
}

void Animation::Update() {
  const TimeState& t = world().time();
  Advance(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

// Moves the time first, then lets the wrap mode settle it. In a 2 s loop, 2.5 becomes 0.5 and
// -0.25 becomes 1.75.
void Animation::Advance(float seconds) {
  for (AnimationState& s : states_) {
    if (!s.playing_) continue;
    float length = s.length();
    s.time += s.speed * seconds;
    switch (s.wrapMode) {
      case WrapMode::Once: {
        bool forwardDone = s.speed >= 0.0f && s.time >= length;
        // A state with negative speed and time 0 ends on its first step; to play backwards, its
        // time must first be set to the end.
        bool backwardDone = s.speed < 0.0f && s.time <= 0.0f;
        if (forwardDone || backwardDone) {
          // Shows the end it reached, then stops and rewinds, as a one-shot clip does.
          s.clip().Sample(*gameObject(), forwardDone ? length : 0.0f);
          s.playing_ = false;
          s.time = 0.0f;
          // Skips the sample below, which would put the object back at time 0 and lose the end
          // pose.
          continue;
        }
        break;
      }
      case WrapMode::Loop:
        // fmod by a zero length gives NaN, so a clip without length stays at 0.
        if (length > 0.0f) {
          s.time = std::fmod(s.time, length);
          if (s.time < 0.0f) s.time += length;
        } else {
          s.time = 0.0f;
        }
        break;
      case WrapMode::ClampForever:
        s.time = std::clamp(s.time, 0.0f, length);
        break;
    }
    s.clip().Sample(*gameObject(), s.time);
  }
}

}  // namespace engine
