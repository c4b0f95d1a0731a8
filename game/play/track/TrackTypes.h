#pragma once
// The table from a track item's "type" to what it builds: its tag, its layer, the fields it
// takes and its factory. A type whose behaviour is not in the game yet builds an empty object
// with its name, tag and layer, so scenes and lookups already find it.

#include <functional>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

struct TrackItem;
struct TrackStyle;

struct TrackType {
  enum class Field { Number, Vector, Flag };  // A flag is a JSON true or false
  struct FieldRule {
    const char* name;
    Field kind;
    bool required;
    // The range a number (or each part of a vector) must lie in; wider is refused.
    float least = -1e7f;
    float most = 1e7f;
  };
  const char* name;
  const char* tag;
  const char* layer;  // nullptr: the default layer
  bool volume;        // Listed under "volumes" (else "elements")
  std::vector<FieldRule> fields;
  // Adds the type's components to its object (nullptr: none yet).
  std::function<void(engine::GameObject& object, const TrackItem& item)> build;
};

namespace TrackTypes {
const std::vector<TrackType>& All();
const TrackType* Find(std::string_view name);
// The barriers' layer.
inline constexpr int kWallLayer = 13;
// Names the layers the types and the track use ("ClippingPoint", "IgnoreCollisions",
// "SolidObject", "Wall").
void NameLayers();
// The looks the world's track pieces take (water, pillars, tyres, cones), from its style.
void UseStyle(engine::World& world, const TrackStyle& style);
}  // namespace TrackTypes

}  // namespace game
