#pragma once
// The 32 object layers by number and by name, and layer masks.
//
// A GameObject's `layer` (0..31) decides which other layers its colliders touch (the collision
// matrix of PhysicsWorld) and which ray casts see it (a ray's layer mask has bit `layer` set). The
// names are the game's: it names its layers once at start-up; layer 0 is "Default".

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

namespace Layers {
inline constexpr int kCount = 32;
inline constexpr uint32_t kAll = 0xffffffffu;     // A mask of every layer

void SetName(int layer, std::string name);        // Out-of-range layers are ignored
const std::string& Name(int layer);               // "" for an unnamed or out-of-range layer
int FromName(std::string_view name);              // -1 for an unknown name
uint32_t Mask(std::initializer_list<std::string_view> names);  // Unknown names add nothing
inline constexpr uint32_t Bit(int layer) { return (layer >= 0 && layer < kCount) ? (1u << layer) : 0u; }
}  // namespace Layers

}  // namespace engine
