#include "game/play/track/TrackTypes.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "game/play/track/TrackData.h"

namespace game {

namespace {

using F = TrackType::Field;

// A trigger box of the item's "size" (m).
void TriggerBox(engine::GameObject& object, const TrackItem& item) {
  auto* box = object.AddComponent<engine::BoxCollider>();
  box->SetSize(item.Vector("size", engine::Vec3(4.0f)));
  box->SetTrigger(true);
}

}  // namespace

const std::vector<TrackType>& TrackTypes::All() {
  static const std::vector<TrackType> types = {
      {"ClippingPoint", "ClippingPoint", "ClippingPoint", false, {}, nullptr},
      {"DriftLine", "Untagged", nullptr, false, {{"length", F::Number, false}}, nullptr},
      {"Donut", "Untagged", nullptr, false, {{"radius", F::Number, false}}, nullptr},
      {"SpinZone", "Untagged", nullptr, false, {{"radius", F::Number, false}}, nullptr},
      {"BonusBlock", "BonusBlock", nullptr, false, {}, nullptr},
      {"SpeedTrap", "Untagged", nullptr, false, {}, nullptr},
      {"Gong", "Untagged", nullptr, false, {{"song", F::Number, false}}, nullptr},
      {"BoxLanding", "Untagged", nullptr, false, {{"sound", F::Number, false}}, nullptr},
      {"TracksideTire", "TracksideTire", "IgnoreCollisions", false, {}, nullptr},
      {"SolidObject", "SolidObject", nullptr, false, {}, nullptr},
      {"OutOfBoundsReset", "Untagged", nullptr, true, {{"size", F::Vector, true}, {"reset", F::Vector, false}},
       TriggerBox},
      {"GameOverOnOutOfBounds", "Untagged", nullptr, true, {{"size", F::Vector, true}}, TriggerBox},
      {"DestroyBlocksBelow", "Untagged", nullptr, true, {{"size", F::Vector, true}}, TriggerBox},
  };
  return types;
}

const TrackType* TrackTypes::Find(std::string_view name) {
  for (const TrackType& t : All()) {
    if (name == t.name) return &t;
  }
  return nullptr;
}

void TrackTypes::NameLayers() {
  if (engine::Layers::FromName("ClippingPoint") < 0) engine::Layers::SetName(9, "ClippingPoint");
  if (engine::Layers::FromName("IgnoreCollisions") < 0) engine::Layers::SetName(10, "IgnoreCollisions");
}

}  // namespace game
