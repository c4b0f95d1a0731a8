/*
 * Keeps one program-wide table of layer names and turns names into layer numbers and bit masks.
 */
#include "engine/physics/Layers.h"

#include <array>

namespace engine::Layers {

namespace {
std::array<std::string, kCount>& Table() {
  // Built on first use, so other static initialisers may already call in here.
  static std::array<std::string, kCount> names = [] {
    std::array<std::string, kCount> n;
    n[0] = "Default";
    return n;
  }();
  return names;
}
}  // namespace

void SetName(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) return;
  Table()[layer] = std::move(name);
}

const std::string& Name(int layer) {
  static const std::string empty;
  if (layer < 0 || layer >= kCount) return empty;
  return Table()[layer];
}

int FromName(std::string_view name) {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i) {
    if (Table()[i] == name) return i;
  }
  return -1;
}

uint32_t Mask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view n : names) mask |= Bit(FromName(n));
  return mask;
}

}  // namespace engine::Layers
