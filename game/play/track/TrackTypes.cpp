#include "game/play/track/TrackTypes.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/GameServices.h"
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

// The looks of the track's own pieces, made once for each world's track from its style: no
// material outlives its world or reaches another world's scene.
struct Looks {
  std::shared_ptr<engine::Material> water, solid, tyre, cone;
};
const WorldLocal<Looks> looks;

Looks MakeLooks(const TrackStyle& style) {
  auto paint = [](const char* name, const engine::Vec3& c, float alpha = 1.0f) {
    return std::make_shared<engine::Material>(name, engine::Vec4(c, alpha));
  };
  Looks l;
  l.water = paint("Water", style.water, 0.85f);
  l.water->blendMode = engine::BlendMode::Transparent;
  l.solid = paint("SolidObject", style.pillar);
  l.tyre = paint("Tyre", {0.08f, 0.08f, 0.09f});
  l.cone = paint("Cone", style.cone);
  return l;
}

const Looks& LooksOf(engine::World& world) {
  Looks& l = looks.in(world);
  if (!l.water) l = MakeLooks(TrackStyle{});
  return l;
}

const std::shared_ptr<engine::Material>& WaterLook(engine::World& world) { return LooksOf(world).water; }
const std::shared_ptr<engine::Material>& SolidLook(engine::World& world) { return LooksOf(world).solid; }

// A light loose body the car pushes aside: on "IgnoreCollisions", so knocking it is no crash.
void Loose(engine::GameObject& object, const engine::Vec3& size, float mass, const engine::Vec3& centre,
           const std::shared_ptr<engine::Material>& look, engine::PrimitiveType shape) {
  engine::GameObject* body = object.world().CreateObject("Body", &object.transform());
  body->tag = object.tag;
  body->layer = object.layer;
  body->transform().SetLocalPosition(centre);
  body->AddComponent<engine::BoxCollider>()->SetSize(size);
  body->AddComponent<engine::Rigidbody>()->SetMass(mass);
  engine::GameObject* shown = engine::CreatePrimitive(object.world(), shape, "Look", look);
  shown->transform().SetParent(&body->transform(), false);
  shown->transform().SetLocalScale(shape == engine::PrimitiveType::Cylinder ? engine::Vec3(size.x, size.y * 0.5f, size.z)
                                                                             : size);
}

void Tyre(engine::GameObject& object, const TrackItem&) {
  Loose(object, {0.9f, 0.5f, 0.9f}, 12.0f, {0.0f, 0.25f, 0.0f}, LooksOf(object.world()).tyre,
        engine::PrimitiveType::Cylinder);
}

void Cone(engine::GameObject& object, const TrackItem&) {
  Loose(object, {0.4f, 0.7f, 0.4f}, 2.0f, {0.0f, 0.35f, 0.0f}, LooksOf(object.world()).cone,
        engine::PrimitiveType::Cylinder);
}

// A solid box the car can hit and pass close by ("size", 2 m at first).
void SolidBox(engine::GameObject& object, const TrackItem& item) {
  engine::Vec3 size = item.Vector("size", engine::Vec3(2.0f));
  object.AddComponent<engine::BoxCollider>()->SetSize(size);
  Shown(object, "Look", engine::Vec3(0.0f), size, SolidLook(object.world()));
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
    Shown(object, "Surface", {0.0f, size.y * 0.5f - 0.01f, 0.0f}, {size.x, 0.02f, size.z}, WaterLook(object.world()));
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
      {"TracksideTire", "TracksideTire", "IgnoreCollisions", false, {}, Tyre},
      {"Cone", "Cone", "IgnoreCollisions", false, {}, Cone},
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

void TrackTypes::UseStyle(engine::World& world, const TrackStyle& style) { looks.in(world) = MakeLooks(style); }

void TrackTypes::NameLayers() {
  if (engine::Layers::FromName("Wall") < 0) engine::Layers::SetName(kWallLayer, "Wall");
  if (engine::Layers::FromName("ClippingPoint") < 0) engine::Layers::SetName(9, "ClippingPoint");
  if (engine::Layers::FromName("IgnoreCollisions") < 0) engine::Layers::SetName(10, "IgnoreCollisions");
  // Near-miss objects, and the car's sensor that meets them alone.
  ProximitySensor::SetUpLayers();
}

}  // namespace game
