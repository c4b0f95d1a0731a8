#pragma once
// The garage's car row: the cars whose worlds are open (car k with world k + 1, the last car once
// the game is completed), the chosen one shown as its model. A step stores the car, puts the
// livery back to the plain body (the colour stays) and dresses the model from the save.
//
// A saved car the open worlds do not offer (an edited save, another version, a reset) is brought
// back to the nearest offered one at the start step, with a line in the log, and stored.

#include <array>
#include <vector>

#include "game/frame/ui/Option.h"

namespace game {

class LiverySelectOptions;

class CarSelectOptions : public Option {
 public:
  // The garage models, by car.
  static constexpr std::array<const char*, 6> kModelNames = {
      "Player_AE86_ModelOnly", "Player_Supra_ModelOnly", "Player_E30_ModelOnly",
      "Player_240_ModelOnly",  "Player_AE71_ModelOnly",  "Player_Minivan_ModelOnly"};

  // The highest car the save's open worlds allow (0..5).
  static int HighestAllowedCar();
  // Whether car `car` is offered by the save's open worlds.
  static bool IsCarOffered(int car);

  std::vector<int> CarIndexList;                       // The car of each entry
  std::vector<engine::Ref<engine::GameObject>> carModels;  // The model of each entry (may be empty)
  engine::Ref<LiverySelectOptions> liveryOptions;      // Set by the scene

  void Start() override;
  void Save() override {}
  void Previous() override;
  void Next() override;
  void UpdateOptionTextAndArrows() override;
  // Stores the car at the index: livery back to 0, the model dressed from the save.
  void SaveCar();

 private:
  void Stepped(int before);
  std::array<engine::Ref<engine::GameObject>, 6> allModels_;
};

}  // namespace game
