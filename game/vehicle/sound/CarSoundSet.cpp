/*
 * Looks up a car's set of sounds by exact name, the first match winning, and loads its nine clips
 * into the fields of a SoundController.
 */
#include "game/vehicle/sound/CarSoundSet.h"

#include "engine/audio/AudioClip.h"
#include "game/vehicle/sound/SoundController.h"

namespace game {

const CarSoundSet* CarSoundSets::Find(std::string_view car) {
  for (const CarSoundSet& set : kAll) {
    if (car == set.car) return &set;
  }
  return nullptr;
}

const CarSoundSet* CarSoundSets::Apply(SoundController& sound, std::string_view car) {
  const CarSoundSet* set = Find(car);
  // An unknown car returns before the first assignment, so the controller keeps the clips it had,
  // and null tells the caller.
  if (!set) return nullptr;
  auto load = [set](std::string_view clip) { return engine::AudioClip::Load(set->ClipPath(clip)); };
  sound.engineThrottle = load("on");
  sound.engineNoThrottle = load("off");
  sound.transmission = load("whine");
  sound.brakeNoise = load("brake");
  sound.skid = load("skid");
  sound.crashHiSpeed = load("crash_high");
  sound.crashLowSpeed = load("crash_low");
  sound.scrapeNoise = load("scrape");
  sound.shiftTrigger = load("shift");
  return set;
}

}  // namespace game
