/*
 * Keeps each world's finished ideal-slip searches in a list of key and table pairs; callers try
 * Find first and hand a new result to Keep.
 */
#include "game/vehicle/wheel/IdealSlipTables.h"

#include <cstring>
#include <utility>

#include "game/GameServices.h"

namespace game {

namespace {

// Empty vectors are settled by size, since their data pointer may be null.
bool SameBits(const std::vector<float>& x, const std::vector<float>& y) {
  return x.size() == y.size() && (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof(float)) == 0);
}

bool SameBits(float x, float y) { return std::memcmp(&x, &y, sizeof(float)) == 0; }

// A handful of tyres per world: a list searched in order is enough.
const WorldLocal<std::vector<std::pair<IdealSlipKey, IdealSlipTable>>> tables;

}  // namespace

bool IdealSlipKey::operator==(const IdealSlipKey& other) const {
  return tablesize == other.tablesize && SameBits(forwardGripFactor, other.forwardGripFactor) &&
         SameBits(sidewaysGripFactor, other.sidewaysGripFactor) && SameBits(a, other.a) && SameBits(b, other.b);
}

const IdealSlipTable* IdealSlipTables::Find(const IdealSlipKey& key) {
  for (const auto& [k, table] : *tables) {
    if (k == key) return &table;
  }
  return nullptr;
}

// Duplicates are not checked, and Find returns the first. Growing the list can move its tables, so
// a pointer from Find must not be held across this call.
void IdealSlipTables::Keep(IdealSlipKey key, IdealSlipTable table) {
  tables->emplace_back(std::move(key), std::move(table));
}

size_t IdealSlipTables::Count() { return tables->size(); }

}  // namespace game
