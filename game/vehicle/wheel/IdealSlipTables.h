#pragma once
// The ideal-slip tables of the world's tyres: the slip ratio and slip angle of the peak force at
// each load of a table (0.5 kN steps), found by an 800-evaluation search per load. They depend
// only on the tyre's coefficients, its grip factors and the number of loads, so every wheel with
// the same tyre and load set shares one search: a car's four wheels cost two, a second car of the
// same make none. The world keeps them (see GameServices); a new world searches again.

#include <cstddef>
#include <optional>
#include <vector>

namespace game {

struct IdealSlipTable {
  // The slip of the peak at each load; none where no load gave a positive force (the wheel then
  // keeps the entry it had).
  std::vector<std::optional<float>> ratio;
  std::vector<std::optional<float>> angle;  // Degrees
};

struct IdealSlipKey {
  std::vector<float> a, b;
  float forwardGripFactor = 1.0f;
  float sidewaysGripFactor = 1.0f;
  int tablesize = 0;
  // Bit for bit, so a NaN coefficient finds its own table.
  bool operator==(const IdealSlipKey& other) const;
};

class IdealSlipTables {
 public:
  // The current world's table for `key`, or nullptr when it has not been searched yet.
  static const IdealSlipTable* Find(const IdealSlipKey& key);
  static void Keep(IdealSlipKey key, IdealSlipTable table);
  // Tables kept by the current world.
  static size_t Count();
};

}  // namespace game
