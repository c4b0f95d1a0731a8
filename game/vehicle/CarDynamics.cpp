/*
 * Maps tyre types to names and coefficient sets through one table, and loads a chosen set into a
 * wheel. The enum value is the table index in both directions, so the row order must follow the
 * enum.
 */
#include "game/vehicle/CarDynamics.h"

#include <algorithm>
#include <array>

#include "game/vehicle/TireParameters.h"
#include "game/vehicle/Wheel.h"

namespace game {

namespace {

struct TireType {
  std::string_view name;
  TireCoefficients coefficients;
};

namespace tp = TireParameters;

// Indexed by CarDynamics::Tires.
const std::array<TireType, 12>& TireTypes() {
  // Built on the first call and shared after that. From the sport rows down, front and rear use
  // the same coefficients; the two competition rows alone carry a c set.
  static const std::array<TireType, 12> types = {{
      {"competition_front", {tp::aCompetitionFront, tp::bCompetitionFront, tp::cCompetitionFront}},
      {"competition_rear", {tp::aCompetitionRear, tp::bCompetitionRear, tp::cCompetitionRear}},
      {"supersport_front", {tp::aSuperSportFront, tp::bSuperSportFront, {}}},
      {"supersport_rear", {tp::aSuperSportRear, tp::bSuperSportRear, {}}},
      {"sport_front", {tp::aSport, tp::bSport, {}}},
      {"sport_rear", {tp::aSport, tp::bSport, {}}},
      {"touring_front", {tp::aTouring, tp::bTouring, {}}},
      {"touring_rear", {tp::aTouring, tp::bTouring, {}}},
      {"offroad_front", {tp::aOffRoad, tp::bOffRoad, {}}},
      {"offroad_rear", {tp::aOffRoad, tp::bOffRoad, {}}},
      {"truck_front", {tp::aTruck, tp::bTruck, {}}},
      {"truck_rear", {tp::aTruck, tp::bTruck, {}}},
  }};
  return types;
}

// Copies as many values as both sides have and never resizes the target: 5 values into a target of
// 3 copy the first 3, and 3 into 5 leave the last 2 as they were.
void CopyInto(std::vector<float>& target, std::span<const float> source) {
  size_t n = std::min(target.size(), source.size());
  std::copy_n(source.begin(), n, target.begin());
}

}  // namespace

// A negative value turns into a huge size_t, so the one comparison catches both ends of the range.
std::string_view CarDynamics::TiresName(Tires tires) {
  auto index = static_cast<size_t>(tires);
  return index < TireTypes().size() ? TireTypes()[index].name : std::string_view{};
}

// On an unknown name the result is false and out keeps its old value.
bool CarDynamics::TiresFromName(std::string_view name, Tires& out) {
  for (size_t k = 0; k < TireTypes().size(); ++k) {
    if (TireTypes()[k].name == name) {
      out = static_cast<Tires>(k);
      return true;
    }
  }
  return false;
}

// A type without a c set leaves the wheel's c as it was. The slip figures are recalculated after
// the copies, and also when the type is out of range and nothing was copied.
void CarDynamics::LoadTiresData(Wheel& w, Tires tires) {
  auto index = static_cast<size_t>(tires);
  if (index < TireTypes().size()) {
    const TireCoefficients& t = TireTypes()[index].coefficients;
    CopyInto(w.a, t.a);
    CopyInto(w.b, t.b);
    if (!t.c.empty()) CopyInto(w.c, t.c);
  }
  w.CalculateIdealSlipRatioIdealSlipAngle(20);
}

}  // namespace game
