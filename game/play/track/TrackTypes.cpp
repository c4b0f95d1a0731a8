#include "game/play/track/TrackTypes.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/play/car/sensors/ProximitySensor.h"
#include "game/play/course/prefabs/CoursePrefabs.h"
#include "game/play/track/TrackData.h"
#include "game/play/track/rules/EndOfRunRules.h"
#include "game/play/track/rules/OutOfBoundsReset.h"

namespace game {

namespace {

using F = TrackType::Field;

// A trigger box of the item's "size" (m).
void TriggerBox(engine::GameObject& object, const TrackItem& item) {
  auto* box = object.AddComponent<engine::BoxCollider>();
  box->SetSize(item.Vector("size", engine::Vec3(4.0f)));
  box->SetTrigger(true);
}

// What the player sees of a volume or an object: a box of `size` about `centre` (local), drawn in
// `look`. A null renderer draws nothing, so headless builds pay only for the objects.
void Shown(engine::GameObject& object, const char* name, const engine::Vec3& centre, const engine::Vec3& size,
           const std::shared_ptr<engine::Material>& look) {
  engine::GameObject* shown = engine::CreatePrimitive(object.world(), engine::PrimitiveType::Cube, name, look);
  shown->transform().SetParent(&object.transform(), false);
  shown->transform().SetLocalPosition(centre);
  shown->transform().SetLocalScale(size);
}

const std::shared_ptr<engine::Material>& WaterLook() {
  static const auto m = [] {
    auto look = std::make_shared<engine::Material>("Water", engine::Vec4(0.15f, 0.45f, 0.85f, 0.85f));
    look->blendMode = engine::BlendMode::Transparent;
    return look;
  }();
  return m;
}

const std::shared_ptr<engine::Material>& SolidLook() {
  static const auto m = std::make_shared<engine::Material>("SolidObject", engine::Vec4(0.62f, 0.35f, 0.20f, 1.0f));
  return m;
}

// A solid box the car can hit and pass close by ("size", 2 m at first).
void SolidBox(engine::GameObject& object, const TrackItem& item) {
  engine::Vec3 size = item.Vector("size", engine::Vec3(2.0f));
  object.AddComponent<engine::BoxCollider>()->SetSize(size);
  Shown(object, "Look", engine::Vec3(0.0f), size, SolidLook());
}

// Water or another fall: the reset point is the volume's first child, "reset" m from the volume
// (the volume's own place when not given).
void OutOfBounds(engine::GameObject& object, const TrackItem& item) {
  TriggerBox(object, item);
  engine::GameObject* point = object.world().CreateObject("ResetPoint", &object.transform());
  point->transform().SetLocalPosition(item.Vector("reset", engine::Vec3(0.0f)));
  auto* reset = object.AddComponent<OutOfBoundsReset>();
  reset->playSplashSound = item.Number("playSplashSound", 1.0f) != 0.0f;
  if (reset->playSplashSound) {
    object.AddComponent<WaterCollider>()->waterTransform = &object.transform();
    // The water's surface, on the volume's top.
    engine::Vec3 size = item.Vector("size", engine::Vec3(4.0f));
    Shown(object, "Surface", {0.0f, size.y * 0.5f - 0.01f, 0.0f}, {size.x, 0.02f, size.z}, WaterLook());
  }
}

void EndOfRun(engine::GameObject& object, const TrackItem& item) {
  TriggerBox(object, item);
  object.AddComponent<GameOverOnOutOfBounds>();
}

// The course elements' own prefabs.
void Course(engine::GameObject& object, const TrackItem& item) { CoursePrefabs::Build(object, item); }

}  // namespace

const std::vector<TrackType>& TrackTypes::All() {
  static const std::vector<TrackType> types = {
      {"ClippingPoint", "ClippingPoint", "ClippingPoint", false, {{"reach", F::Number, false, 1.0f, 8.0f}}, Course},
      {"DriftLine", "Untagged", nullptr, false,
       {{"end", F::Vector, false, -200.0f, 200.0f}, {"control", F::Vector, false, -200.0f, 200.0f},
        {"autoReset", F::Number, false, 0.0f, 1.0f}},
       Course},
      {"Donut", "Untagged", nullptr, false, {{"radius", F::Number, false, 2.0f, 40.0f}}, Course},
      {"SpinZone", "Untagged", nullptr, false, {{"radius", F::Number, false, 2.0f, 40.0f}}, Course},
      {"BonusBlock", "BonusBlock", nullptr, false, {}, Course},
      {"SpeedTrap", "Untagged", nullptr, false, {{"size", F::Vector, false, 0.1f, 100.0f}}, Course},
      {"Gong", "Untagged", nullptr, false, {{"song", F::Number, false, 0.0f, 9.0f}}, Course},
      {"BoxLanding", "Untagged", nullptr, false, {{"sound", F::Number, false, 0.0f, 9.0f}}, Course},
      {"BellChallenge", "Untagged", nullptr, false, {{"song", F::Number, false, 0.0f, 9.0f}}, Course},
      {"BlockChallenge", "Untagged", nullptr, false, {}, Course},
      {"DonutChallenge", "Untagged", nullptr, false, {{"radius", F::Number, false, 2.0f, 30.0f}}, Course},
      {"SpinChallenge", "Untagged", nullptr, false, {{"radius", F::Number, false, 2.0f, 30.0f}}, Course},
      {"TracksideTire", "TracksideTire", "IgnoreCollisions", false, {}, nullptr},
      {"SolidObject", "SolidObject", "SolidObject", false, {{"size", F::Vector, false}}, SolidBox},
      {"OutOfBoundsReset", "Untagged", nullptr, true,
       {{"size", F::Vector, true}, {"reset", F::Vector, false}, {"playSplashSound", F::Flag, false}}, OutOfBounds},
      {"GameOverOnOutOfBounds", "Untagged", nullptr, true, {{"size", F::Vector, true}}, EndOfRun},
      {"DestroyBlocksBelow", "Untagged", nullptr, true, {{"size", F::Vector, true, 0.1f, 10000.0f}}, Course},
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
  // Near-miss objects, and the car's sensor that meets them alone.
  ProximitySensor::SetUpLayers();
}

}  // namespace game
