#pragma once
// Each car's sounds: the folder of its clips under "Audio/Cars/", its engine's character and the
// figures the clip maker builds the clips from. The engine loops are named after the character
// ("V8_on", "V8_off"), which also gives them their wide 3D range.
//
// An engine loop holds whole periods of its firing frequency (the clip's fundamental, in Hz, at
// pitch 1), so it loops without a seam; the car plays it at pitch 0.5 at idle and 1.5 at the rev
// limit.

#include <array>
#include <string>
#include <string_view>

namespace game {

class SoundController;

struct CarSoundSet {
  const char* car;         // Folder under "Audio/Cars/": the car's prefab name
  const char* engine;      // Engine character: "mp4", "V8" or "F360"
  int cylinders;           // Firing pulses per two crank turns
  int firingHz;            // Hz, the engine loops' fundamental at pitch 1
  int whineHz;             // Hz, the transmission whine at pitch 1 (high: above the engine's
                           // fundamental from a little over idle on)

  std::string Folder() const { return std::string("Audio/Cars/") + car + "/"; }
  // The resource path of one of the car's clips: "on" and "off" name the engine loops, any
  // other name ("whine", "brake", "skid", "crash_high", "crash_low", "scrape", "shift") the rest.
  std::string ClipPath(std::string_view clip) const {
    if (clip == "on" || clip == "off") return Folder() + engine + "_" + std::string(clip);
    return Folder() + std::string(clip);
  }
};

namespace CarSoundSets {
// The placeholder car first, then the six player cars in their order.
inline constexpr std::array<CarSoundSet, 7> kAll = {{
    {"Rolvex", "V8", 8, 120, 1900},
    {"Player_AE86", "mp4", 4, 100, 2100},
    {"Player_Supra", "F360", 6, 150, 2300},
    {"Player_E30", "mp4", 4, 110, 2000},
    {"Player_240", "mp4", 4, 95, 1850},
    {"Player_AE71", "F360", 6, 135, 2200},
    {"Player_MINIVAN", "V8", 8, 90, 1700},
}};
inline constexpr const char* kOtherClips[] = {"whine", "brake", "skid", "crash_high", "crash_low", "scrape", "shift"};
// The set of a car by its folder name; nullptr for a car without one.
const CarSoundSet* Find(std::string_view car);
// Loads the set's clips into the car's sound controller and returns it (nullptr without a set).
const CarSoundSet* Apply(SoundController& sound, std::string_view car);
}  // namespace CarSoundSets

}  // namespace game
