#pragma once
// The object layers the car's code looks up by name, named once at start-up: the car body's
// layer 1 ("Car"), the wheels' layer and water, which the ground rays look through.

namespace game {

namespace CarLayers {
inline constexpr int kCar = 1;      // "Car": the car body and its colliders
inline constexpr int kWater = 4;    // "Water"
inline constexpr int kWheel = 8;    // "Wheel": the wheel objects
// Names the layers above (keeps names other code gave to other layers).
void NameLayers();
}  // namespace CarLayers

}  // namespace game
