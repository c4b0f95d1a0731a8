/*
 * Makes a car's audio sources once in Awake, then keeps setting their volume and pitch from the
 * simulation. Update sets the brake noise each frame, FixedUpdate plays gear shifts and sets the
 * engine, transmission and wheel sounds each physics step, and the collision callbacks start
 * crashes and scrapes. The single scrape source is shared: Wheels drives it while a wheel runs on
 * its rim, contacts drive it otherwise, and rimScraping tells OnCollisionExit whose turn it is.
 * Sources are held as references that may be empty, so the per-step code checks them before use.
 */
#include "game/vehicle/sound/SoundController.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Layers.h"
#include "game/vehicle/VehicleServices.h"
#include "game/vehicle/body/Axles.h"
#include "game/vehicle/control/CarController.h"
#include "game/vehicle/drivetrain/Drivetrain.h"
#include "game/vehicle/wheel/Wheel.h"

namespace game {

namespace {

// A level limited to 0..1; a figure that is not a number (a red line or a gear ratio of 0 upstream)
// is silence, never full volume.
float Level(float x) { return std::isfinite(x) ? std::clamp(x, 0.0f, 1.0f) : 0.0f; }

// A finite figure, else `fallback`.
float Finite(float x, float fallback) { return std::isfinite(x) ? x : fallback; }

// A layer name that gives a negative number matches nothing, and neither does a null object.
bool OnLayer(const engine::GameObject* object, const char* layer) {
  int number = engine::Layers::FromName(layer);
  return object && number >= 0 && object->layer == number;
}

// The relative velocity's direction, or zero when there is no relative motion.
engine::Vec3 Direction(const engine::Vec3& v) {
  // A zero or infinite length would make the division yield NaN, which would then spread into the
  // dot products of the callers.
  float size = glm::length(v);
  return size > 0.0f && std::isfinite(size) ? v / size : engine::Vec3(0.0f);
}

}  // namespace

// Names are compared whole and by case, so a loop for a new engine character needs its names in
// this list or its source keeps the default range.
bool SoundController::IsEngineClip(std::string_view name) {
  static constexpr std::string_view kNames[] = {"mp4_on",   "mp4_off",  "mp4_off_tuned", "V8_on",
                                                "V8_off",   "F360_on",  "F360_off",      "F360_on1",
                                                "F360_off1", "cio_engine_on", "cio_engine_off"};
  return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

engine::AudioSource* SoundController::CreateAudioSource(const Clip& clip, bool loop, bool playImmediately,
                                                        const engine::Vec3& localPosition) {
  engine::World& w = world();
  // Built as one piece, so the source is set up before it wakes.
  w.BeginBuild();
  engine::GameObject* object = w.CreateObject("audio", &transform());
  object->tag = "CarAudio";
  object->transform().SetLocalPosition(localPosition);
  object->transform().SetLocalRotation(engine::Identity());
  auto* source = object->AddComponent<engine::AudioSource>();
  source->clip = clip;
  source->playOnAwake = false;
  // A source without a clip skips this and keeps the default range.
  if (clip && IsEngineClip(clip->name())) {
    // The engine is heard from far off and placed on the car; the other sounds play as they are.
    source->spatial = true;
    source->minDistance = kEngineMinDistance;
    source->maxDistance = kEngineMaxDistance;
  }
  // Silent at first, so a loop started at once is not heard until a later step gives it a level.
  if (loop) {
    source->loop = true;
    source->SetVolume(0.0f);
  }
  w.EndBuild();
  if (playImmediately) source->Play();
  return source;
}

// Speeds are signed, so wheels turning opposite ways cancel. An empty reference adds nothing but
// still counts in the divisor: three wheels at 20 m/s and one missing give 15.
float SoundController::AverageWheelVelo() const {
  const Axles* a = axles.get();
  if (!a || a->allWheels.empty()) return 0.0f;
  float sum = 0.0f;
  for (const auto& w : a->allWheels) {
    if (const Wheel* wheel = w.get()) sum += wheel->wheelTireVelo;
  }
  return sum / static_cast<float>(a->allWheels.size());
}

void SoundController::Awake() {
  // Read before the sources are made, because the shift source's volume is set from it below and
  // not touched again.
  sfxVolume = Level(VehicleServices::Get().EffectsVolume());
  // The car body may have set the active controller already.
  if (!carController) carController = GetComponent<CarController>();
  drivetrain = GetComponent<Drivetrain>();
  axles = GetComponent<Axles>();
  // The engine's place in the car's own frame, wherever the car stands as it is made.
  engine::Vec3 p(0.0f);
  if (engine::GameObject* engineObject = enginePosition.get()) {
    p = transform().InverseTransformPoint(engineObject->transform().position());
  }
  engineThrottleSource = CreateAudioSource(engineThrottle, true, true, p);
  engineNoThrottleSource = CreateAudioSource(engineNoThrottle, true, true, p);
  transmissionSource = CreateAudioSource(transmission, true, true, engine::Vec3(0.0f));
  brakeNoiseSource = CreateAudioSource(brakeNoise, true, true, engine::Vec3(0.0f));
  // One entry per wheel reference, even an empty one, because Wheels pairs sources and wheels by
  // index.
  skidSource.clear();
  if (Axles* a = axles.get()) {
    for (const auto& w : a->allWheels) {
      engine::Vec3 at = w ? w->transform().localPosition() : engine::Vec3(0.0f);
      skidSource.emplace_back(CreateAudioSource(skid, true, true, at));
    }
  }
  crashHiSpeedSource = CreateAudioSource(crashHiSpeed, false, false, engine::Vec3(0.0f));
  crashLowSpeedSource = CreateAudioSource(crashLowSpeed, false, false, engine::Vec3(0.0f));
  scrapeNoiseSource = CreateAudioSource(scrapeNoise, false, false, engine::Vec3(0.0f));
  shiftTriggerSource = CreateAudioSource(shiftTrigger, false, false, engine::Vec3(0.0f));
  shiftTriggerSource->SetVolume(sfxVolume * shiftTriggerVolume);
}

// Full brake reaches the limit at a mean of 10 m/s. With brake 0.5 at 10 m/s the level is 0.5; at
// an effects volume of 0.5 and a factor of 0.2 the source gets 0.25 x 0.2 x 0.5 = 0.025.
void SoundController::Update() {
  engine::AudioSource* brakeSource = brakeNoiseSource.get();
  const CarController* controller = carController.get();
  if (!brakeSource || !controller) return;
  // The effects volume enters the brake noise twice.
  brakeSource->SetVolume(sfxVolume * sfxVolume * brakeNoiseVolume *
                         Level(controller->brake * std::fabs(AverageWheelVelo()) * 0.1f));
}

void SoundController::FixedUpdate() {
  if (Drivetrain* d = drivetrain.get()) {
    if (d->shiftTriggered) {
      if (engine::AudioSource* s = shiftTriggerSource.get()) s->PlayOneShot(shiftTrigger);
      // Cleared here so that one shift sounds once, and cleared even if the source is gone.
      d->shiftTriggered = false;
      d->soundPlayed = true;
    }
  }
  Engine();
  Transmission();
  Wheels();
}

// Cross-fades the two loops by throttle t and scales both by r, the share of the red line. With
// the default factors at r = 0.5, full throttle gives on 0.5 x 0.35 x 1.2 = 0.21 and off 0; closed
// throttle gives on 0.035 and off 0.175. Both pitches are then 1.0.
void SoundController::Engine() {
  engine::AudioSource* on = engineThrottleSource.get();
  engine::AudioSource* off = engineNoThrottleSource.get();
  const Drivetrain* d = drivetrain.get();
  // No engine to hear, or no red line to measure it by: both loops silent at their idle pitch.
  float r = d && d->maxRPM > 0.0f ? Finite(d->rpm / d->maxRPM, -1.0f) : -1.0f;
  float t = d ? Finite(d->throttle, 0.0f) : 0.0f;
  // The -1 marks a missing or unusable engine speed; a negative rpm ends up here too.
  if (r < 0.0f) {
    for (engine::AudioSource* s : {on, off}) {
      if (!s) continue;
      s->SetVolume(0.0f);
      s->SetPitch(0.5f);
    }
    return;
  }
  if (off) {
    off->SetVolume(Level(r * (1.0f - t) * engineNoThrottleVolume) * sfxVolume);
    off->SetPitch(0.5f + r * engineNoThrottlePitchFactor);
  }
  if (on) {
    // The added 0.2 keeps a little of this loop under the other one when the throttle is closed.
    on->SetVolume(Level(r * engineThrottleVolume * (t + 0.2f)) * sfxVolume);
    on->SetPitch(0.5f + r * engineThrottlePitchFactor);
  }
}

// The whine follows g, the current ratio against the top gear's. At ratio 3 and top ratio 1, g is
// 3: with the default volume full throttle gives 0.5 / 3 = 0.17, and closed throttle three
// quarters of that. Lower gears are thus quieter but higher in pitch.
void SoundController::Transmission() {
  engine::AudioSource* s = transmissionSource.get();
  const Drivetrain* d = drivetrain.get();
  if (!s || !d || !d->clutch) return;
  // A top ratio of 0 gives infinity or NaN here, which the test below turns into silence.
  float g = std::fabs(d->ratio / d->lastGearRatio);
  // Clutch open or neutral, or no top gear to compare with: no whine.
  if (d->clutch->GetClutchPosition() == 0.0f || d->ratio == 0.0f || !std::isfinite(g) || g <= 0.0f) {
    s->SetVolume(0.0f);
    return;
  }
  float t = Finite(d->throttle, 0.0f);
  float v = d->ratio < 0.0f ? transmissionVolumeReverse : transmissionVolume;
  s->SetVolume(Level(v * (1.0f - 0.25f * (1.0f - t)) / g) * sfxVolume);
  s->SetPitch(Finite(std::fabs(d->differentialSpeed * 0.01f) * transmissionSourcePitch * g, 1.0f));
}

void SoundController::Wheels() {
  k = 0;
  rimScraping = false;
  const Axles* a = axles.get();
  if (!a) return;
  // The rim scrape sounds while any wheel runs on its rim, as loud as the loudest of them.
  float scrape = 0.0f;
  for (const auto& ref : a->allWheels) {
    const Wheel* w = ref.get();
    if (w && w->rimScraping) {
      rimScraping = true;
      // Spin and sliding add up: 50 rad/s and 10 m/s give 0.5 + 0.35 = 0.85.
      float level = std::fabs(w->angularVelocity) * 0.01f + std::fabs(w->slipVelo) * 0.035f;
      scrape = std::max(scrape, Finite(std::min(level, 1.0f), 0.0f));
    }
    // Guards against a wheel list that has grown since Awake made the sources.
    if (k < static_cast<int32_t>(skidSource.size())) {
      if (engine::AudioSource* s = skidSource[static_cast<size_t>(k)].get()) {
        s->SetPitch(skidPitchFactor);
        float volume = w ? Finite(std::min(std::fabs(w->slipVelo) * 0.00875f, skidVolume), 0.0f) * sfxVolume : 0.0f;
        // Levels up to 0.01 are cut to silence, which at full effects volume means sliding below
        // about 1.1 m/s.
        s->SetVolume(volume <= 0.01f ? 0.0f : volume);
      }
    }
    // Counts skipped wheels too, so that later wheels keep their own source.
    ++k;
  }
  i = k;
  engine::AudioSource* s = scrapeNoiseSource.get();
  if (!s) return;
  if (rimScraping) {
    s->SetVolume(scrape * scrapeNoiseVolume * sfxVolume);
    s->loop = true;
    if (!s->isPlaying()) s->Play();
  } else {
    // Only the looping ends: the clip runs out, and the volume stays as a contact may have set it.
    s->loop = false;
  }
}

bool SoundController::Ignored(const engine::Collision& collision) {
  return OnLayer(collision.gameObject, "IgnoreCollisions") || OnLayer(collision.gameObject, "ClippingPoint");
}

// Uses the first contact alone. At 10 m/s, divisor 10 and |u . n| = 0.2 the level is 0.8; a
// divisor of 1 reaches full volume at far lower speeds.
float SoundController::ScrapeLevel(const engine::Collision& collision, float divisor) const {
  if (collision.contacts.empty()) return 0.0f;
  const engine::Vec3& v = collision.relativeVelocity;
  engine::Vec3 u = Direction(v);
  if (u == engine::Vec3(0.0f)) return 0.0f;
  float across = std::fabs(glm::dot(u, collision.contacts.front().normal));
  return Level(glm::length(v) / divisor * (1.0f - across) * scrapeNoiseVolume);
}

void SoundController::OnCollisionEnter(const engine::Collision& collision) {
  if (Ignored(collision) || collision.contacts.empty()) return;
  const engine::Collider* own = collision.contacts.front().thisCollider;
  // A touch by the wheel's own collider is rolling contact, not a crash.
  if (own && OnLayer(own->gameObject(), "Wheel")) return;
  const engine::Vec3& v = collision.relativeVelocity;
  // A head-on hit counts fully, a grazing one 0.3.
  float facing = std::fabs(glm::dot(Direction(v), collision.contacts.front().normal));
  // At 8 m/s a head-on hit gives 0.8 and a grazing one 0.8 x 0.3 = 0.24. Without relative motion
  // the result is 0.
  volumeFactor = Level(std::min(glm::length(v) * 0.1f, 1.0f) * std::min(facing + 0.3f, 1.0f));
  // Needs more than 9 m/s and a facing above 0.6. A clip still playing is neither restarted nor
  // changed in volume.
  if (engine::AudioSource* hi = crashHiSpeedSource.get(); hi && volumeFactor > 0.9f && !hi->isPlaying()) {
    hi->SetVolume(Level(volumeFactor * crashHighVolume) * sfxVolume);
    hi->Play();
  }
  // Not an alternative to the sound above: a hard hit can start both.
  if (engine::AudioSource* low = crashLowSpeedSource.get(); low && !low->isPlaying()) {
    low->SetVolume(Level(volumeFactor * crashLowVolume) * sfxVolume);
    low->Play();
  }
  if (engine::AudioSource* scrape = scrapeNoiseSource.get(); scrape && !scrape->isPlaying()) {
    scrape->SetVolume(ScrapeLevel(collision, 1.0f) * sfxVolume);
    // Plays once; OnCollisionStay turns it into a loop if the contact lasts.
    scrape->loop = false;
    scrape->Play();
  }
}

void SoundController::OnCollisionStay(const engine::Collision& collision) {
  if (Ignored(collision)) return;
  engine::AudioSource* scrape = scrapeNoiseSource.get();
  if (!scrape) return;
  // Set again on each call, so the scrape follows the sliding speed, ten times less sensitive than
  // on first touch.
  scrape->SetVolume(ScrapeLevel(collision, 10.0f) * sfxVolume);
  scrape->loop = true;
  if (!scrape->isPlaying()) scrape->Play();
  // A player car at walking pace makes no scrape.
  if (std::fabs(VehicleServices::Get().PlayerCarForwardSpeed()) < 3.0f) {
    scrape->SetVolume(0.0f);
    scrape->loop = false;
  }
}

void SoundController::OnCollisionExit(const engine::Collision& collision) {
  // While a wheel runs on its rim the source belongs to Wheels, and the end of a contact must not
  // silence it.
  if (Ignored(collision) || rimScraping) return;
  if (engine::AudioSource* scrape = scrapeNoiseSource.get()) {
    scrape->SetVolume(0.0f);
    scrape->loop = false;
  }
}

}  // namespace game
