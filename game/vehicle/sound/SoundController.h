#pragma once
// The car's sounds. When the car is made it makes one audio source per sound, each on its own child object
// "audio" tagged "CarAudio" (so level play can mute them all at once), and from then on drives
// their volume and pitch from the simulation: two engine loops (on and off throttle) blended and
// pitched by engine speed, the transmission whine by gear and road speed, brake noise by brake
// pressure and wheel speed, one tyre-skid loop per wheel by sliding speed, crash and scrape
// sounds on contacts, and a one-shot on each gear shift.
//
// Every volume is scaled by the player's effects volume, read once when the car is made: a new
// setting reaches a car's sounds when the car is made again. Brake noise takes it twice.
//
// A car without a drivetrain, with a red line of 0 or a top gear ratio of 0, or without wheels
// stays silent in the sounds those feed (never a full-volume or undefined level).
//
// The car's builder sets the clips, the factors and `enginePosition` before the car wakes (the car
// is made in one build); a disabled controller (a ghost car's) leaves its loops silent.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class CarController;
class Drivetrain;
class Axles;

class SoundController : public engine::Behaviour {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;

  // The engine loop clip names that get the wide 3D range (350 m to 500 m).
  static bool IsEngineClip(std::string_view clipName);
  static constexpr float kEngineMinDistance = 350.0f;
  static constexpr float kEngineMaxDistance = 500.0f;

  // A new child "audio" (tag "CarAudio") at `localPosition` with no rotation, holding a source of
  // `clip` that does not start by itself. Looping sources start at volume 0; with
  // `playImmediately` the source starts playing.
  engine::AudioSource* CreateAudioSource(const Clip& clip, bool loop, bool playImmediately,
                                         const engine::Vec3& localPosition);
  // The mean tread speed of the car's wheels, m/s (0 without wheels).
  float AverageWheelVelo() const;

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionStay(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;

  // --- The car's clips and factors ---
  Clip engineThrottle;
  float engineThrottleVolume = 0.35f;
  float engineThrottlePitchFactor = 1.0f;
  Clip engineNoThrottle;
  float engineNoThrottleVolume = 0.35f;
  float engineNoThrottlePitchFactor = 1.0f;
  engine::Ref<engine::GameObject> enginePosition;  // Where the engine loops sit on the car
  Clip transmission;
  float transmissionVolume = 0.5f;         // Forward gears
  float transmissionVolumeReverse = 0.5f;  // Reverse
  float transmissionSourcePitch = 1.0f;
  Clip brakeNoise;
  float brakeNoiseVolume = 0.2f;
  Clip skid;
  float skidVolume = 1.0f;                 // Upper limit of a skid source's volume
  float skidPitchFactor = 1.0f;
  Clip crashHiSpeed;
  float crashHighVolume = 0.75f;
  Clip crashLowSpeed;
  float crashLowVolume = 0.7f;
  Clip scrapeNoise;
  float scrapeNoiseVolume = 1.0f;
  Clip shiftTrigger;
  float shiftTriggerVolume = 1.0f;

  // --- Made with the car ---
  engine::Ref<engine::AudioSource> engineThrottleSource, engineNoThrottleSource, transmissionSource,
      brakeNoiseSource;
  std::vector<engine::Ref<engine::AudioSource>> skidSource;  // One per wheel, in the axles' order
  engine::Ref<engine::AudioSource> crashHiSpeedSource, crashLowSpeedSource, scrapeNoiseSource, shiftTriggerSource;

  // --- Links, found on the car; the car body sets `carController` to the active controller ---
  engine::Ref<CarController> carController;
  engine::Ref<Drivetrain> drivetrain;
  engine::Ref<Axles> axles;

  bool rimScraping = false;   // Some wheel ran on its rim this step
  float volumeFactor = 0.0f;  // Strength of the last crash, 0..1
  int32_t i = 0, k = 0;       // Loop counters over the wheels
  float sfxVolume = 0.0f;     // The effects volume as the car was made

 private:
  void Engine();
  void Transmission();
  void Wheels();
  // Clamp01(|v| / divisor x (1 - |u . n|) x scrapeNoiseVolume): sliding along a surface is loud,
  // hitting it straight is silent; 0 without contact points or relative motion.
  float ScrapeLevel(const engine::Collision& collision, float divisor) const;
  // Contacts with these are not the car's to sound: course markers and pass-through props.
  static bool Ignored(const engine::Collision& collision);
};

}  // namespace game
